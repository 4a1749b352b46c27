// Fixtures and PDF readers for the pagesmith tests.
#include "PdfTestKit.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <sstream>

namespace pdftest {

using testsupport::RunCommand;
using testsupport::ShellQuote;

ServicePtr MakeService() {
    return ServicePtr(CreatePdf2Service());
}

void Store(PagesmithService* service, const Settings& s) {
    service->author = s.author.c_str();
    service->creator = s.creator.c_str();
    service->producer = s.producer.c_str();
    service->title = s.title.c_str();
    service->ownerPassword = s.owner.c_str();
    service->userPassword = s.user.c_str();
    service->allowCopy = s.copy;
    service->allowPrint = s.print;
    service->allowEdit = s.edit;
    service->pageHeight = s.height;
    service->pageWidth = s.width;
    service->marginLeft = s.left;
    service->marginTop = s.top;
    service->marginRight = s.right;
    service->marginBottom = s.bottom;
}

int WriteLines(const std::string& output, const Settings& settings, const std::vector<std::string>& lines) {
    ServicePtr service = MakeService();
    service->setOutput(service.get(), output.c_str());
    Store(service.get(), settings);
    if (service->begin(service.get()) != 0)
        return -1;
    for (const std::string& line : lines)
        if (service->addMarkup(service.get(), line.c_str()) != 0)
            return -2;
    return service->finish(service.get());
}

PixelFn TwoHalves(int width, Rgb left, Rgb right) {
    return [=](int x, int) { return x < width / 2 ? left : right; };
}

void WriteJpeg(const std::string& path, int width, int height, const PixelFn& pixel) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(width * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixel(x, y);
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

void WritePng(const std::string& path, const PngFixture& fixture, const PixelFn& pixel) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        FAIL() << "libpng could not write " << path;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colorType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const Rgb& c : fixture.palette)
        palette.push_back(png_color{c.r, c.g, c.b});
    if (fixture.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    std::vector<unsigned char> alpha = fixture.paletteAlpha;
    if (!alpha.empty())
        png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    png_write_info(png, info);
    if (fixture.bitDepth < 8)
        png_set_packing(png);

    const int colours = fixture.colorType == PNG_COLOR_TYPE_RGB || fixture.colorType == PNG_COLOR_TYPE_RGBA ? 3 : 1;
    const bool hasAlpha = fixture.colorType == PNG_COLOR_TYPE_RGBA || fixture.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    const int channels = colours + (hasAlpha ? 1 : 0);
    const int sampleBytes = fixture.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<unsigned char>> rows(fixture.height,
                                                 std::vector<unsigned char>(fixture.width * channels * sampleBytes));
    for (int y = 0; y < fixture.height; ++y) {
        for (int x = 0; x < fixture.width; ++x) {
            if (fixture.colorType == PNG_COLOR_TYPE_PALETTE) {
                rows[y][x] = static_cast<unsigned char>(fixture.index(x, y));
                continue;
            }
            const Rgb c = pixel(x, y);
            unsigned char values[4] = {c.r, c.g, c.b, 0};
            if (hasAlpha)
                values[colours] = static_cast<unsigned char>(fixture.alpha(x, y));
            for (int k = 0; k < channels; ++k) {
                unsigned char* at = &rows[y][(x * channels + k) * sampleBytes];
                at[0] = values[k];
                if (sampleBytes == 2)
                    at[1] = values[k];  // v * 257
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_set_interlace_handling(png);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

std::string PdfText(const std::string& pdf, const std::string& extraArgs) {
    int status = -1;
    const std::string text = RunCommand("pdftotext " + extraArgs + " " + ShellQuote(pdf) + " - 2>&1", &status);
    EXPECT_EQ(status, 0) << text;
    return text;
}

std::string PdfInfoField(const std::string& pdf, const std::string& field, const std::string& extraArgs) {
    const std::string info = RunCommand("pdfinfo -enc UTF-8 " + extraArgs + " " + ShellQuote(pdf) + " 2>&1");
    std::istringstream lines(info);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0) {
            const size_t start = line.find_first_not_of(' ', field.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return "<no " + field + " in: " + info + ">";
}

int PageCount(const std::string& pdf) {
    return std::atoi(PdfInfoField(pdf, "Pages").c_str());
}

std::vector<Word> PdfWords(const std::string& pdf) {
    const std::string html = RunCommand("pdftotext -bbox " + ShellQuote(pdf) + " - 2>/dev/null");
    std::vector<Word> words;
    int page = 0;
    size_t pos = 0;
    while (true) {
        const size_t pageAt = html.find("<page ", pos);
        const size_t wordAt = html.find("<word ", pos);
        if (wordAt == std::string::npos)
            break;
        if (pageAt != std::string::npos && pageAt < wordAt) {
            ++page;
            pos = pageAt + 1;
            continue;
        }
        Word word;
        word.page = page;
        const size_t close = html.find('>', wordAt);
        const std::string attributes = html.substr(wordAt, close - wordAt);
        std::sscanf(attributes.c_str(), "<word xMin=\"%lf\" yMin=\"%lf\"", &word.xMin, &word.yMin);
        const size_t end = html.find("</word>", close);
        word.text = html.substr(close + 1, end - close - 1);
        words.push_back(word);
        pos = end;
    }
    return words;
}

pngdecode::PngPixels Render(const std::string& pdf, int page) {
    testsupport::TempDir dir;
    const std::string base = dir / "page";
    const std::string p = std::to_string(page);
    int status = -1;
    RunCommand("pdftoppm -r 72 -png -singlefile -f " + p + " -l " + p + " " + ShellQuote(pdf) + " " +
                   ShellQuote(base),
               &status);
    EXPECT_EQ(status, 0);
    pngdecode::PngPixels pixels;
    std::string error;
    EXPECT_TRUE(pngdecode::DecodePng(base + ".png", pixels, &error)) << error;
    return pixels;
}

Rgb PixelAt(const pngdecode::PngPixels& raster, int x, int y) {
    if (x < 0 || y < 0 || x >= raster.width || y >= raster.height)
        return Rgb{1, 2, 3};
    const unsigned char* at = &raster.data[(static_cast<size_t>(y) * raster.width + x) * raster.channels];
    return Rgb{at[0], at[1], at[2]};
}

bool Contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

}  // namespace pdftest
