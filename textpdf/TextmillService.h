/* textmill: turns plain-text files (UTF-8, UTF-16 or Windows-1252) into one PDF through pagesmith.
   A plain C record of operations and settings; create it with CreateT2PService. */
#ifndef TEXTMILL_SERVICE_H
#define TEXTMILL_SERVICE_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define TEXTMILL_API __attribute__((visibility("default")))
#else
#define TEXTMILL_API
#endif

/* Results of convert. */
#define TEXTMILL_OK 0
/* An input could not be read; the others are in the PDF, and without one input read whole no
   PDF is written. */
#define TEXTMILL_ERROR_INPUT 1
#define TEXTMILL_ERROR_OUTPUT 2         /* the PDF could not be written; no file under the output name */
#define TEXTMILL_ERROR_TOO_MANY_PAGES 3 /* the inputs need more than 100,000 pages; no PDF is written */
#define TEXTMILL_ERROR_PAGE_SETUP 4     /* the margins leave no room for a line of text; no PDF is written */

/* Called after each input file as progressFn(data, 1, 1, index of the file), or as
   progressFn(data, 0, 1, index of the file) for an input that could not be read and is left
   out. Its answer is not looked at: a conversion that has begun runs to its end, or to the
   page limit, or to its first line when the margins leave it no room. */
typedef int (*TextmillProgressFn)(void* data, int done, int total, int index);

typedef struct TextmillService TextmillService;
typedef struct TextmillInputList TextmillInputList;

struct TextmillService {
    /* Writes every input added since the last convert, in order, into one PDF. */
    int (*convert)(TextmillService* self, const char* outputPath, void* progressData, TextmillProgressFn progressFn);
    /* Appends a copy of path to the input list; answers 0. */
    int (*addInput)(TextmillService* self, const char* path);
    TextmillInputList* inputs; /* owned by the library */
    /* The settings, handed unchanged to the PDF writer; texts stay the caller's and must
       live until convert returns. */
    const char* author;
    const char* creator;
    const char* producer;
    const char* title;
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
    int unused;
};

/* A zero-filled record with an empty input list. */
TEXTMILL_API TextmillService* CreateT2PService(void);
/* Frees a record from CreateT2PService with its input list; null is ignored. */
TEXTMILL_API void FreeT2PService(TextmillService* service);
/* The library's one-line copyright notice. */
TEXTMILL_API const char* GetT2PCopyright(void);

#ifdef __cplusplus
}
#endif

#endif
