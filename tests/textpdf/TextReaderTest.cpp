// textmill's readers and line mark-up over byte fixtures written at test time: every
// byte-order mark, every line-end kind, chunk boundaries, zero bytes and the mark-up strings.
#include "AsciiReader.h"
#include "LineMarkup.h"
#include "TestSupport.h"
#include "UnicodeReader.h"
#include "Utf8Reader.h"

#include <gtest/gtest.h>

#include <memory>

using namespace textmill;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

struct Reading {
    std::string reader;  // "utf8", "utf16" or "ascii"
    int kind = -1;
    std::vector<std::string> lines;  // as the conversion loop reads them, closing line left out
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Reads a stream the way textmill's conversion loop does.
Reading ReadStream(FILE* file) {
    Utf8Reader utf8;
    UnicodeReader unicode;
    AsciiReader ascii;
    utf8.setNext(&unicode);
    unicode.setNext(&ascii);
    Reading reading;
    TxtReader* reader = utf8.detect(file);
    if (!reader)
        return reading;
    reading.reader = reader == &utf8 ? "utf8" : reader == &unicode ? "utf16" : "ascii";
    reader->detectLineEnds(file);
    reading.kind = reader->lineEndKind();
    for (int guard = 0; !reader->atEnd(file) && guard < 10000; ++guard) {
        std::string line;
        reader->readLine(line, file);
        reading.lines.push_back(line);
    }
    return reading;
}

Reading ReadBytes(const std::string& bytes) {
    TempDir dir;
    WriteFile(dir / "in.txt", bytes);
    std::unique_ptr<FILE, FileCloser> file(std::fopen((dir / "in.txt").c_str(), "rb"));
    return ReadStream(file.get());
}

// UTF-16LE bytes of an ASCII text, with the mark in front when asked.
std::string Utf16(const std::string& text, bool mark = true) {
    std::string bytes = mark ? std::string("\xFF\xFE") : std::string();
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::string reader;
    int kind;
    std::vector<std::string> lines;
};

void CheckReading(const ReaderCase& c) {
    SCOPED_TRACE(c.name);
    const Reading reading = ReadBytes(c.bytes);
    EXPECT_EQ(reading.reader, c.reader);
    EXPECT_EQ(reading.kind, c.kind);
    EXPECT_EQ(reading.lines, c.lines);
}

}  // namespace

TEST(TextReader, ByteOrderMarksPickTheReader) {
    const std::vector<ReaderCase> cases = {
        {"no mark", "ab\ncd\n", "ascii", 5, {"ab", "cd", ""}},
        {"UTF-8 mark", "\xEF\xBB\xBF" "ab\r\ncd", "utf8", 6, {"ab", "cd"}},
        {"UTF-8 multi-byte characters become one blank a byte", "\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F" "e\n", "utf8", 5,
         {"gr    e", ""}},
        {"UTF-16LE mark", Utf16("ab\r\nc"), "utf16", 1, {"ab", "c"}},
        {"FF FE meant as 8-bit text is read as UTF-16LE", "\xFF\xFE" "AB\n", "utf16", 3, {" ", ""}},
        {"empty file", "", "ascii", 0, {""}},
        {"one byte", "a", "ascii", 0, {"a"}},
        {"one non-ASCII byte", "\xEF", "ascii", 0, {" "}},
        {"two bytes", "ab", "ascii", 0, {"ab"}},
        {"only the UTF-16LE mark", "\xFF\xFE", "utf16", 0, {""}},
        {"only the UTF-8 mark", "\xEF\xBB\xBF", "utf8", 0, {""}},
        {"half a UTF-8 mark", "\xEF\xBB", "ascii", 0, {"  "}},
    };
    for (const ReaderCase& c : cases)
        CheckReading(c);
}

TEST(TextReader, EveryLineEndKind) {
    const std::string forty(40, 'x');
    const std::vector<ReaderCase> cases = {
        {"8-bit without line end, longer than a chunk", forty, "ascii", 0, {forty}},
        {"UTF-16LE without line end", Utf16("abc"), "utf16", 0, {"abc"}},
        {"UTF-16LE CR LF", Utf16("a\r\nb\r\n"), "utf16", 1, {"a", "b", ""}},
        {"UTF-16LE CR", Utf16("a\rb"), "utf16", 2, {"a", "b"}},
        {"UTF-16LE LF", Utf16("a\nb\n"), "utf16", 3, {"a", "b", ""}},
        {"8-bit CR", "a\rb\r", "ascii", 4, {"a", "b", ""}},
        {"8-bit LF", "a\nb", "ascii", 5, {"a", "b"}},
        {"8-bit CR LF", "a\r\nb\r\n", "ascii", 6, {"a", "b", ""}},
        {"8-bit CR at the end of the file", "a\r", "ascii", 4, {"a", ""}},
    };
    for (const ReaderCase& c : cases)
        CheckReading(c);
}

TEST(TextReader, ChunkBoundariesAndStrayBytes) {
    const std::string x31(31, 'x');
    const std::string x15(15, 'x');
    const std::string c40(40, 'c');
    std::string cjk = Utf16("a");
    cjk += std::string("\x2D\x4E", 2);  // U+4E2D: its low byte is '-'
    cjk += std::string("\x0D\x01", 2);  // U+010D: its low byte is CR
    cjk += std::string("\x00\x01", 2);  // U+0100: its low byte is zero
    cjk += Utf16("b\r\nc", false);
    const std::vector<ReaderCase> cases = {
        {"8-bit CR LF split between chunks", x31 + "\r\ny", "ascii", 6, {x31, "y"}},
        {"UTF-16LE CR LF split between chunks", Utf16(x15 + "\r\ny"), "utf16", 1, {x15, "y"}},
        {"zero byte ends the text of its chunk", "ab" + std::string(1, '\0') + c40 + "\n", "ascii", 5,
         {"ab" + std::string(11, 'c'), ""}},
        {"zero unit ends the text of its chunk", Utf16(std::string("a") + '\0' + "b\nz"), "utf16", 3, {"a", "z"}},
        {"other UTF-16LE characters become blanks", cjk, "utf16", 1, {"a   b", "c"}},
        {"tab becomes a blank", "\tx\n", "ascii", 5, {" x", ""}},
        {"lone CR in a CR LF file ends a line and eats the next byte", "a\r\nb\rXc\r\n", "ascii", 6,
         {"a", "b", "c", ""}},
        {"CR in an LF file is a blank", "a\nb\rc\n", "ascii", 5, {"a", "b c", ""}},
        {"LF in a CR file is a blank", "a\rb\nc\r", "ascii", 4, {"a", "b c", ""}},
    };
    for (const ReaderCase& c : cases)
        CheckReading(c);
}

TEST(TextReader, ReadErrorEndsTheFile) {
    // A folder opens as a stream on Linux, but every read fails without reaching the end.
    TempDir dir;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(dir.path().c_str(), "rb"));
    ASSERT_NE(file, nullptr);
    const Reading reading = ReadStream(file.get());
    EXPECT_EQ(reading.kind, 0);
    EXPECT_TRUE(reading.lines.empty());
}

TEST(LineMarkup, ExactStrings) {
    struct Case {
        const char* name;
        std::string line;
        std::string markup;
    };
    const std::string open = "<font size=\"10\" type=\"Courier\">";
    const std::vector<Case> cases = {
        {"empty line", "", ""},
        {"blanks only", "    ", ""},
        {"plain", "abc", "<margin left=\"0\">" + open + "abc</font></margin>"},
        {"leading blanks stay and set the margin", "   a b ", "<margin left=\"3\">" + open + "   a b </font></margin>"},
        {"one blank from a tab", " x", "<margin left=\"1\">" + open + " x</font></margin>"},
        {"mark-up look-alikes are not escaped", "a</font>b <b>&amp; \"q\"",
         "<margin left=\"0\">" + open + "a</font>b <b>&amp; \"q\"</font></margin>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineMarkup markup;
        markup.build("stale");  // a reset builder keeps nothing of an earlier line
        markup.reset();
        EXPECT_EQ(markup.pendingCount(), 0);
        markup.build(c.line);
        ASSERT_EQ(markup.pendingCount(), 1);
        EXPECT_EQ(markup.pending(0), c.markup);
    }
}
