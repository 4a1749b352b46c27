// 8-bit text: UTF-8 or Windows-1252, told apart by reading the file through.
#include "AsciiReader.h"

#include "Utf8.h"

namespace textmill {

namespace {

// Whether the file from its current position to its end is UTF-8 throughout.
bool ReadsAsUtf8(TextFile* file)
{
    std::string bytes;
    char chunk[TxtReader::kChunk];
    for (;;) {
        const size_t count = file->read(chunk, sizeof chunk);
        if (count == 0)
            return bytes.empty();  // a character cut off by the end is no UTF-8
        bytes.append(chunk, count);
        const size_t whole = bytes.size() - pdftext::Utf8Unfinished(bytes);
        if (!pdftext::IsUtf8(std::string_view(bytes).substr(0, whole)))
            return false;
        bytes.erase(0, whole);
    }
}

}  // namespace

TxtReader* AsciiReader::detect(TextFile* file)
{
    m_utf8 = ReadsAsUtf8(file);
    return start(file, 0) ? this : nullptr;
}

void AsciiReader::decode(std::string_view bytes, bool last, std::u32string& out)
{
    if (!m_utf8) {
        TxtReader::decode(bytes, last, out);
        return;
    }
    // Bytes that are no UTF-8 (only in a file with the UTF-8 mark) keep their Windows-1252
    // characters.
    m_unfinished.append(bytes);
    const size_t whole = last ? m_unfinished.size() : m_unfinished.size() - pdftext::Utf8Unfinished(m_unfinished);
    out += pdftext::DecodeUtf8(std::string_view(m_unfinished).substr(0, whole), pdftext::BadBytes::Cp1252);
    m_unfinished.erase(0, whole);
}

}  // namespace textmill
