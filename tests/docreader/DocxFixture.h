// Builds small .docx packages for tests from XML strings, with libzip (stored entries).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace docxfixture {

struct Relationship {
    std::string id;
    std::string type;  // last segment, e.g. "hyperlink", "image"
    std::string target;
    bool external = false;
};

struct DocxContent {
    std::string body;       // inside w:body
    std::string styles;     // inside w:styles; empty for no styles part
    std::string numbering;  // inside w:numbering; empty for no numbering part
    std::vector<Relationship> relationships;
    std::vector<std::pair<std::string, std::string>> extraParts;  // name, bytes
};

// Writes a zip holding the entries as given.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);
// Writes a zip whose entries are encrypted with a password (AES-256).
void WriteEncryptedZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);
// Writes the .docx that docx describes.
void WriteDocx(const std::string& path, const DocxContent& docx);
// The usual parts of the .docx that docx describes, for tests that want to change one before writing.
std::vector<std::pair<std::string, std::string>> DocxParts(const DocxContent& docx);

// A paragraph of plain runs: P("Hello") = <w:p><w:r><w:t>Hello</w:t></w:r></w:p>.
std::string P(const std::string& text, const std::string& style = "");

// A run holding a text box of the given paragraphs as Word writes most of them: a drawing
// (wps:txbx), and the same box as VML in the Fallback of alternate content.
std::string TextBox(const std::string& paragraphs);
// A run holding a text box of the given paragraphs as VML only (w:pict, v:textbox).
std::string VmlTextBox(const std::string& paragraphs);

}  // namespace docxfixture
