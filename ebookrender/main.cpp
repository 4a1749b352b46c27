// ebookrender INPUT OUTPUT WORKFOLDER/: one MOBI or PalmDOC book to an A4 PDF. Exits 0 with
// the PDF at OUTPUT, or with one of the codes of ExitCodes.h, one line on standard error and
// no output written.
#include "BookSource.h"
#include "ExitCodes.h"
#include "FontFolder.h"
#include "MarkupReader.h"
#include "PageWriter.h"
#include "PictureBudget.h"
#include "RunFiles.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace ebookrender;

// The most pages a book may fill for each byte of its file. Real books take far more than
// 64 bytes a page (about a kilobyte of compressed text, or a picture's bytes); markup made
// to fill pages from almost nothing is stopped before its pages fill the memory.
constexpr long long kBytesPerPage = 64;
constexpr int kMinPageLimit = 2000;

int Fail(int code, const std::string& message)
{
    std::fprintf(stderr, "ebookrender: %s\n", message.c_str());
    return code;
}

// The usage line and every exit code with its meaning.
int Usage()
{
    std::fprintf(stderr,
                 "usage: ebookrender INPUT OUTPUT WORKFOLDER/\n"
                 "Converts one MOBI or PalmDOC book to an A4 PDF at OUTPUT.\nExit codes:\n");
    for (const ExitCodeText& text : kExitCodeTexts) {
        const std::string code = text.code == kExitSignalBase ? "128+N" : std::to_string(text.code);
        std::fprintf(stderr, "  %-6s%s\n", code.c_str(), text.meaning);
    }
    return kExitUsage;
}

// The install's fonts; "font" beside the working folder when the program's path is unknown.
std::string FontFolder()
{
    const std::string folder = pdftext::InstallFontFolder();
    return folder.empty() ? "font" : folder;
}

int Convert(const std::string& input, const std::string& output, const std::string& workFolder)
{
    BookSource book;
    std::string detail;
    switch (book.Open(input, detail)) {
    case BookStatus::Ok: break;
    case BookStatus::Unreadable: return Fail(kExitUnreadable, "cannot read " + input + ": " + detail);
    case BookStatus::NotBook: return Fail(kExitNotBook, input + ": " + detail);
    case BookStatus::Encrypted: return Fail(kExitEncrypted, input + ": " + detail);
    case BookStatus::Corrupt: return Fail(kExitCorrupt, input + ": " + detail);
    }

    RunFiles files;
    if (!files.MakeWorkFolder(workFolder, detail))
        return Fail(kExitWorkFolder, detail);

    PageWriter writer;
    if (!writer.Begin(FontFolder(), detail))
        return Fail(kExitFont, detail);
    writer.SetInfo(book.Title(), book.Author());
    const long long bookBytes = static_cast<long long>(book.FileSize());
    writer.SetPageLimit(
        static_cast<int>(std::min<long long>(std::max<long long>(kMinPageLimit, bookBytes / kBytesPerPage), 1000000)));

    PictureBudget budget;
    const bool plain = book.IsPlainText();
    bool firstPart = true;
    for (const BookSource::Span& part : book.Parts()) {
        // Each file of a KF8 book is a chapter of its own.
        if (!firstPart)
            writer.PageBreak();
        firstPart = false;
        // Bytes that are not UTF-8 are taken as Windows-1252, the other encoding books use.
        const std::u32string text = pdftext::DecodeUtf8(
            std::string_view(reinterpret_cast<const char*>(part.data), part.size), pdftext::BadBytes::Cp1252);
        if (plain) {
            ReadPlainText(text, writer);
            continue;
        }
        ReadMarkup(text, writer, [&](const std::vector<std::string>& sources, const std::string& recindex) {
            BookSource::Span picture = book.FindPicture(sources, recindex);
            std::string why;
            if (!budget.Admit(picture.data, picture.size, why)) {
                if (!why.empty())
                    std::fprintf(stderr, "ebookrender: picture %s left out: %s\n",
                                 PictureName(sources, recindex).c_str(), why.c_str());
                picture = {nullptr, 0};  // goes on as a picture the book does not have
            }
            writer.AddPicture(picture.data, picture.size);
        });
    }

    if (!files.MakeTemporaryOutput(output, detail))
        return Fail(kExitWrite, detail);
    if (!writer.Save(files.TemporaryOutput(), detail)) {
        if (writer.TooLong())
            return Fail(kExitTooLong, input + ": " + detail);
        return Fail(kExitWrite, "cannot write " + output + ": " + detail);
    }
    if (!files.Commit(output, detail))
        return Fail(kExitWrite, detail);
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || !*argv[1] || !*argv[2] || !*argv[3])
        return Usage();
    RunFiles::CatchSignals();
    try {
        return Convert(argv[1], argv[2], argv[3]);
    } catch (const std::bad_alloc&) {
        return Fail(kExitCorrupt, std::string(argv[1]) + ": out of memory");
    }
}
