// docmill's service record: document settings, PDF set-up (font, permissions, metadata,
// encryption), the run of the reading service and the save.
#include "DocmillService.h"

#include "AtomicOutput.h"
#include "FontFolder.h"
#include "HaruDocument.h"
#include "Layout.h"
#include "PdfSecurity.h"
#include "TextTools.h"
#include "Utf8.h"

#include <hpdf.h>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>

namespace docmill {
namespace {

// On a failed status, clears libharu's stored error so later calls start clean, and answers false.
bool Ok(HPDF_Doc pdf, HPDF_STATUS status)
{
    if (status == HPDF_OK)
        return true;
    HPDF_ResetError(pdf);
    return false;
}

// Returns null for both a null and an empty string, so callers test one case.
const char* NonEmpty(const char* text)
{
    return text && *text ? text : nullptr;
}

bool SetDates(HPDF_Doc pdf)
{
    // The current local time is stamped as both creation and modification date. The offset is
    // written as zero, and a leap second (tm_sec 60) is clamped to 59. Both dates are set even if
    // the first fails; true comes back only if both succeed.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    HPDF_Date date{};
    date.year = local.tm_year + 1900;
    date.month = local.tm_mon + 1;
    date.day = local.tm_mday;
    date.hour = local.tm_hour;
    date.minutes = local.tm_min;
    date.seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
    date.ind = '-';
    date.off_hour = 0;
    date.off_minutes = 0;
    bool created = Ok(pdf, HPDF_SetInfoDateAttr(pdf, HPDF_INFO_CREATION_DATE, date));
    bool modified = Ok(pdf, HPDF_SetInfoDateAttr(pdf, HPDF_INFO_MOD_DATE, date));
    return created && modified;
}

int AddInput(DocmillService* self, const char* path)
{
    // Rejects a null service or a null reader, which happens when CreateWord2Service failed, then
    // hands the path to the reader.
    if (!self || !self->reader)
        return DM_ERROR_ARGUMENT;
    return self->reader->addDocument(self->reader, path);
}

int ConvertUnguarded(DocmillService* self, const char* workFolder, const char* outputPath, DrProgressFn progress1,
                     void* progress2)
{
    if (!self || !self->reader || !outputPath || !*outputPath)
        return DM_ERROR_ARGUMENT;
    // Aggregate initialisation is positional, so this order (height, width, left, top, right,
    // bottom) must follow PageSettings' members.
    PageSettings page{self->pageHeight, self->pageWidth,   self->leftMargin,
                      self->topMargin,  self->rightMargin, self->bottomMargin};
    // Both sides must be within libharu's page-size range, margins must not be negative and
    // margins must leave a positive text area. The defaults give 595.276 - 44 - 44 = 507.276
    // across.
    if (!(page.pageWidth >= HPDF_MIN_PAGE_SIZE && page.pageWidth <= HPDF_MAX_PAGE_SIZE &&
          page.pageHeight >= HPDF_MIN_PAGE_SIZE && page.pageHeight <= HPDF_MAX_PAGE_SIZE && page.left >= 0 &&
          page.right >= 0 && page.top >= 0 && page.bottom >= 0 && page.pageWidth - page.left - page.right > 0 &&
          page.pageHeight - page.top - page.bottom > 0))
        return DM_ERROR_PAGE_SETUP;

    pdfsafe::HaruDocument pdf = pdfsafe::NewHaruDocument();
    if (!pdf)
        return DM_ERROR_PDF;
    HPDF_Doc doc = pdf.get();
    if (!Ok(doc, HPDF_SetCompressionMode(doc, HPDF_COMP_ALL)) ||
        !Ok(doc, HPDF_SetPageMode(doc, HPDF_PAGE_MODE_USE_OUTLINE)))
        return DM_ERROR_PDF;

    // A non-empty fontFolder set on the service wins over the install folder. FreeSans.ttf must be
    // readable there before libharu loads it.
    std::string fontFolder = NonEmpty(self->fontFolder) ? self->fontFolder : pdftext::InstallFontFolder();
    std::string fontPath = fontFolder + "/FreeSans.ttf";
    if (fontFolder.empty() || access(fontPath.c_str(), R_OK) != 0)
        return DM_ERROR_FONT;
    // HPDF_TRUE embeds the font in the PDF.
    const char* fontName = HPDF_LoadTTFontFromFile(doc, fontPath.c_str(), HPDF_TRUE);
    HPDF_Font font = fontName ? HPDF_GetFont(doc, fontName, "WinAnsiEncoding") : nullptr;
    if (!font) {
        HPDF_ResetError(doc);
        return DM_ERROR_FONT;
    }

    int bits = ApplyPermissions(self->permissionBits, self->allowCopy, self->allowPrint, self->allowEdit);

    // Metadata texts are UTF-8; libharu's UTF-8 encoder writes them so readers show them right.
    if (!Ok(doc, HPDF_UseUTFEncodings(doc)) || !Ok(doc, HPDF_SetCurrentEncoder(doc, "UTF-8")))
        return DM_ERROR_PDF;
    const struct {
        const char* value;
        HPDF_InfoType type;
    } info[] = {{self->author, HPDF_INFO_AUTHOR},
                {self->creator, HPDF_INFO_CREATOR},
                {self->producer, HPDF_INFO_PRODUCER},
                {self->title, HPDF_INFO_TITLE}};
    // Null fields are skipped, and a failed attribute is only reset, never fatal.
    for (const auto& item : info)
        if (item.value)
            Ok(doc, HPDF_SetInfoAttr(doc, item.type, pdftext::HaruTextString(std::string_view(item.value)).c_str()));
    SetDates(doc);

    // An empty owner password is no password, as an empty user password is.
    if (!pdfsafe::ApplySecurity(doc, NonEmpty(self->ownerPassword) ? self->ownerPassword : "",
                                NonEmpty(self->userPassword) ? self->userPassword : "", static_cast<unsigned>(bits)))
        return DM_ERROR_PDF;

    int result = 0;
    int failure = 0;
    int pages = 0;
    {
        // The layout lives only in this block, so it is gone before the result checks and the
        // save. It takes a snapshot of the limits, so changing them mid-run does not affect this
        // run.
        Layout layout(self->reader, doc, font, fontPath, page, CurrentLimits());
        // The reader drives the layout through its three static callbacks, with &layout as their
        // context.
        result = self->reader->run(self->reader, workFolder, Layout::SectionCallback, Layout::BlockCallback,
                                   Layout::DocumentEndCallback, &layout, progress1, progress2);
        failure = layout.failure();
        pages = layout.pageCount();
    }
    // A reader error is reported first, then a layout failure, then an empty result with no pages.
    if (result != 0)
        return result;
    if (failure != 0)
        return failure;
    if (pages == 0)
        return DM_ERROR_NO_PAGE;

    // Clears any error left from the ignored metadata calls before saving.
    HPDF_ResetError(doc);
    return pdfsafe::SaveAtomically(doc, outputPath) ? 0 : DM_ERROR_SAVE;
}

// Nothing is thrown across the library's boundary; the temporary file and the libharu
// document are released on the way out.
int Convert(DocmillService* self, const char* workFolder, const char* outputPath, DrProgressFn progress1,
            void* progress2)
{
    // Any exception becomes DM_ERROR_MEMORY.
    try {
        return ConvertUnguarded(self, workFolder, outputPath, progress1, progress2);
    } catch (...) {
        return DM_ERROR_MEMORY;
    }
}

// g_limits is guarded by this mutex; CurrentLimits and SetWord2PdfLimits both take it.
std::mutex g_limitsMutex;
DocmillLimits g_limits = kDefaultLimits;

}  // namespace

DocmillLimits CurrentLimits()
{
    // Returns a copy, so callers read the limits without holding the lock.
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    return g_limits;
}

}  // namespace docmill

DocmillLimits GetWord2PdfLimits(void)
{
    return docmill::CurrentLimits();
}

void SetWord2PdfLimits(const DocmillLimits* limits)
{
    std::lock_guard<std::mutex> lock(docmill::g_limitsMutex);
    // A null pointer restores the default limits.
    docmill::g_limits = limits ? *limits : docmill::kDefaultLimits;
}

DocmillService* CreateWord2PdfService(void)
{
    // calloc zeroes every field, so texts, passwords and fontFolder start null, which
    // ConvertUnguarded reads as unset.
    auto* service = static_cast<DocmillService*>(std::calloc(1, sizeof(DocmillService)));
    if (!service)
        return nullptr;
    // A null reader is allowed here; AddInput and Convert then return DM_ERROR_ARGUMENT.
    service->reader = CreateWord2Service();
    service->addInput = docmill::AddInput;
    service->convert = docmill::Convert;
    service->allowCopy = 1;
    service->allowPrint = 1;
    service->allowEdit = 1;
    service->permissionBits = 60;
    // These defaults pass ConvertUnguarded's page checks.
    service->pageHeight = 841.89f;
    service->pageWidth = 595.276f;
    service->leftMargin = 44.0f;
    service->topMargin = 36.0f;
    service->rightMargin = 44.0f;
    service->bottomMargin = 36.0f;
    return service;
}

void FreeWord2PdfService(DocmillService* service)
{
    if (!service)
        return;
    // The reader is released before the block holding its pointer is freed; a null service is
    // ignored.
    FreeWord2Service(service->reader);
    std::free(service);
}
