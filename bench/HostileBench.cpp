// Hostile inputs through the converters' exported calls, each in a child process of its
// own: the answer, the wall time, the child's peak memory (getrusage) and the most its work
// folder held. The bounds the tests check by their failure codes are measured here.
#include "DocmillService.h"
#include "DocxFixture.h"
#include "PictureFiles.h"
#include "PngDecode.h"
#include "TextmillService.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The whole scratch area, rebuilt empty by RunCase before each case; its work subfolder is what
// WatchWork measures and its out.pdf is what the child reports on.
std::string g_folder;  // inputs, outputs and the work folder
// Stays 0 in the parent, because the parent only runs each case's make and never a conversion;
// each forked child therefore starts its own high-water mark from zero.
unsigned long long g_workPeak = 0;

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps bytes such as '\0', '\r' and '\x1a' in the fixtures unchanged; a failed
    // open or write is not reported.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

unsigned long long FolderBytes(const std::string& folder)
{
    unsigned long long total = 0;
    std::error_code ec;
    // The error_code overloads keep the walk from throwing: a missing folder sets ec in the
    // constructor and gives 0, and the loop stops at the first error with the total so far.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec))
            total += it->file_size(ec);
    return total;
}

// Called by docreader after each block: the work folder's high-water mark is taken after the
// first blocks and every 64th, so the walk of the folder does not weigh on the time.
int WatchWork(void*, int, int done, int, int)
{
    // The folder is walked on every block while done is below 64, then only on multiples of 64:
    // done 10 and 128 are walked, done 100 is not.
    if (done < 64 || done % 64 == 0)
        g_workPeak = std::max(g_workPeak, FolderBytes(g_folder + "/work"));
    return 0;
}

std::string Drawing(const std::string& id)
{
    // The extent of 914400 by 914400 EMUs is one inch square; r:embed names the relationship id
    // that DocxWithPictures registers for the picture part.
    return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/><a:graphic><a:graphicData>"
           "<pic:pic><pic:blipFill><a:blip r:embed=\"" +
           id +
           "\"/></pic:blipFill></pic:pic></a:graphicData>"
           "</a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

// A .docx with one drawing per picture part, named media/pN.<extension>.
std::string DocxWithPictures(const std::string& name, const std::vector<std::string>& pictures,
                             const std::string& extension)
{
    docxfixture::DocxContent docx;
    docx.body = docxfixture::P("pictures follow");
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string id = "rIdP" + std::to_string(i);
        // The part is named relative to word/, the folder of the main document part, so the
        // relationship target media/p0.png resolves to the zip entry word/media/p0.png added on
        // the next lines.
        const std::string part = "media/p" + std::to_string(i) + "." + extension;
        docx.relationships.push_back({id, "image", part, false});
        docx.extraParts.push_back({"word/" + part, pictures[i]});
        docx.body += Drawing(id);
    }
    const std::string path = g_folder + "/" + name;
    docxfixture::WriteDocx(path, docx);
    return path;
}

int ConvertDocx(const std::vector<std::string>& inputs)
{
    // The work folder must exist before convert, and WatchWork sizes it through g_folder.
    fs::create_directories(g_folder + "/work");
    DocmillService* service = CreateWord2PdfService();
    const std::string fonts = CD_STAGE_FONTS;
    // fontFolder holds the c_str of fonts, which lives until after FreeWord2PdfService.
    service->fontFolder = fonts.c_str();
    // Inputs go in in order, so the merged case adds the same path three times.
    for (const std::string& input : inputs)
        service->addInput(service, input.c_str());
    const std::string work = g_folder + "/work";
    const std::string output = g_folder + "/out.pdf";
    // WatchWork is the progress callback with no context pointer; it is the only source of the
    // work folder figure.
    const int result = service->convert(service, work.c_str(), output.c_str(), WatchWork, nullptr);
    FreeWord2PdfService(service);
    return result;
}

int ConvertText(const std::string& bytes)
{
    const std::string input = g_folder + "/in.txt";
    WriteBytes(input, bytes);
    TextmillService* service = CreateT2PService();
    // A4 in points, with 40-point margins; no callback is passed, so text cases always print a
    // work folder peak of 0.
    service->pageWidth = 595;
    service->pageHeight = 842;
    service->marginLeft = service->marginTop = service->marginRight = service->marginBottom = 40;
    service->allowCopy = service->allowPrint = service->allowEdit = 1;
    service->addInput(service, input.c_str());
    const std::string output = g_folder + "/out.pdf";
    const int result = service->convert(service, output.c_str(), nullptr, nullptr);
    FreeT2PService(service);
    return result;
}

std::string ZeroPng(const std::string& path, int side, unsigned char shade)
{
    // Every pixel gets the one shade, so the main and shades 0, 60, 120 and 180 make four
    // different pictures.
    testsupport::WritePng(path, testsupport::PngFixture(side, side), [shade](int, int) {
        return testsupport::Rgb{shade, shade, shade};
    });
    // The bytes are read back before the next call overwrites the same path, so reusing one file
    // name for all four pictures is harmless.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Case {
    const char* name;
    // Makes the input (in the parent, so the child's figures are the conversion's alone).
    std::function<void()> make;
    std::function<int()> run;
};

void RunCase(const Case& c)
{
    // Clearing the folder stops a PDF left by the previous case from being reported as written.
    fs::remove_all(g_folder);
    fs::create_directories(g_folder);
    c.make();
    // Flushing before fork keeps buffered output from being inherited by the child and printed
    // twice.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        const auto start = std::chrono::steady_clock::now();
        // Time and memory are taken in the child only, so they cover the conversion and not the
        // input's making.
        const int result = c.run();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB; the work peak is in
        // bytes, hence 1048576.
        std::printf("%-58s answer %4d  %6.2f s  peak %7.1f MB  work folder peak %7.1f MB  PDF %s\n", c.name, result,
                    seconds, usage.ru_maxrss / 1024.0, g_workPeak / 1048576.0,
                    fs::exists(g_folder + "/out.pdf") ? "written" : "none");
        std::fflush(stdout);
        // Without _exit the child would return into main's loop and run the remaining cases
        // itself.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only a crash or signal is reported; the exit code is not checked, since the child always
    // exits 0.
    if (!WIFEXITED(status))
        std::printf("%-58s ended abnormally\n", c.name);
}

}  // namespace

int main(int argc, char** argv)
{
    g_folder = (argc > 1 ? std::string(argv[1]) : fs::temp_directory_path().string()) + "/hostile_bench";
    // The make and run lambdas capture inputs by reference: make fills it in the parent and the
    // forked child inherits the filled copy.
    std::vector<std::string> inputs;
    const std::vector<Case> cases = {
        {"textmill: 20 MB of line feeds", [] {}, [] { return ConvertText(std::string(20u << 20, '\n')); }},
        {"textmill: 20 MB of 80-column log lines", [] {},
         [] {
             std::string text;
             while (text.size() < (20u << 20))
                 text += "2026-12-12 17:00:00 INFO worker 7 finished the job it was given and goes on....\n";
             return ConvertText(text);
         }},
        {"pngdecode: 69-byte PNG claiming 11585 x 11585 16-bit",
         [] { WriteBytes(g_folder + "/claims.png", testsupport::PngClaimingSize(11585, 11585, 16, 6, true, 12)); },
         [] {
             pngdecode::PngPixels pixels;
             return pngdecode::DecodePng(g_folder + "/claims.png", pixels) ? 0 : 1;
         }},
        {"docmill: four PNGs of 11585 x 11585",
         [&] {
             std::vector<std::string> pictures;
             for (int i = 0; i < 4; ++i)
                 pictures.push_back(ZeroPng(g_folder + "/big.png", 11585, static_cast<unsigned char>(i * 60)));
             inputs = {DocxWithPictures("big.docx", pictures, "png")};
         },
         [&] { return ConvertDocx(inputs); }},
        {"docmill: four PNGs of 6000 x 6000 (two fit the budget)",
         [&] {
             std::vector<std::string> pictures;
             for (int i = 0; i < 4; ++i)
                 pictures.push_back(ZeroPng(g_folder + "/mid.png", 6000, static_cast<unsigned char>(i * 60)));
             inputs = {DocxWithPictures("mid.docx", pictures, "png")};
         },
         [&] { return ConvertDocx(inputs); }},
        {"docmill: JPEG frame of 65535 x 65535 on a kilobyte",
         [&] {
             testsupport::WriteJpeg(g_folder + "/real.jpg", 64, 48, testsupport::Pattern());
             std::ifstream in(g_folder + "/real.jpg", std::ios::binary);
             std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             // A real 64 x 48 JPEG has its frame header's size rewritten, so the data stays about
             // a kilobyte while the claimed frame is 65535 square.
             testsupport::SetJpegFrameSize(jpeg, 65535, 65535);
             inputs = {DocxWithPictures("jpeg.docx", {jpeg}, "jpg")};
         },
         [&] { return ConvertDocx(inputs); }},
        {"docmill: 60 MB of empty paragraphs",
         [&] {
             docxfixture::DocxContent docx;
             docx.body.reserve(60u << 20);
             // Each <w:p/> is 6 bytes, so 62914560 / 6 gives 10485760 empty paragraphs.
             while (docx.body.size() < (60u << 20))
                 docx.body += "<w:p/>";
             docxfixture::WriteDocx(g_folder + "/empty.docx", docx);
             inputs = {g_folder + "/empty.docx"};
         },
         [&] { return ConvertDocx(inputs); }},
        {"docmill: 1.9M empty paragraphs, merged three times",
         [&] {
             docxfixture::DocxContent docx;
             // 1.9M paragraphs of 6 bytes make an 11.4 MB body; given three times below, the run
             // merges 5.7M paragraphs.
             for (int i = 0; i < 1900000; ++i)
                 docx.body += "<w:p/>";
             docxfixture::WriteDocx(g_folder + "/many.docx", docx);
             inputs = {g_folder + "/many.docx", g_folder + "/many.docx", g_folder + "/many.docx"};
         },
         [&] { return ConvertDocx(inputs); }},
        {"docmill: five 60 MB pictures of zeros",
         [&] {
             // The PNG signature alone followed by 60 MiB of zeros, with no chunks; the same bytes
             // are stored as five picture parts.
             const std::string zeros = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(60u << 20, '\0');
             inputs = {DocxWithPictures("zeros.docx", std::vector<std::string>(5, zeros), "png")};
         },
         [&] { return ConvertDocx(inputs); }},
    };
    for (const Case& c : cases)
        RunCase(c);
    // Cases leave their files behind for the next RunCase to clear, so the folder is removed once
    // more at the end.
    fs::remove_all(g_folder);
    return 0;
}
