// The exported entry points of pagesmith and the record's operations.
#include "PagesmithService.h"

#include "PdfDocument.h"

#include <cstdlib>
#include <mutex>
#include <new>

namespace {

using pagesmith::PdfDocument;

// The record's impl holds the document; a null record gives null.
PdfDocument* Doc(PagesmithService* self)
{
    return self ? static_cast<PdfDocument*>(self->impl) : nullptr;
}

// No exception may leave the library: a failed allocation inside an operation is a write error.
template <typename Call>
int Guard(PagesmithService* self, Call call)
{
    // A null record or impl returns PAGESMITH_ERROR_ARGUMENT without calling the operation;
    // otherwise the operation's own result is returned.
    PdfDocument* doc = Doc(self);
    if (!doc)
        return PAGESMITH_ERROR_ARGUMENT;
    try {
        return call(*doc);
    } catch (...) {
        return PAGESMITH_ERROR_WRITE;
    }
}

int SetOutput(PagesmithService* self, const char* path)
{
    return Guard(self, [&](PdfDocument& doc) { return doc.SetOutput(path); });
}

int Begin(PagesmithService* self)
{
    // The document is handed the record itself.
    return Guard(self, [&](PdfDocument& doc) { return doc.Begin(*self); });
}

int AddMarkup(PagesmithService* self, const char* text)
{
    return Guard(self, [&](PdfDocument& doc) { return doc.AddMarkup(text); });
}

int AddRgbImage(PagesmithService* self, const unsigned char* rgb, int width, int height)
{
    return Guard(self, [&](PdfDocument& doc) { return doc.AddRgbImage(rgb, width, height); });
}

// The two int arguments are ignored; only the path reaches the document.
int AddJpegFile(PagesmithService* self, const char* path, int, int)
{
    return Guard(self, [&](PdfDocument& doc) { return doc.AddJpegFile(path); });
}

int AddPngFile(PagesmithService* self, const char* path, int, int)
{
    return Guard(self, [&](PdfDocument& doc) { return doc.AddPngFile(path); });
}

int Finish(PagesmithService* self)
{
    return Guard(self, [&](PdfDocument& doc) { return doc.Finish(); });
}

// One set of limits for the whole process; the mutex keeps a read from seeing a half-written set.
std::mutex g_limitsMutex;
PagesmithLimits g_limits = {PAGESMITH_MAX_PAGES};

}  // namespace

PagesmithLimits pagesmith::CurrentLimits()
{
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    // A copy is returned under the lock, so later changes do not affect it.
    return g_limits;
}

extern "C" PAGESMITH_API PagesmithLimits GetPdf2Limits(void)
{
    return pagesmith::CurrentLimits();
}

extern "C" PAGESMITH_API void SetPdf2Limits(const PagesmithLimits* limits)
{
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    // A null pointer restores the default, PAGESMITH_MAX_PAGES.
    g_limits = limits ? *limits : PagesmithLimits{PAGESMITH_MAX_PAGES};
}

extern "C" PAGESMITH_API PagesmithService* CreatePdf2Service(void)
{
    // calloc zeroes the record, so any field not assigned below stays zero or null.
    auto* service = static_cast<PagesmithService*>(std::calloc(1, sizeof(PagesmithService)));
    PdfDocument* doc = new (std::nothrow) PdfDocument();
    if (!service || !doc)
        std::abort();  // callers rely on a record; without memory there is nothing to go on with
    service->impl = doc;
    // Each entry takes the record as its self argument and reaches the document through Guard.
    service->setOutput = SetOutput;
    service->begin = Begin;
    service->addMarkup = AddMarkup;
    service->addRgbImage = AddRgbImage;
    service->addJpegFile = AddJpegFile;
    service->addPngFile = AddPngFile;
    service->finish = Finish;
    return service;
}

extern "C" PAGESMITH_API void FreePdf2Service(PagesmithService* service)
{
    if (!service)
        return;
    // The document goes first, through impl, then the record, with free to match calloc.
    delete Doc(service);
    std::free(service);
}
