// textmill's readers and line mark-up over byte fixtures written at test time: every
// byte-order mark and encoding, every line end, tabs and control characters, characters and
// line ends split between reads, and the mark-up strings.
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

// An empty encoding with no lines is what ReadStream answers when detect finds no reader for the
// file.
struct Reading {
    std::string encoding;            // which reader took the file, and how it reads it
    std::vector<std::string> lines;  // as the conversion loop reads them, closing line left out
};

// Reads a file the way textmill's conversion loop does.
Reading ReadStream(TextFile* file)
{
    // The three readers are chained UTF-8, then UTF-16, then the 8-bit reader, and only the head
    // is asked to detect. It answers whichever reader of the chain took the file. The readers live
    // on this stack frame, so the answered pointer is used only inside this function.
    Utf8Reader utf8;
    UnicodeReader unicode;
    AsciiReader ascii;
    utf8.setNext(&unicode);
    unicode.setNext(&ascii);
    Reading reading;
    TxtReader* reader = utf8.detect(file);
    if (!reader)
        return reading;
    // The label comes from which object detect answered. For the two readers without a mark it
    // also comes from what the reader found: byte order for UTF-16, and for the 8-bit reader
    // whether the whole content passed as UTF-8. These strings are what ReaderCase::encoding is
    // compared with.
    if (reader == &utf8)
        reading.encoding = "UTF-8 mark";
    else if (reader == &unicode)
        reading.encoding = unicode.isBigEndian() ? "UTF-16BE" : "UTF-16LE";
    else
        reading.encoding = ascii.isUtf8() ? "UTF-8" : "Windows-1252";
    // The guard stops a reader that never reaches its end after 10000 lines, so the test fails
    // instead of hanging. Every readLine adds one entry even when it is empty, so "ab\ncd\n" reads
    // as {"ab", "cd", ""}.
    for (int guard = 0; !reader->atEnd(file) && guard < 10000; ++guard) {
        std::string line;
        reader->readLine(line, file);
        reading.lines.push_back(line);
    }
    return reading;
}

// The TempDir and the TextFile both live only for this call, and ReadStream has finished with the
// file before either goes.
Reading ReadBytes(const std::string& bytes, size_t bufferSize)
{
    TempDir dir;
    WriteFile(dir / "in.txt", bytes);
    TextFile file(::open((dir / "in.txt").c_str(), O_RDONLY), bufferSize);
    return ReadStream(&file);
}

// UTF-16 bytes of a UTF-16 text, with the mark in front when asked.
std::string Utf16(const std::u16string& text, bool bigEndian = false, bool mark = true)
{
    std::string bytes;
    // Writes one 16-bit unit as two bytes, high byte first for big-endian and low byte first
    // otherwise. For example, the mark 0xFEFF becomes FF FE little-endian and FE FF big-endian.
    auto put = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    if (mark)
        put(0xFEFF);
    for (char16_t unit : text)
        put(unit);
    return bytes;
}

// The three-byte UTF-8 byte-order mark, put in front of the cases whose expected label is "UTF-8
// mark".
const std::string kUtf8Mark = "\xEF\xBB\xBF";

// One fixture: a name for the trace, the raw file bytes, the label ReadStream should give, and the
// lines it should give.
struct ReaderCase {
    const char* name;
    std::string bytes;
    std::string encoding;
    std::vector<std::string> lines;
};

// Every case reads the same whatever the file buffer's size, so refills that fall inside a
// mark, a character or a line end change nothing.
void CheckReading(const ReaderCase& c)
{
    SCOPED_TRACE(c.name);
    // Buffers of 1, 2 and 3 bytes force a refill inside every mark, multi-byte character and CR
    // LF. The odd sizes 7 and 33 put refills off the 2-byte UTF-16 unit boundary. kDefaultBuffer
    // is the size a TextFile gets when none is given.
    for (size_t bufferSize : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{33}, TextFile::kDefaultBuffer}) {
        SCOPED_TRACE("buffer of " + std::to_string(bufferSize));
        const Reading reading = ReadBytes(c.bytes, bufferSize);
        EXPECT_EQ(reading.encoding, c.encoding);
        EXPECT_EQ(reading.lines, c.lines);
    }
}

}  // namespace

// Without a mark, a file counts as UTF-8 only if every sequence is valid UTF-8, including one cut
// off at the end; otherwise the whole file is read as Windows-1252. With a UTF-8 mark, bad bytes
// are read as Windows-1252 one at a time. In UTF-16, bad units become U+FFFD.
TEST(TextReader, EncodingsByMarkOrByContent)
{
    // An empty file, or a file holding only a mark, still gives one empty line, because atEnd is
    // still false before the first readLine.
    const std::vector<ReaderCase> cases = {
        // clang-format off
        {"no mark, ASCII", "ab\ncd\n", "UTF-8", {"ab", "cd", ""}},
        {"no mark, Cyrillic UTF-8", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\n",
         "UTF-8", {"\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440", ""}},
        {"no mark, Windows-1252 accents and punctuation", "caf\xE9 cr\xE8me M\xFCnchen \x80 \x93q\x94",
         "Windows-1252", {"caf\u00E9 cr\u00E8me M\u00FCnchen \u20AC \u201Cq\u201D"}},
        {"no mark, one bad byte makes the whole file Windows-1252", "\xC3\xA9t\xC3\xA9 caf\xE9", "Windows-1252",
         {"\u00C3\u00A9t\u00C3\u00A9 caf\u00E9"}},
        {"no mark, a character cut off at the end is no UTF-8", "ok\xC3", "Windows-1252", {"ok\u00C3"}},
        {"UTF-8 mark", kUtf8Mark + "ab\r\ncd", "UTF-8 mark", {"ab", "cd"}},
        {"UTF-8 mark, multi-byte characters kept", kUtf8Mark + "gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD \xF0\x9F\x98\x80\n",
         "UTF-8 mark", {"gr\u00FC\u00DFe \u4E2D \U0001F600", ""}},
        {"UTF-8 mark, bad bytes as Windows-1252", kUtf8Mark + "caf\xE9 \xC3\xA9", "UTF-8 mark",
         {"caf\u00E9 \u00E9"}},
        {"UTF-16LE mark", Utf16(u"ab\r\nc"), "UTF-16LE", {"ab", "c"}},
        {"UTF-16LE CJK", Utf16(u"\u4E2D\u6587 text\r\n"), "UTF-16LE", {"\u4E2D\u6587 text", ""}},
        {"UTF-16BE mark", Utf16(u"\u03A9\u03BC\u03AD\u03B3\u03B1\r\ncaf\u00E9", true), "UTF-16BE",
         {"\u03A9\u03BC\u03AD\u03B3\u03B1", "caf\u00E9"}},
        {"UTF-16 beyond U+FFFF from surrogate pairs", Utf16(u"a\U0001F600b", true), "UTF-16BE",
         {"a\U0001F600b"}},
        {"UTF-16 lone surrogates and a last odd byte", Utf16(u"\xD800" u"a\xDC00") + "z", "UTF-16LE",
         {"\uFFFDa\uFFFD\uFFFD"}},
        {"FF FE meant as 8-bit text is read as UTF-16LE", "\xFF\xFE" "AB\n", "UTF-16LE", {"\u4241\uFFFD"}},
        {"empty file", "", "UTF-8", {""}},
        {"only the UTF-16LE mark", "\xFF\xFE", "UTF-16LE", {""}},
        {"only the UTF-16BE mark", "\xFE\xFF", "UTF-16BE", {""}},
        {"only the UTF-8 mark", kUtf8Mark, "UTF-8 mark", {""}},
        {"half a UTF-8 mark", "\xEF\xBB", "Windows-1252", {"\u00EF\u00BB"}},
        // clang-format on
    };
    for (const ReaderCase& c : cases)
        CheckReading(c);
}

// CR, LF and CR LF each end one line, and they may be mixed in one file. LF CR and CR CR LF each
// count as two ends, with an empty line between them.
TEST(TextReader, EveryLineEndEndsALineAndKeepsWhatFollows)
{
    // Forty bytes with no line end must come back as one line, even when read one byte at a time.
    const std::string forty(40, 'x');
    const std::vector<ReaderCase> cases = {
        {"no line end, longer than a chunk", forty, "UTF-8", {forty}},
        {"LF", "a\nb", "UTF-8", {"a", "b"}},
        {"CR", "a\rb\r", "UTF-8", {"a", "b", ""}},
        {"CR LF", "a\r\nb\r\n", "UTF-8", {"a", "b", ""}},
        {"CR at the end of the file", "a\r", "UTF-8", {"a", ""}},
        {"lone CR in a CR LF file", "a\r\nwhether\rdocumentation\r\n", "UTF-8", {"a", "whether", "documentation", ""}},
        {"CR in an LF file", "a\nb\rc\n", "UTF-8", {"a", "b", "c", ""}},
        {"LF in a CR file", "a\rb\nc\r", "UTF-8", {"a", "b", "c", ""}},
        {"LF CR is two line ends", "a\n\rb", "UTF-8", {"a", "", "b"}},
        {"CR CR LF is two line ends", "a\r\r\nb", "UTF-8", {"a", "", "b"}},
        {"UTF-16LE lone CR in a CR LF file", Utf16(u"a\r\nb\rc"), "UTF-16LE", {"a", "b", "c"}},
        // Whole units are compared: a unit whose low or high byte is CR or LF ends nothing.
        {"UTF-16 units with a CR or LF byte",
         Utf16(u"\u010D\u0A0D\u0D0A\n\u0A00"),
         "UTF-16LE",
         {"\u010D\u0A0D\u0D0A", "\u0A00"}},
    };
    for (const ReaderCase& c : cases)
        CheckReading(c);
}

// Each control character (NUL, C0 controls, DEL, UTF-8 C1 controls and form feed) becomes one
// blank; the bytes after an ESC stay as they are. A tab pads to the next multiple of 8 columns,
// counting characters, not bytes. For example, in "ab\t\tc" the first tab pads 6 blanks to column
// 8 and the second pads 8 to column 16.
TEST(TextReader, TabsAndControlCharacters)
{
    const std::string c40(40, 'c');
    // The explicit length keeps the embedded NUL, which would otherwise end the literal. In the
    // last case, "a\0\tb" gives a, one blank for NUL, then 6 blanks to reach column 8.
    const std::vector<ReaderCase> cases = {
        // clang-format off
        {"NUL and other controls become one blank each", std::string("ab\0cd\x01\x1B[0m\x7F", 11) + c40 + "\n",
         "UTF-8", {"ab cd  [0m " + c40, ""}},
        {"NUL in Windows-1252 text", std::string("caf\xE9\0receive copies", 19), "Windows-1252",
         {"caf\u00E9 receive copies"}},
        {"NUL unit in UTF-16", Utf16(std::u16string(u"a\0b\nz", 5)), "UTF-16LE", {"a b", "z"}},
        {"C1 controls of UTF-8 and form feed", "a\xC2\x85" "b\x0C" "c", "UTF-8", {"a b c"}},
        {"tab to the next multiple of 8", "\tx\n12345678\ty\nab\t\tc\n", "UTF-8",
         {"        x", "12345678        y", "ab              c", ""}},
        {"tab after multi-byte characters counts characters", "\xD0\xB6\xD0\xB6\tx", "UTF-8",
         {"\u0436\u0436      x"}},
        {"a control character takes one column before a tab", std::string("a\0\tb", 4), "UTF-8",
         {"a       b"}},
        // clang-format on
    };
    for (const ReaderCase& c : cases)
        CheckReading(c);
}

// head is kChunk − 1 bytes, so in the cases without a mark the chunk boundary falls one byte into
// the CR LF or into the two-byte character. It falls two bytes into the four-byte character.
TEST(TextReader, CharactersAndLineEndsSplitBetweenReads)
{
    const size_t chunk = TxtReader::kChunk;
    const std::string head(chunk - 1, 'x');
    const std::u16string head16((chunk - 2) / 2, u'x');  // the text starts after a 2-byte mark
    const std::vector<ReaderCase> cases = {
        {"CR LF", head + "\r\ny", "UTF-8", {head, "y"}},
        {"UTF-8 character, no mark", head + "\xC3\xA9z", "UTF-8", {head + "\u00E9z"}},
        {"UTF-8 character after the mark", kUtf8Mark + head + "\xE2\x82\xAC", "UTF-8 mark", {head + "\u20AC"}},
        {"four-byte UTF-8 character",
         std::string(chunk - 2, 'x') + "\xF0\x9F\x98\x80",
         "UTF-8",
         {std::string(chunk - 2, 'x') + "\U0001F600"}},
        {"UTF-16 CR LF", Utf16(head16 + u"\r\ny"), "UTF-16LE", {std::string(head16.size(), 'x'), "y"}},
        {"UTF-16 surrogate pair",
         Utf16(head16 + u"\U0001F600", true),
         "UTF-16BE",
         {std::string(head16.size(), 'x') + "\U0001F600"}},
    };
    for (const ReaderCase& c : cases)
        CheckReading(c);
}

// Without stopping on a read error, ReadStream would loop until its 10000-line guard and the
// empty-lines check would fail.
TEST(TextReader, ReadErrorEndsTheFile)
{
    // A folder opens on Linux, but every read fails without reaching the end.
    TempDir dir;
    TextFile file(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
    const Reading reading = ReadStream(&file);
    EXPECT_TRUE(reading.lines.empty());
    EXPECT_TRUE(file.error());
    // Only regular files are taken for conversion.
    EXPECT_EQ(TextFile::OpenRegular(dir.path()), nullptr);
    EXPECT_EQ(TextFile::OpenRegular(dir / "missing.txt"), nullptr);
}

// An empty line, or one of blanks only, gives an empty string. Otherwise the margin is the count
// of leading blanks, which stay in the text, and nothing in the text is escaped.
TEST(LineMarkup, ExactStrings)
{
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
        {"blanks from a tab", "        x", "<margin left=\"8\">" + open + "        x</font></margin>"},
        {"UTF-8 text as it is", "  \u0436 caf\u00E9",
         "<margin left=\"2\">" + open + "  \u0436 caf\u00E9</font></margin>"},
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
        // ASSERT ends the case before pending(0) is read when nothing is pending.
        ASSERT_EQ(markup.pendingCount(), 1);
        EXPECT_EQ(markup.pending(0), c.markup);
    }
}

TEST(TextFile, AnswersAsStdioDoes)
{
    // The same reads, tells and seeks on stdio and on the buffered file give the same bytes,
    // positions and indicators, for buffers smaller and larger than the file.
    TempDir dir;
    std::string bytes;
    // The 300 bytes repeat a to z, so a read from the wrong offset shows as different letters.
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>('a' + i % 26);
    WriteFile(dir / "in.txt", bytes);
    struct Step {
        char op;  // 'r' read count, 's' seek to count
        long count;
    };
    // The steps cover reading across the end: a seek to 290 then a read of 32 gives 10 bytes and
    // sets eof, and the next read gives none. They also cover a seek back that clears eof, a seek
    // past the end to 400, and a seek to −1, which fseeko refuses.
    const std::vector<Step> steps = {
        {'r', 32}, {'s', 3}, {'r', 5},   {'r', 40},  {'s', 290}, {'r', 32},  {'r', 32},
        {'s', 0},  {'r', 1}, {'s', 299}, {'r', 1},   {'r', 1},   {'s', 400}, {'r', 10},
        {'s', -1}, {'r', 4}, {'s', 100}, {'r', 250}, {'s', 64},  {'r', 2},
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
                // seek answers true on success, which is compared with fseeko answering 0.
                EXPECT_EQ(file.seek(step.count), fseeko(stdio, step.count, SEEK_SET) == 0);
            } else {
                std::string expected(static_cast<size_t>(step.count), '\0');
                std::string got(static_cast<size_t>(step.count), '\0');
                expected.resize(std::fread(expected.data(), 1, expected.size(), stdio));
                got.resize(file.read(got.data(), got.size()));
                EXPECT_EQ(got, expected);
            }
            // Position, eof and error are compared after every step, including after a failed
            // seek.
            EXPECT_EQ(file.tell(), ftello(stdio));
            EXPECT_EQ(file.eof(), std::feof(stdio) != 0);
            EXPECT_FALSE(file.error());
        }
        std::fclose(stdio);
    }
}
