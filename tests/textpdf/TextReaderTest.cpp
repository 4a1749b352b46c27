// textmill's readers and line mark-up over byte fixtures written at test time: every
// byte-order mark, every line-end kind, chunk boundaries, zero bytes and the mark-up strings.
#include "AsciiReader.h"
#include "LineMarkup.h"
#include "TestSupport.h"
#include "UnicodeReader.h"
#include "Utf8Reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdio>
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

// Reads a file the way textmill's conversion loop does.
Reading ReadStream(TextFile* file) {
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

Reading ReadBytes(const std::string& bytes, size_t bufferSize) {
    TempDir dir;
    WriteFile(dir / "in.txt", bytes);
    TextFile file(::open((dir / "in.txt").c_str(), O_RDONLY), bufferSize);
    return ReadStream(&file);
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

// Every case reads the same whatever the buffer's size, so refills that fall inside a mark,
// a chunk or a line end change nothing.
void CheckReading(const ReaderCase& c) {
    SCOPED_TRACE(c.name);
    for (size_t bufferSize : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{33}, TextFile::kDefaultBuffer}) {
        SCOPED_TRACE("buffer of " + std::to_string(bufferSize));
        const Reading reading = ReadBytes(c.bytes, bufferSize);
        EXPECT_EQ(reading.reader, c.reader);
        EXPECT_EQ(reading.kind, c.kind);
        EXPECT_EQ(reading.lines, c.lines);
    }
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
    // A folder opens on Linux, but every read fails without reaching the end.
    TempDir dir;
    TextFile file(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
    const Reading reading = ReadStream(&file);
    EXPECT_EQ(reading.kind, 0);
    EXPECT_TRUE(reading.lines.empty());
    EXPECT_TRUE(file.error());
    // Only regular files are taken for conversion.
    EXPECT_EQ(TextFile::OpenRegular(dir.path()), nullptr);
    EXPECT_EQ(TextFile::OpenRegular(dir / "missing.txt"), nullptr);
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

TEST(TextFile, AnswersAsStdioDoes) {
    // The same reads, tells and seeks on stdio and on the buffered file give the same bytes,
    // positions and indicators, for buffers smaller and larger than the file.
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>('a' + i % 26);
    WriteFile(dir / "in.txt", bytes);
    struct Step {
        char op;  // 'r' read count, 's' seek to count
        long count;
    };
    const std::vector<Step> steps = {
        {'r', 32}, {'s', 3},  {'r', 5},   {'r', 40}, {'s', 290}, {'r', 32}, {'r', 32}, {'s', 0},
        {'r', 1},  {'s', 299}, {'r', 1},  {'r', 1},  {'s', 400}, {'r', 10}, {'s', -1}, {'r', 4},
        {'s', 100}, {'r', 250}, {'s', 64}, {'r', 2},
    };
    for (size_t bufferSize : {size_t{1}, size_t{5}, size_t{64}, size_t{1000}}) {
        SCOPED_TRACE("buffer of " + std::to_string(bufferSize));
        FILE* stdio = std::fopen((dir / "in.txt").c_str(), "rb");
        ASSERT_NE(stdio, nullptr);
        TextFile file(::open((dir / "in.txt").c_str(), O_RDONLY), bufferSize);
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = steps[i];
            if (step.op == 's') {
                EXPECT_EQ(file.seek(step.count), fseeko(stdio, step.count, SEEK_SET) == 0);
            } else {
                std::string expected(static_cast<size_t>(step.count), '\0');
                std::string got(static_cast<size_t>(step.count), '\0');
                expected.resize(std::fread(expected.data(), 1, expected.size(), stdio));
                got.resize(file.read(got.data(), got.size()));
                EXPECT_EQ(got, expected);
            }
            EXPECT_EQ(file.tell(), ftello(stdio));
            EXPECT_EQ(file.eof(), std::feof(stdio) != 0);
            EXPECT_FALSE(file.error());
        }
        std::fclose(stdio);
    }
}
