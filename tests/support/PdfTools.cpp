// Reading back PDFs with poppler-utils, qpdf and Ghostscript.
#include "PdfTools.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace testsupport {

// " 2>&1" comes after `after`, so error output is merged in even when `after` sends the document
// to standard output.
std::string PdfTool(const std::string& tool, const std::string& pdf, int* status, const std::string& after)
{
    return RunCommand(tool + " " + ShellQuote(pdf) + after + " 2>&1", status);
}

std::string Qpdf(const std::string& options, const std::string& pdf, int* status)
{
    return PdfTool("qpdf " + options, pdf, status);
}

std::string QpdfUncompressed(const std::string& pdf)
{
    // The " -" makes qpdf write the QDF form to standard output instead of to a file.
    return PdfTool("qpdf --qdf --object-streams=disable", pdf, nullptr, " -");
}

// Each page's marker comment is followed by its content stream object; the text between the next
// "stream\n" and the next "endstream" is that page's content. Collecting stops at the first marker
// not followed by both.
std::vector<std::string> PageContents(const std::string& pdf)
{
    const std::string qdf = QpdfUncompressed(pdf);
    std::vector<std::string> pages;
    const std::string mark = "%% Contents for page ";
    for (size_t at = qdf.find(mark); at != std::string::npos; at = qdf.find(mark, at + 1)) {
        const size_t stream = qdf.find("stream\n", at);
        const size_t end = qdf.find("endstream", at);
        if (stream == std::string::npos || end == std::string::npos || end < stream)
            break;
        // 7 is the length of "stream\n", so the newline after the keyword is left out.
        pages.push_back(qdf.substr(stream + 7, end - stream - 7));
    }
    return pages;
}

// Both tools must agree: pdfinfo has to open the file with the password given as -opw (or -upw),
// and qpdf's report must name it the same kind. The owner case is tried first.
std::string PasswordOpensAs(const std::string& pdf, const std::string& password)
{
    const auto opens = [&](const char* option) {
        int status = -1;
        // Only the exit status counts; pdfinfo's output is thrown away.
        PdfTool(std::string("pdfinfo ") + option + " " + ShellQuote(password), pdf, &status);
        return status == 0;
    };
    const std::string report =
        Qpdf("--password-mode=bytes --password=" + ShellQuote(password) + " --show-encryption", pdf);
    // "opens" runs first; when it fails, the && skips the report search.
    if (opens("-opw") && report.find("Supplied password is owner password") != std::string::npos)
        return "owner";
    if (opens("-upw") && report.find("Supplied password is user password") != std::string::npos)
        return "user";
    return "nothing";
}

std::string UserPasswordOption(const std::string& password)
{
    return "-upw " + ShellQuote(password);
}

std::string PdfText(const std::string& pdf, const std::string& options, int* status)
{
    int rc = -1;
    // Error output stays out of the text; it shows in the test's log.
    std::string text = RunCommand("pdftotext -enc UTF-8 " + options + " " + ShellQuote(pdf) + " -", &rc);
    // With `status` the caller judges the exit code; without it a failure is recorded as a
    // non-fatal expectation and the text is still returned.
    if (status)
        *status = rc;
    else
        EXPECT_EQ(rc, 0) << "pdftotext " << options << " " << pdf;
    return text;
}

std::string PdfInfo(const std::string& pdf, const std::string& options)
{
    return PdfTool("pdfinfo -enc UTF-8 " + options, pdf);
}

// The first line that starts with "<field>:" wins; the colon keeps "Pages" from matching "Page
// size". The padding after the colon is skipped: "Pages:          3" gives "3".
std::string InfoField(const std::string& info, const std::string& field)
{
    std::istringstream lines(info);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            // A field with nothing after its colon gives the empty string.
            const size_t start = line.find_first_not_of(' ', field.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return std::string();
}

std::string PdfInfoField(const std::string& pdf, const std::string& field, const std::string& options)
{
    return InfoField(PdfInfo(pdf, options), field);
}

int PageCount(const std::string& pdf)
{
    // atoi gives 0 when the report has no Pages field, as when pdfinfo fails.
    return std::atoi(PdfInfoField(pdf, "Pages").c_str());
}

std::string PdfImagesList(const std::string& pdf)
{
    return PdfTool("pdfimages -list", pdf);
}

// Picture lines have at least nine fields and type "image"; both header lines and soft masks (type
// "smask") fail that test.
std::vector<std::string> PdfImages(const std::string& pdf)
{
    std::istringstream lines(PdfImagesList(pdf));
    std::vector<std::string> images;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, num, type, width, height, color, comp, bpc, enc;
        // The stream extraction fails on lines with too few fields, such as the dashed header
        // line, so those are skipped as well.
        if (fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc && type == "image")
            images.push_back(page + " " + width + "x" + height + " " + color + " " + enc);
    }
    return images;
}

std::vector<PdfWord> PdfWords(const std::string& pdf)
{
    // Error output goes to /dev/null so only pdftotext's HTML is matched.
    const std::string html = RunCommand("pdftotext -bbox " + ShellQuote(pdf) + " - 2>/dev/null");
    // The "<page " branch has no groups, so a match of it leaves m[1] unmatched and advances the
    // page counter; words on the first page get 1. Word text is taken as it stands in the HTML,
    // entities such as &amp; included.
    static const std::regex tag(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
        "yMax=\"([0-9.]+)\">([^<]*)</word>");
    std::vector<PdfWord> words;
    int page = 0;
    for (std::sregex_iterator it(html.begin(), html.end(), tag), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (!m[1].matched) {
            ++page;
            continue;
        }
        PdfWord word;
        word.page = page;
        word.xMin = std::stod(m[1]);
        word.yMin = std::stod(m[2]);
        word.xMax = std::stod(m[3]);
        word.yMax = std::stod(m[4]);
        word.text = m[5];
        words.push_back(word);
    }
    return words;
}

std::string PdfTextWarnings(const std::string& pdf)
{
    // The text goes to /dev/null; only the messages reach the answer through 2>&1.
    return RunCommand("pdftotext -enc UTF-8 " + ShellQuote(pdf) + " /dev/null 2>&1");
}

std::string GhostscriptComplaints(const std::string& pdf)
{
    // The nullpage device draws every page and writes nothing, so the answer holds only
    // Ghostscript's messages.
    return RunCommand("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + ShellQuote(pdf) + " 2>&1");
}

std::string GhostscriptText(const std::string& pdf)
{
    int status = -1;
    std::string text =
        RunCommand("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=- " + ShellQuote(pdf), &status);
    EXPECT_EQ(status, 0) << "gs txtwrite " << pdf;
    return text;
}

long GreyPage::DarkPixels() const
{
    // width / pixelsPerPoint is the page size in points, which pixel() turns back into exactly
    // width and height.
    return DarkPixels(0, 0, width / pixelsPerPoint, height / pixelsPerPoint);
}

long GreyPage::DarkPixels(double xMin, double yMin, double xMax, double yMax) const
{
    // Points become the nearest pixel, clamped to [0, limit], so a box past the edge counts only
    // pixels inside it and an empty or inverted box counts 0. At 144 dpi (2 pixels a point) x from
    // 10 to 20.4 gives columns 20 up to 41, 41 excluded.
    const auto pixel = [this](double points, int limit) {
        return std::clamp(static_cast<int>(std::lround(points * pixelsPerPoint)), 0, limit);
    };
    long dark = 0;
    for (int y = pixel(yMin, height); y < pixel(yMax, height); ++y)
        for (int x = pixel(xMin, width); x < pixel(xMax, width); ++x)
            dark += static_cast<unsigned char>(pixels[static_cast<size_t>(y) * width + x]) < 128;
    return dark;
}

GreyPage RenderGrey(const std::string& pdf, int page, int dpi)
{
    TempDir dir;
    const std::string p = std::to_string(page);
    int status = -1;
    // -f and -l render only `page`, and -singlefile leaves the page number out of the name, so the
    // file is always dir/page.pgm.
    RunCommand("pdftoppm -gray -r " + std::to_string(dpi) + " -singlefile -f " + p + " -l " + p + " " +
                   ShellQuote(pdf) + " " + ShellQuote(dir / "page"),
               &status);
    EXPECT_EQ(status, 0) << "pdftoppm " << pdf;
    // "P5\n<width> <height>\n255\n", then the rows.
    const std::string pgm = ReadFile(dir / "page.pgm");
    std::istringstream header(pgm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    GreyPage grey;
    if (!(header >> magic >> width >> height >> maximum) || magic != "P5" || maximum != 255) {
        ADD_FAILURE() << "no grey page from " << pdf;
        return grey;
    }
    // tellg stands just after the maximum value; the +1 skips the single whitespace byte that
    // comes before the pixel data.
    const auto start = static_cast<size_t>(header.tellg()) + 1;
    // The rest must be exactly one byte a pixel: a US Letter page at 72 dpi is 612 x 792 = 484704
    // bytes.
    if (pgm.size() - start != static_cast<size_t>(width) * height) {
        ADD_FAILURE() << "a cut grey page from " << pdf;
        return grey;
    }
    grey.width = width;
    grey.height = height;
    // 72 points an inch, so 144 dpi gives 2.0.
    grey.pixelsPerPoint = dpi / 72.0;
    grey.pixels = pgm.substr(start);
    return grey;
}

}  // namespace testsupport
