// Builds small .docx packages for tests from XML strings, with libzip.
#include "DocxFixture.h"

#include <stdexcept>
#include <zip.h>

namespace docxfixture {

namespace {

// Every generated root element (w:document, w:styles, w:numbering) carries these declarations, so
// body, style and numbering fragments, and the text box markup below, can use these prefixes
// without declaring them.
const char* kNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
    " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"";

// Relationship types are this base plus a last segment, for example kRelBase + "styles".
const char* kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

}  // namespace

namespace {

// Entries are added in the order given, each as a separate libzip source. With encrypted set,
// every entry gets AES-256 under the fixed password "pw". On any failure the archive is discarded
// and a runtime_error names the path or entry.
void WriteZipWith(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                  bool encrypted)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + path);
    for (const auto& [name, bytes] : entries) {
        // A freep of 0 means libzip does not take ownership of the bytes and reads them only when
        // the archive is written at zip_close, so each string in entries must stay alive until
        // then. It does, because the whole function runs while holding the reference.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // A source that was not added still belongs to the caller, so it is freed here.
            // Discarding then drops the half-built archive without writing anything.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
        // The entry just added is taken to be the last index in the archive.
        if (encrypted && zip_file_set_encryption(archive, zip_uint64_t(zip_get_num_entries(archive, 0) - 1),
                                                 ZIP_EM_AES_256, "pw") != 0) {
            zip_discard(archive);
            throw std::runtime_error("cannot encrypt " + name);
        }
    }
    // The archive is written to disk only here. If zip_close fails, the handle is still open and
    // must be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    WriteZipWith(path, entries, false);
}

void WriteEncryptedZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    WriteZipWith(path, entries, true);
}

// Builds the parts in this order: content types, package relationships, document relationships,
// document.xml, then the optional styles and numbering parts, then extraParts. All caller strings
// are pasted in verbatim without escaping, so they must already be well-formed XML.
std::vector<std::pair<std::string, std::string>> DocxParts(const DocxContent& docx)
{
    std::vector<std::pair<std::string, std::string>> parts;
    // The png and jpeg defaults let image parts in extraParts be read without an Override. The
    // styles and numbering parts fall under the generic xml default.
    parts.emplace_back(
        "[Content_Types].xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>");
    parts.emplace_back(
        "_rels/.rels",
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"") +
            kRelBase + "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    // The styles and numbering relationships appear only when their content is non-empty. These
    // tests must stay in step with the ones that add the parts below, or a relationship would
    // point at a missing part.
    std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    if (!docx.styles.empty())
        rels += std::string("<Relationship Id=\"rIdStyles\" Type=\"") + kRelBase + "styles\" Target=\"styles.xml\"/>";
    if (!docx.numbering.empty())
        rels += std::string("<Relationship Id=\"rIdNumbering\" Type=\"") + kRelBase +
                "numbering\" Target=\"numbering.xml\"/>";
    for (const Relationship& relationship : docx.relationships) {
        rels += "<Relationship Id=\"" + relationship.id + "\" Type=\"" + kRelBase + relationship.type + "\" Target=\"" +
                relationship.target + "\"" + (relationship.external ? " TargetMode=\"External\"" : "") + "/>";
    }
    rels += "</Relationships>";
    parts.emplace_back("word/_rels/document.xml.rels", rels);
    parts.emplace_back("word/document.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document") +
                                                kNamespaces + "><w:body>" + docx.body + "</w:body></w:document>");
    if (!docx.styles.empty())
        parts.emplace_back("word/styles.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles") +
                                                  kNamespaces + ">" + docx.styles + "</w:styles>");
    if (!docx.numbering.empty())
        parts.emplace_back("word/numbering.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:numbering") +
                                                     kNamespaces + ">" + docx.numbering + "</w:numbering>");
    // Extra parts go last, exactly as given. None of them gets a relationship unless
    // docx.relationships names it.
    for (const auto& part : docx.extraParts)
        parts.push_back(part);
    return parts;
}

void WriteDocx(const std::string& path, const DocxContent& docx)
{
    WriteZip(path, DocxParts(docx));
}

// An empty style gives no w:pPr. For example, P("Hi", "Title") gives <w:p><w:pPr><w:pStyle
// w:val="Title"/></w:pPr><w:r><w:t xml:space="preserve">Hi</w:t></w:r></w:p>. xml:space keeps
// leading and trailing spaces in text.
std::string P(const std::string& text, const std::string& style)
{
    std::string properties = style.empty() ? "" : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
    return "<w:p>" + properties + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

namespace {

// A fixed-size VML shape whose textbox holds the paragraphs. It is shared by the VML-only box and
// by the Fallback of TextBox, so both carry the same markup.
std::string VmlBox(const std::string& paragraphs)
{
    return "<w:pict><v:shape style=\"width:144pt;height:72pt\"><v:textbox><w:txbxContent>" + paragraphs +
           "</w:txbxContent></v:textbox></v:shape></w:pict>";
}

}  // namespace

std::string VmlTextBox(const std::string& paragraphs)
{
    return "<w:r>" + VmlBox(paragraphs) + "</w:r>";
}

// The paragraphs are written twice, once in the wps Choice and once in the VML Fallback. A reader
// that walks both branches of mc:AlternateContent would therefore see the text twice.
std::string TextBox(const std::string& paragraphs)
{
    return "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><wp:extent cx=\"1828800\""
           " cy=\"914400\"/><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent>" +
           paragraphs +
           "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice>"
           "<mc:Fallback>" +
           VmlBox(paragraphs) + "</mc:Fallback></mc:AlternateContent></w:r>";
}

}  // namespace docxfixture
