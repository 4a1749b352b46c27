// The line reading shared by every text reader: line ends, tabs and control characters.
#include "TxtReader.h"

#include "Utf8.h"

namespace textmill {

namespace {

bool IsControl(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

}  // namespace

bool TxtReader::atEnd(TextFile* file) const
{
    // A read error counts as the end: the loops that call this would otherwise read forever.
    return m_done || m_failed || file->error();
}

bool TxtReader::start(TextFile* file, int64_t position)
{
    m_unfinished.clear();
    m_characters.clear();
    m_read = 0;
    m_afterCr = false;
    m_ended = false;
    m_done = false;
    m_failed = !file->seek(position);
    return !m_failed;
}

bool TxtReader::fill(TextFile* file)
{
    m_characters.clear();
    m_read = 0;
    while (m_characters.empty() && !m_ended) {
        char bytes[kChunk];
        const size_t count = m_failed ? 0 : file->read(bytes, kChunk);
        // Nothing read: the end of the file, or an error that atEnd reports.
        m_ended = count == 0;
        decode(std::string_view(bytes, count), m_ended, m_characters);
    }
    return !m_characters.empty();
}

void TxtReader::readLine(std::string& line, TextFile* file)
{
    size_t column = 0;
    for (;;) {
        if (m_read == m_characters.size() && !fill(file)) {
            m_done = true;
            return;
        }
        const char32_t character = m_characters[m_read++];
        const bool lfAfterCr = m_afterCr && character == '\n';
        m_afterCr = false;
        if (lfAfterCr)
            continue;
        if (character == '\n')
            return;
        if (character == '\r') {
            m_afterCr = true;
            return;
        }
        if (character == '\t') {
            do
                line += ' ';
            while (++column % kTabWidth != 0);
            continue;
        }
        if (IsControl(character))
            line += ' ';
        else if (character < 0x80)
            line += static_cast<char>(character);
        else
            pdftext::AppendUtf8(line, character);
        ++column;
    }
}

TxtReader* TxtReader::detect(TextFile*)
{
    return nullptr;
}

void TxtReader::decode(std::string_view bytes, bool, std::u32string& out)
{
    for (char byte : bytes)
        out += pdftext::Cp1252Character(static_cast<unsigned char>(byte));
}

}  // namespace textmill
