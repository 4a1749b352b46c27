// Reading back PDFs with poppler-utils and qpdf.
#include "PdfTools.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

namespace testsupport {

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
    return PdfTool("qpdf --qdf --object-streams=disable", pdf, nullptr, " -");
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

std::string InfoField(const std::string& info, const std::string& field)
{
    std::istringstream lines(info);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(field + ":", 0) == 0) {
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
    return std::atoi(PdfInfoField(pdf, "Pages").c_str());
}

std::string PdfImagesList(const std::string& pdf)
{
    return PdfTool("pdfimages -list", pdf);
}

std::vector<std::string> PdfImages(const std::string& pdf)
{
    std::istringstream lines(PdfImagesList(pdf));
    std::vector<std::string> images;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, num, type, width, height, color, comp, bpc, enc;
        if (fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc && type == "image")
            images.push_back(page + " " + width + "x" + height + " " + color + " " + enc);
    }
    return images;
}

std::vector<PdfWord> PdfWords(const std::string& pdf)
{
    const std::string html = RunCommand("pdftotext -bbox " + ShellQuote(pdf) + " - 2>/dev/null");
    static const std::regex tag("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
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

}  // namespace testsupport
