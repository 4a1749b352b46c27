// The parts of composite glyphs, read from a TrueType file made at test time.
#include "GlyphComponents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using pdftext::GlyphComponents;

namespace {

void Put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value >> 8 & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void Put32(std::string& out, unsigned long value)
{
    Put16(out, static_cast<unsigned>(value >> 16));
    Put16(out, static_cast<unsigned>(value & 0xFFFF));
}

// A TrueType file with only 'head', 'loca' (short offsets) and 'glyf': glyphs 1 and 2 are
// simple, 3 is built from 1 and 2, 4 from itself (a broken loop) and 3.
std::string TinyFont()
{
    std::vector<std::string> glyphs(5);
    const std::string simple = std::string("\x00\x01", 2) + std::string(8, '\0');
    glyphs[1] = glyphs[2] = simple;
    std::string& built = glyphs[3];
    built = std::string("\xFF\xFF", 2) + std::string(8, '\0');
    Put16(built, 0x0021), Put16(built, 1), Put32(built, 0);                        // word arguments, more follow
    Put16(built, 0x0008), Put16(built, 2), Put16(built, 0), Put16(built, 0x4000);  // byte arguments, a scale
    std::string& loop = glyphs[4];
    loop = std::string("\xFF\xFF", 2) + std::string(8, '\0');
    Put16(loop, 0x0020), Put16(loop, 4), Put16(loop, 0);
    Put16(loop, 0x0000), Put16(loop, 3), Put16(loop, 0);
    std::string glyf, loca;
    for (const std::string& glyph : glyphs) {
        Put16(loca, static_cast<unsigned>(glyf.size() / 2));
        glyf += glyph;
    }
    Put16(loca, static_cast<unsigned>(glyf.size() / 2));
    std::string head(54, '\0');  // index-to-location format 0 at byte 50: short offsets

    std::string font;
    Put32(font, 0x00010000), Put16(font, 3), Put16(font, 0), Put16(font, 0), Put16(font, 0);
    size_t offset = 12 + 3 * 16;
    for (const auto& table :
         {std::make_pair("glyf", &glyf), std::make_pair("head", &head), std::make_pair("loca", &loca)}) {
        font += table.first;
        Put32(font, 0), Put32(font, offset), Put32(font, table.second->size());
        offset += table.second->size();
    }
    return font + glyf + head + loca;
}

}  // namespace

TEST(GlyphParts, CompositesNamePartsAndBrokenFontsNone)
{
    const std::string font = TinyFont();
    const GlyphComponents parts(font);
    EXPECT_EQ(parts.Of(1), std::vector<uint16_t>{});
    EXPECT_EQ(parts.Of(3), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(parts.Of(4), (std::vector<uint16_t>{3, 1, 2}));
    EXPECT_EQ(parts.Of(0), std::vector<uint16_t>{});
    EXPECT_EQ(parts.Of(200), std::vector<uint16_t>{});
    // Cut anywhere, or not a font at all: no parts, no reads beyond the bytes.
    for (size_t length : {size_t{0}, size_t{11}, size_t{40}, font.size() - 30, font.size() - 1})
        EXPECT_EQ(GlyphComponents(font.substr(0, length)).Of(3), std::vector<uint16_t>{}) << length;
    EXPECT_EQ(GlyphComponents(std::string(500, '\xFF')).Of(3), std::vector<uint16_t>{});
}
