// Reading back the PDFs the tests write, with poppler-utils, qpdf and Ghostscript.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Runs `tool` (a command with its options) on the file: the quoted path follows the
// options, then `after` (" -" to write to standard output). Answers standard and error
// output together; *status gets the exit status.
std::string PdfTool(const std::string& tool, const std::string& pdf, int* status = nullptr,
                    const std::string& after = std::string());

// qpdf with `options` on the file ("--check", "--show-encryption --password=x").
std::string Qpdf(const std::string& options, const std::string& pdf, int* status = nullptr);
// The file in qpdf's QDF form: every stream uncompressed, a comment before each page's content.
std::string QpdfUncompressed(const std::string& pdf);
// The uncompressed content stream of each page, in page order, from the QDF form.
std::vector<std::string> PageContents(const std::string& pdf);

// What `password`, taken as raw bytes, opens the encrypted file as: "owner" (qpdf, with
// --password-mode=bytes, names it the owner password), "user", or "nothing". poppler checks
// the bytes exactly as given, where qpdf also tries other encodings of a password that
// fails. Meant for files with a user password: without one, any password opens the file.
std::string PasswordOpensAs(const std::string& pdf, const std::string& password);

// The -upw option of pdftotext and pdfinfo for a user password.
std::string UserPasswordOption(const std::string& password);

// The text of the file as UTF-8; `options` are further pdftotext options ("-f 2 -l 2",
// "-layout"). Without `status` a failing pdftotext fails the test.
std::string PdfText(const std::string& pdf, const std::string& options = std::string(), int* status = nullptr);

// pdfinfo's report (UTF-8) and one of its fields ("Pages", "Title"), trimmed; a field
// the report lacks is empty.
std::string PdfInfo(const std::string& pdf, const std::string& options = std::string());
std::string InfoField(const std::string& info, const std::string& field);
std::string PdfInfoField(const std::string& pdf, const std::string& field, const std::string& options = std::string());
int PageCount(const std::string& pdf);

// pdfimages -list: a header of two lines, then one line per picture.
std::string PdfImagesList(const std::string& pdf);
// The pictures of that list as "<page> <width>x<height> <color> <enc>", soft masks left out.
std::vector<std::string> PdfImages(const std::string& pdf);

// The words of the file with their boxes in points from the page's top left (pdftotext -bbox).
struct PdfWord {
    int page = 0;  // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};
std::vector<PdfWord> PdfWords(const std::string& pdf);

// What pdftotext says about the file on its error output while it extracts the text (a
// broken character map, say); empty for a sound file.
std::string PdfTextWarnings(const std::string& pdf);

// Ghostscript's reading of the file: what it says while it draws every page (nothing for a
// sound file), and the text it finds (txtwrite), which takes blanks from the drawn text and
// not, as pdftotext does, from the gaps between words.
std::string GhostscriptComplaints(const std::string& pdf);
std::string GhostscriptText(const std::string& pdf);

// A page rendered in grey by pdftoppm at dpi pixels an inch.
struct GreyPage {
    int width = 0, height = 0;
    double pixelsPerPoint = 1;
    std::string pixels;  // a byte a pixel, rows from the top
    // The pixels darker than mid grey: all of them, or those in a box given in points from
    // the page's top left (as PdfWords gives boxes).
    long DarkPixels() const;
    long DarkPixels(double xMin, double yMin, double xMax, double yMax) const;
};
GreyPage RenderGrey(const std::string& pdf, int page, int dpi);

}  // namespace testsupport
