// PNG pictures into libharu documents.
#include "PngImage.h"

#include <cstring>
#include <utility>
#include <vector>

#include "HaruImage.h"
#include "PngDecode.h"

namespace pngdecode {

namespace {

// PNG's filter types (RFC 2083).
constexpr unsigned char kSub = 1;
constexpr unsigned char kUp = 2;
constexpr unsigned char kPaeth = 4;

// What a row of samples shows, which decides the two filters it may take.
enum class RowKind {
    Picture,  // colour or gray: smooth runs and edges, where Paeth predicts best
    Mask,     // alpha: flat areas and edges, where Up or Sub leave zeros
};

// The cost of a filtered byte in the minimum-sum-of-absolute-differences rule that PNG
// writers use: the byte taken as a signed difference.
inline unsigned char Cost(unsigned char value)
{
    return value < 128 ? value : static_cast<unsigned char>(256 - value);
}

inline short Distance(short a, short b)
{
    const short d = static_cast<short>(a - b);
    return d < 0 ? static_cast<short>(-d) : d;
}

// The loops below take bytes from `step` on, where every filter has a left neighbour; they
// are free of branches and of aliasing so that the compiler turns them into vector code (the
// build asks for it on this file). The sums only steer the choice of filter.

// Writes the Paeth filter of the row from `step` on; adds its cost and Sub's.
void PaethRow(const unsigned char* __restrict row, const unsigned char* __restrict above, size_t length, size_t step,
              unsigned char* __restrict out, unsigned& paethCost, unsigned& subCost)
{
    unsigned paeth = 0;
    unsigned sub = 0;
    for (size_t i = step; i < length; ++i) {
        const short left = row[i - step];
        const short up = above[i];
        const short upLeft = above[i - step];
        const short toLeft = Distance(up, upLeft);
        const short toUp = Distance(left, upLeft);
        const short toUpLeft = Distance(static_cast<short>(left + up), static_cast<short>(2 * upLeft));
        const short upOrUpLeft = toUp <= toUpLeft ? up : upLeft;
        const short prediction = toLeft <= toUp && toLeft <= toUpLeft ? left : upOrUpLeft;
        const auto value = static_cast<unsigned char>(row[i] - prediction);
        out[i] = value;
        paeth += Cost(value);
        sub += Cost(static_cast<unsigned char>(row[i] - left));
    }
    paethCost += paeth;
    subCost += sub;
}

// Writes the Up filter of the row from `step` on; adds its cost and Sub's.
void UpRow(const unsigned char* __restrict row, const unsigned char* __restrict above, size_t length, size_t step,
           unsigned char* __restrict out, unsigned& upCost, unsigned& subCost)
{
    unsigned up = 0;
    unsigned sub = 0;
    for (size_t i = step; i < length; ++i) {
        const auto value = static_cast<unsigned char>(row[i] - above[i]);
        out[i] = value;
        up += Cost(value);
        sub += Cost(static_cast<unsigned char>(row[i] - row[i - step]));
    }
    upCost += up;
    subCost += sub;
}

// Writes the Sub filter of the row to out.
void SubRow(const unsigned char* __restrict row, size_t length, size_t step, unsigned char* __restrict out)
{
    for (size_t i = 0; i < step && i < length; ++i)
        out[i] = row[i];
    for (size_t i = step; i < length; ++i)
        out[i] = static_cast<unsigned char>(row[i] - row[i - step]);
}

// Filters one row into out: the filter byte, then each byte less its prediction. Each row
// takes the cheaper of two filters by the sum of absolute differences (Sub or Paeth for a
// picture, Sub or Up for a mask): measured on photos, drawings, screenshots and masks this
// packs within a few percent of trying all five filters, at a fraction of the work. The first
// row has no row above and takes Sub.
void FilterRow(const unsigned char* row, const unsigned char* above, size_t length, size_t step, RowKind kind,
               unsigned char* out)
{
    unsigned char* filtered = out + 1;
    if (!above) {
        out[0] = kSub;
        SubRow(row, length, step, filtered);
        return;
    }
    // The other filter is written while both sums are taken; Sub, the cheaper to redo,
    // replaces it when it costs less. Without a left neighbour Paeth and Up both take the
    // byte above, and Sub the byte itself.
    unsigned subCost = 0;
    unsigned otherCost = 0;
    for (size_t i = 0; i < step && i < length; ++i) {
        filtered[i] = static_cast<unsigned char>(row[i] - above[i]);
        otherCost += Cost(filtered[i]);
        subCost += Cost(row[i]);
    }
    if (kind == RowKind::Picture)
        PaethRow(row, above, length, step, filtered, otherCost, subCost);
    else
        UpRow(row, above, length, step, filtered, otherCost, subCost);
    out[0] = kind == RowKind::Picture ? kPaeth : kUp;
    if (subCost < otherCost) {
        out[0] = kSub;
        SubRow(row, length, step, filtered);
    }
}

// The filtered rows of 8-bit samples, each led by its filter byte.
std::vector<unsigned char> PredictRows(const unsigned char* samples, int width, int height, int channels, RowKind kind)
{
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    std::vector<unsigned char> predicted((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = samples + rowBytes * static_cast<size_t>(y);
        FilterRow(row, y > 0 ? row - rowBytes : nullptr, rowBytes, static_cast<size_t>(channels), kind,
                  predicted.data() + (rowBytes + 1) * static_cast<size_t>(y));
    }
    return predicted;
}

bool Valid(HPDF_Doc doc, int width, int height, int channels)
{
    return doc && width > 0 && height > 0 && (channels == 1 || channels == 3);
}

// An image whose stream holds the predicted rows, which libharu deflates on saving; the
// predictor is named for readers.
HPDF_Image LoadPredicted(HPDF_Doc doc, std::vector<unsigned char> predicted, int width, int height, int channels)
{
    HPDF_Image image = pdfsafe::NewImage(doc, std::move(predicted), static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), channels, pdfsafe::ImageCoding::Deflated);
    if (!image)
        return nullptr;
    // libharu names the filter in an array, so the parameters go in an array as well.
    HPDF_Dict parameters = HPDF_Dict_New(image->mmgr);
    HPDF_Array decoding = HPDF_Array_New(image->mmgr);
    if (!parameters || !decoding || HPDF_Dict_AddNumber(parameters, "Predictor", 15) != HPDF_OK ||
        HPDF_Dict_AddNumber(parameters, "Colors", channels) != HPDF_OK ||
        HPDF_Dict_AddNumber(parameters, "BitsPerComponent", 8) != HPDF_OK ||
        HPDF_Dict_AddNumber(parameters, "Columns", width) != HPDF_OK ||
        HPDF_Array_Add(decoding, parameters) != HPDF_OK || HPDF_Dict_Add(image, "DecodeParms", decoding) != HPDF_OK) {
        HPDF_ResetError(doc);
        return nullptr;
    }
    return image;
}

// Predicts the samples and lets them go before the image takes the predicted rows, so a
// large picture is held at most twice at a time.
HPDF_Image LoadSamples(HPDF_Doc doc, std::vector<unsigned char>& samples, int width, int height, int channels,
                       RowKind kind)
{
    if (!Valid(doc, width, height, channels))
        return nullptr;
    std::vector<unsigned char> predicted = PredictRows(samples.data(), width, height, channels, kind);
    samples = std::vector<unsigned char>();
    return LoadPredicted(doc, std::move(predicted), width, height, channels);
}

HPDF_Image LoadDecoded(HPDF_Doc doc, const unsigned char* data, size_t size)
{
    PngPixels pixels;
    if (!DecodePng(data, size, pixels) || pixels.width <= 0 || pixels.height <= 0)
        return nullptr;
    const size_t count = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
    const int channels = pixels.channels;
    // A gray picture (every pixel R = G = B) is kept as gray: a third of the samples.
    bool gray = true;
    for (size_t i = 0; i < count && gray; ++i) {
        const unsigned char* pixel = &pixels.data[i * channels];
        gray = pixel[0] == pixel[1] && pixel[1] == pixel[2];
    }
    const int colours = gray ? 1 : 3;
    std::vector<unsigned char> colour(count * colours);
    std::vector<unsigned char> alpha;
    bool translucent = false;
    if (channels == 4)
        alpha.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* pixel = &pixels.data[i * channels];
        std::memcpy(&colour[i * colours], pixel, static_cast<size_t>(colours));
        if (channels == 4) {
            alpha[i] = pixel[3];
            translucent = translucent || pixel[3] != 0xFF;
        }
    }
    pixels.data.clear();
    pixels.data.shrink_to_fit();

    HPDF_Image image = LoadSamples(doc, colour, pixels.width, pixels.height, colours, RowKind::Picture);
    if (image && translucent) {
        HPDF_Image mask = LoadSamples(doc, alpha, pixels.width, pixels.height, 1, RowKind::Mask);
        if (!mask || HPDF_Image_AddSMask(image, mask) != HPDF_OK)
            image = nullptr;
    }
    return image;
}

}  // namespace

HPDF_Image LoadCompressedImage(HPDF_Doc doc, const unsigned char* samples, int width, int height, int channels)
{
    if (!samples || !Valid(doc, width, height, channels))
        return nullptr;
    return LoadPredicted(doc, PredictRows(samples, width, height, channels, RowKind::Picture), width, height, channels);
}

HPDF_Image LoadPngImage(HPDF_Doc doc, const unsigned char* data, size_t size)
{
    PngHeader header;
    if (!doc || !data || size > pdfsafe::kMaxPictureFileBytes || !ReadPngHeader(data, size, header))
        return nullptr;
    HPDF_Image image = nullptr;
    // Only a plain palette picture goes to libharu's loader, which keeps it as an indexed
    // image; every other kind is packed with row predictors here.
    if (header.colorType == 3 && !NeedsOwnDecoding(header)) {
        // libharu's loader lets a libpng error fall through to libpng's default handler,
        // which aborts the whole program; only a file that reads cleanly goes to it.
        if (!CheckPng(data, size))
            return nullptr;
        image = HPDF_LoadPngImageFromMem(doc, data, static_cast<HPDF_UINT>(size));
        if (!image)
            HPDF_ResetError(doc);  // what libharu cannot read, libpng may still decode
    }
    if (!image)
        image = LoadDecoded(doc, data, size);
    if (!image)
        HPDF_ResetError(doc);
    return image;
}

HPDF_Image LoadPngImage(HPDF_Doc doc, const char* path)
{
    pdfsafe::ImageBytes bytes;
    if (!doc || !path || !pdfsafe::ReadPictureFile(path, bytes))
        return nullptr;
    return LoadPngImage(doc, bytes.data(), bytes.size());
}

}  // namespace pngdecode
