// docreader: the Word (.docx) reading service. It parses the documents added to it and
// drives a layout through callbacks, handing it the plain records declared here.
#pragma once

#define DOCREADER_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Answers of addDocument and run besides 0 (success).
enum DocreaderResult {
    DR_ERROR_ARGUMENT = 1,            // null service, path or callback
    DR_ERROR_NO_DOCUMENT = 2,         // run with nothing added
    DR_ERROR_OPEN = 3,                // the file cannot be read
    DR_ERROR_NOT_ZIP = 4,             // not a zip package
    DR_ERROR_PROTECTED = 5,           // an encrypted package or a legacy binary .doc
    DR_ERROR_NO_MAIN_PART = 6,        // a zip without a main document
    DR_ERROR_XML = 7,                 // a part that is not well-formed XML
    DR_ERROR_TOO_LARGE = 8,           // a part that decompresses past the size cap (DrLimits)
    DR_ERROR_BAD_PART_NAME = 9,       // a part name that leaves the package
    DR_ERROR_STOPPED = 10,            // the progress function answered -2
    DR_ERROR_CALLBACK = 11,           // the document-end callback asked to stop
    DR_ERROR_MEMORY = 12,             // memory ran out while reading or laying out
    DR_ERROR_TOO_MANY_ELEMENTS = 13,  // a part with more elements (DrLimits) than a document can lay out
    DR_ERROR_PICTURE_WRITE = 14       // a picture the layout asked for could not be put in the work
                                      // folder (disk full, write error)
};

// What one document may take: a hostile package is refused at these before it costs the
// memory or the disk. A run takes them when it starts.
typedef struct DrLimits {
    unsigned long long maxPartBytes;       // one part inflated: 64 MB
    unsigned long long maxElements;        // elements of one part: 2,000,000
    unsigned long long maxExtractedBytes;  // pictures one document puts in the work folder: 128 MB
} DrLimits;

// Block kinds.
enum { DR_BLOCK_PARAGRAPH = 1, DR_BLOCK_TABLE = 2 };
// Item kinds.
enum { DR_ITEM_RUN = 0, DR_ITEM_HYPERLINK = 1 };

typedef struct DocreaderService DocreaderService;
typedef struct DrParagraph DrParagraph;
typedef struct DrRun DrRun;

// A length in twips (1/20 point) from w:spacing: the space after a paragraph. Given only
// when w:spacing sets w:after.
typedef struct DrSpacing {
    int before;
    int after;
} DrSpacing;

// w:ind, in twips.
typedef struct DrIndent {
    int left;
} DrIndent;

// w:numPr: which numbering instance and level a paragraph or style uses.
typedef struct DrNumberingRef {
    int numId;
    int level;
} DrNumberingRef;

// w:color; value is the text of w:val ("FF0000", "auto", ...).
typedef struct DrColor {
    const char* value;
} DrColor;

// Paragraph properties (w:pPr). Never null where a record points to one; the optional parts
// (spacing, indent, numbering) are null when the file does not give them.
typedef struct DrParagraphProperties {
    int outlineLevel;
    int outlineLevelSet;
    DrSpacing* spacing;
    const char* styleId;
    DrIndent* indent;
    DrNumberingRef* numbering;
} DrParagraphProperties;

// Run properties (w:rPr). size is in half-points, 0 when not given; color null when not given.
typedef struct DrRunProperties {
    int size;
    DrColor* color;
    const char* styleId;
} DrRunProperties;

// w:docDefaults pieces: each holds a properties record that is never null.
typedef struct DrRunDefault {
    DrRunProperties* properties;
} DrRunDefault;

typedef struct DrParagraphDefault {
    DrParagraphProperties* properties;
} DrParagraphDefault;

typedef struct DrDocDefaults {
    DrRunDefault* run;
    DrParagraphDefault* paragraph;
} DrDocDefaults;

// One style. paragraph and run are never null; basedOn is null at the root of a chain
// (a chain that would loop is cut where it closes).
typedef struct DrStyle {
    const char* id;
    const char* basedOn;
    DrParagraphProperties* paragraph;
    DrRunProperties* run;
} DrStyle;

// The styles of a document; defaults is never null. lookup belongs to the reader.
typedef struct DrStyles {
    DrDocDefaults* defaults;
    void* lookup;
} DrStyles;

// One level of a numbering definition (w:lvl). paragraph is never null.
typedef struct DrNumberingLevel {
    int level;
    int start;
    const char* format;
    const char* text;
    DrParagraphProperties* paragraph;
} DrNumberingLevel;

// A numbering instance (w:num) resolved to its definition. level is its first level, levels
// all nine (a level the file does not define is null).
typedef struct DrNumberingEntry {
    int numId;
    DrNumberingLevel* level;
    DrNumberingLevel* levels[9];
} DrNumberingEntry;

// The numbering table of a document (never null; empty without a numbering part).
typedef struct DrNumbering {
    void* lookup;
} DrNumbering;

// Extent of a picture in EMU (914400 a inch).
typedef struct DrExtent {
    float height;
    float width;
} DrExtent;

// A picture in a run: the relationship id of its image part; extent null when not given.
typedef struct DrPicture {
    const char* referenceId;
    DrExtent* extent;
} DrPicture;

// A piece of a paragraph: line break or tab before, then text (UTF-8, may be null), then
// a picture (may be null). properties is never null. next links the runs of a hyperlink.
struct DrRun {
    DrRunProperties* properties;
    const char* text;
    int breakBefore;
    int tabBefore;
    DrPicture* picture;
    DrRun* next;
};

// A hyperlink: reference is its relationship id (null for a link to an anchor only).
typedef struct DrHyperlink {
    const char* reference;
    DrRun* runs;
    const char* anchor;
} DrHyperlink;

typedef struct DrItem {
    int kind;
    union {
        DrRun* run;
        DrHyperlink* hyperlink;
    } data;
    struct DrItem* next;
} DrItem;

// A paragraph; properties never null. next links the paragraphs of a table cell.
struct DrParagraph {
    DrParagraphProperties* properties;
    DrItem* items;
    DrParagraph* next;
};

typedef struct DrGridColumn {
    int width;
    struct DrGridColumn* next;
} DrGridColumn;

typedef struct DrCell {
    DrParagraph* paragraphs;
    struct DrCell* next;
} DrCell;

typedef struct DrRow {
    DrCell* cells;
    int cellCount;
    struct DrRow* next;
} DrRow;

typedef struct DrTable {
    DrGridColumn* columns;
    DrRow* rows;
} DrTable;

typedef struct DrBlock {
    int kind;
    union {
        DrParagraph* paragraph;
        DrTable* table;
    } body;
} DrBlock;

// One document of a run. pictureFolder is the folder prefix of its picture names inside the
// package ("word/" for word/document.xml). owner belongs to the reader.
typedef struct DrDocument {
    void* owner;
    const char* pictureFolder;
} DrDocument;

// First argument of the section callback.
typedef struct DrSection {
    DrDocument* doc;
} DrSection;

// First argument of the block callback. previous is the block before (also across the
// documents of one run, as a copy: an earlier document's records are freed once it has been
// laid out); null for the first block of the run.
typedef struct DrBlockHolder {
    DrDocument* doc;
    DrNumbering* numbering;
    DrBlock* block;
    DrBlock* previous;
} DrBlockHolder;

// A relationship of the main part: target is a URI, or a part name relative to
// pictureFolder; external is 1 for TargetMode="External".
typedef struct DrRelationship {
    const char* target;
    const char* type;
    int external;
} DrRelationship;

// progress(data, document index, done, total, flag): total > 0. Flag DR_PROGRESS_ASK only
// asks whether to go on (it comes before each document is read), DR_PROGRESS_DONE reports
// done of total of the document laid out, DR_PROGRESS_FAILED tells that the document could
// not be read, with its DocreaderResult as done: it is left out and the run goes on with
// the next. Answering -2 stops the run.
enum { DR_PROGRESS_ASK = 0, DR_PROGRESS_DONE = 1, DR_PROGRESS_FAILED = 2 };
typedef int (*DrProgressFn)(void* data, int index, int done, int total, int flag);
typedef int (*DrSectionFn)(DrSection* section, void* context);
typedef int (*DrBlockFn)(DrBlockHolder* holder, void* context);
// Called after each document; a non-zero answer stops the run.
typedef int (*DrDocumentEndFn)(void);

struct DocreaderService {
    void* state;
    int (*addDocument)(DocreaderService* self, const char* path);
    // Lays out every document added, in order. A document that cannot be read is left out
    // (the progress function hears of it); 0 when at least one was laid out, else the first
    // document's failure, DR_ERROR_STOPPED or DR_ERROR_CALLBACK when the run was ended.
    int (*run)(DocreaderService* self, const char* workFolder, DrSectionFn sectionCb, DrBlockFn blockCb,
               DrDocumentEndFn thirdCb, void* context, DrProgressFn progress1, void* progress2);
    // Extracts a picture part (a name such as "word/media/image1.png") of the document being
    // run into the work sub-folder (docreader-XXXXXX, locked while the run uses it); answers
    // its path for free(), or null. Only PNG and JPEG pictures, by name and by their first
    // bytes, and at most DrLimits::maxExtractedBytes a document; a document's files are
    // removed once it has been laid out. A picture that cannot be written ends the run with
    // DR_ERROR_PICTURE_WRITE.
    char* (*picturePath)(DocreaderService* self, const char* name);
    DrRelationship* (*lookUp)(DrDocument* doc, const char* id);
    DrStyles* (*styles)(DrDocument* doc, int unused);
    DrNumbering* (*numbering)(DrDocument* doc, int unused);
    // Never null: an id the document does not define gets an empty style.
    DrStyle* (*style)(DrStyles* styles, const char* id);
    // Null when the table has no such numbering instance.
    DrNumberingEntry* (*numberingEntry)(DrNumbering* table, int numId);
};

DOCREADER_API DocreaderService* CreateWord2Service(void);
DOCREADER_API void FreeWord2Service(DocreaderService* service);
// The limits of every run started from now on, in the whole process; tests lower them to
// reach them with small files. Null restores the defaults.
DOCREADER_API DrLimits GetWord2Limits(void);
DOCREADER_API void SetWord2Limits(const DrLimits* limits);

#ifdef __cplusplus
}
#endif
