/* pagesmith: the PDF writing service that textmill and the image mode write through.
   A plain C record of operations and settings; create it with CreatePdf2Service. */
#ifndef PAGESMITH_SERVICE_H
#define PAGESMITH_SERVICE_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define PAGESMITH_API __attribute__((visibility("default")))
#else
#define PAGESMITH_API
#endif

/* Value of imageMode for a picture page: the picture gets a page of its own, scaled down to fit
   inside the margins with its aspect kept, centred, and never drawn larger than 1 pixel to 1
   point. No other value is defined; the image calls treat every other value as this one, so a
   caller that leaves the word at 0 still gets a valid picture page. */
#define PAGESMITH_IMAGE_PAGE 10

/* Results of the operations: 0 on success. */
#define PAGESMITH_OK 0
#define PAGESMITH_ERROR_NO_DOCUMENT 1    /* no setOutput/begin before the call */
#define PAGESMITH_ERROR_UNREADABLE 2     /* the picture could not be read or decoded */
#define PAGESMITH_ERROR_WRITE 3          /* the PDF could not be built or written */
#define PAGESMITH_ERROR_ARGUMENT 4       /* a null pointer or a size that is not positive */
#define PAGESMITH_ERROR_TOO_MANY_PAGES 5 /* the document would pass its page limit; finish writes nothing */
#define PAGESMITH_ERROR_NO_TEXT_ROOM 6   /* a line on a page whose margins leave it no room; finish writes nothing */

/* The most pages one document may have unless a test sets less. Every page holds a few
   kilobytes of libharu's memory until finish, so a hostile input (a file of line feeds) must
   not make pages without end. */
#define PAGESMITH_MAX_PAGES 100000

/* The limits of a document, taken at begin. */
typedef struct PagesmithLimits {
    int maxPages; /* PAGESMITH_MAX_PAGES */
} PagesmithLimits;

typedef struct PagesmithService PagesmithService;

/* Call order for one document: setOutput, store the settings, begin, any addMarkup and image
   calls, finish. One record serves any number of such cycles. Text settings are copied at
   begin, a path at the call that takes it. */
struct PagesmithService {
    void* impl; /* the service's own state; callers leave it alone */
    /* Sets the PDF file to write and drops whatever a previous cycle left unfinished. */
    int (*setOutput)(PagesmithService* self, const char* path);
    /* Starts the document from the settings stored in the record. */
    int (*begin)(PagesmithService* self);
    /* Adds one line: "" for an empty line, or
       <margin left="N"><font size="10" type="Courier">TEXT</font></margin> with TEXT taken
       literally; continuation lines of a wrapped line are indented by N characters. Any other
       text is drawn as it is. Text is UTF-8 (a byte that is not stands for its Windows-1252
       character): a line Windows-1252 can carry is drawn in Courier, any other in FreeMono
       from the install's font folder, whose absence fails the document. */
    int (*addMarkup)(PagesmithService* self, const char* text);
    /* 3 bytes a pixel (R, G, B), rows top to bottom, no row padding. */
    int (*addRgbImage)(PagesmithService* self, const unsigned char* rgb, int width, int height);
    /* JPEG file, embedded as it is. width and height are the caller's pixel sizes; the
       file's own size is used for the layout. */
    int (*addJpegFile)(PagesmithService* self, const char* path, int width, int height);
    /* PNG file of any kind. */
    int (*addPngFile)(PagesmithService* self, const char* path, int width, int height);
    /* Writes the document; without begin it writes nothing. */
    int (*finish)(PagesmithService* self);
    const char* author;
    const char* creator;
    const char* producer;
    const char* title;
    /* A non-empty owner or user password encrypts (RC4 128-bit). */
    const char* ownerPassword;
    const char* userPassword;
    int allowCopy; /* 1 = allowed */
    int allowPrint;
    int allowEdit;
    float pageHeight; /* points */
    float pageWidth;
    float marginLeft;
    float marginTop;
    float marginRight;
    float marginBottom;
    int imageMode; /* PAGESMITH_IMAGE_PAGE before each picture */
};

/* Never answers null. */
PAGESMITH_API PagesmithService* CreatePdf2Service(void);
/* Frees a record from CreatePdf2Service, with any unfinished document; null is ignored. */
PAGESMITH_API void FreePdf2Service(PagesmithService* service);
/* The limits of every document begun from now on, in the whole process; tests lower them to
   reach them with small inputs. Null restores the defaults. */
PAGESMITH_API PagesmithLimits GetPdf2Limits(void);
PAGESMITH_API void SetPdf2Limits(const PagesmithLimits* limits);

#ifdef __cplusplus
}
#endif

#endif
