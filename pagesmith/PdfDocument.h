// The document behind one PagesmithService record: one setOutput ... finish cycle at a time,
// drawn with libharu and written through a temporary file.
#pragma once

#include "HaruDocument.h"
#include "PagesmithService.h"

#include <hpdf.h>

#include <memory>
#include <string>
#include <string_view>

namespace pdftext {
class UnicodeFont;
}

namespace pagesmith {

// The limits in force now (GetPdf2Limits).
PagesmithLimits CurrentLimits();

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    int SetOutput(const char* path);
    int Begin(const PagesmithService& settings);
    int AddMarkup(const char* markup);
    int AddRgbImage(const unsigned char* rgb, int width, int height);
    int AddJpegFile(const char* path);
    int AddPngFile(const char* path);
    int Finish();

private:
    int StartDocument(const PagesmithService& settings);
    bool ApplySecurity(const PagesmithService& settings);
    bool ApplyInfo(const PagesmithService& settings);
    HPDF_Page NewPage();
    bool CloseText();
    // One line at the next line position, a new page first when the page is full: Windows-1252
    // bytes in Courier, or else characters in the Unicode font; neither is an empty line.
    bool DrawTextLine(std::string_view cp1252, std::u32string_view unicode, float x, float fontSize);
    // Draws the picture on a page of its own, upright for its EXIF orientation (1 to 8).
    int DrawImagePage(HPDF_Image image, int orientation = 1);
    void Drop();
    // The answer once the document has failed.
    int Failure() const;

    pdfsafe::HaruDocument m_doc;
    std::string m_output;
    bool m_failed = false;  // the document can no longer be written correctly
    bool m_tooManyPages = false;
    bool m_noTextRoom = false;

    float m_pageWidth = 0;
    float m_pageHeight = 0;
    float m_left = 0;
    float m_top = 0;
    float m_right = 0;
    float m_bottom = 0;

    HPDF_Font m_font = nullptr;  // Courier under Windows-1252
    std::unique_ptr<pdftext::UnicodeFont> m_unicodeFont;
    HPDF_Page m_page = nullptr;  // the page text goes on; null after a picture page
    bool m_inText = false;
    HPDF_Font m_textFont = nullptr;  // font and size set inside the open text object
    float m_textSize = 0;
    float m_y = 0;  // top of the next text line
    int m_linesOnPage = 0;
    int m_pageCount = 0;
    int m_maxPages = PAGESMITH_MAX_PAGES;  // taken at begin
};

}  // namespace pagesmith
