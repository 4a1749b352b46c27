// docmill: turns Word documents into one PDF. The caller creates a DocmillService record,
// adds documents, fills the settings and calls convert.
#pragma once

#include "DocreaderService.h"

#define DOCMILL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// convert's own failures; any other non-zero answer is the reading service's
// (DocreaderResult).
enum DocmillResult {
    DM_ERROR_ARGUMENT = 101,    // null record or output path
    DM_ERROR_PDF = 102,         // libharu could not set up the document
    DM_ERROR_FONT = 103,        // font folder or FreeSans.ttf missing or unusable
    DM_ERROR_PAGE_SETUP = 104,  // page size and margins leave no room for text
    DM_ERROR_NO_PAGE = 105,     // no page could be added
    DM_ERROR_SAVE = 106,        // the PDF could not be written
    DM_ERROR_MEMORY = 107       // memory ran out
};

typedef struct DocmillService DocmillService;

// What one PDF may take: a document past them still converts, without what does not fit.
// A conversion takes them when it starts.
typedef struct DocmillLimits {
    int maxPages;                      // pages of one PDF (8191); later content is not drawn
    unsigned long long pictureBudget;  // picture data one PDF keeps in memory until it is saved
                                       // (256 MB); a picture past it is drawn as its box
} DocmillLimits;

struct DocmillService {
    DocreaderService* reader;
    int (*addInput)(DocmillService* self, const char* path);
    // Writes every document added into one PDF. progress1(progress2, ...) is the reading
    // service's progress function: it is also told of each document that cannot be read
    // (DR_PROGRESS_FAILED, with the document's position and its code), which is left out
    // while the others go in. 0 when the PDF was saved; a failure to read is the answer
    // only when no document could be read.
    int (*convert)(DocmillService* self, const char* workFolder, const char* outputPath, DrProgressFn progress1,
                   void* progress2);
    // Narrow UTF-8 texts owned by the caller, valid until convert returns; null = not set.
    const char* author;
    const char* creator;
    const char* producer;
    const char* title;
    const char* ownerPassword;
    const char* userPassword;
    // 1 allows, 0 forbids, below 0 leaves permissionBits as they are.
    int allowCopy;
    int allowPrint;
    int allowEdit;
    // PDF permission flags: 0x04 print, 0x08 and 0x20 edit, 0x10 copy.
    int permissionBits;
    // Points.
    float pageHeight;
    float pageWidth;
    float leftMargin;
    float topMargin;
    float rightMargin;
    float bottomMargin;
    // Folder of FreeSans.ttf; null means the "font" folder of the install folder (the parent
    // of the running program's folder).
    const char* fontFolder;
    int reserved;
};

DOCMILL_API DocmillService* CreateWord2PdfService(void);
DOCMILL_API void FreeWord2PdfService(DocmillService* service);
// The limits of every conversion started from now on, in the whole process; tests lower
// them to reach them with small documents. Null restores the defaults.
DOCMILL_API DocmillLimits GetWord2PdfLimits(void);
DOCMILL_API void SetWord2PdfLimits(const DocmillLimits* limits);

#ifdef __cplusplus
}
#endif
