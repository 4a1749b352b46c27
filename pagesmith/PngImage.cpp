// PNG pictures into libharu documents.
#include "PngImage.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "HaruImage.h"
#include "PngDecode.h"

namespace pngdecode {

namespace {

// PNG's filter for one row (RFC 2083): the filter byte, then each byte less its prediction.
// The filter with the smallest sum of absolute differences is kept, as libpng chooses.
void PredictRow(const unsigned char* row, const unsigned char* above, size_t length, size_t step,
                std::vector<unsigned char>& out, std::vector<unsigned char>& trial)
{
    size_t bestSum = static_cast<size_t>(-1);
    int best = 0;
    trial.resize(length * 5);
    for (int filter = 0; filter < 5; ++filter) {
        unsigned char* candidate = trial.data() + filter * length;
        size_t sum = 0;
        for (size_t i = 0; i < length; ++i) {
            const int left = i >= step ? row[i - step] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = above && i >= step ? above[i - step] : 0;
            int prediction = 0;
            switch (filter) {
            case 1: prediction = left; break;
            case 2: prediction = up; break;
            case 3: prediction = (left + up) / 2; break;
            case 4: {
                const int estimate = left + up - upLeft;
                const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up),
                          toUpLeft = std::abs(estimate - upLeft);
                prediction = toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
                break;
            }
            default: break;
            }
            const auto value = static_cast<unsigned char>(row[i] - prediction);
            candidate[i] = value;
            sum += value < 128 ? value : 256 - value;
        }
        if (sum < bestSum) {
            bestSum = sum;
            best = filter;
        }
    }
    out.push_back(static_cast<unsigned char>(best));
    out.insert(out.end(), trial.begin() + best * static_cast<long>(length),
               trial.begin() + (best + 1) * static_cast<long>(length));
}

// The predicted rows of 8-bit samples, each led by its filter byte.
std::vector<unsigned char> PredictRows(const unsigned char* samples, int width, int height, int channels)
{
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    std::vector<unsigned char> predicted;
    std::vector<unsigned char> trial;
    predicted.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = samples + rowBytes * static_cast<size_t>(y);
        PredictRow(row, y > 0 ? row - rowBytes : nullptr, rowBytes, static_cast<size_t>(channels), predicted, trial);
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
HPDF_Image LoadSamples(HPDF_Doc doc, std::vector<unsigned char>& samples, int width, int height, int channels)
{
    if (!Valid(doc, width, height, channels))
        return nullptr;
    std::vector<unsigned char> predicted = PredictRows(samples.data(), width, height, channels);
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

    HPDF_Image image = LoadSamples(doc, colour, pixels.width, pixels.height, colours);
    if (image && translucent) {
        HPDF_Image mask = LoadSamples(doc, alpha, pixels.width, pixels.height, 1);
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
    return LoadPredicted(doc, PredictRows(samples, width, height, channels), width, height, channels);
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
