// The last look at a libharu document before it is written.
#include "ReaderReady.h"

#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>

namespace pdfsafe {

namespace {

void UnfilterEmptyContents(HPDF_Doc doc)
{
    HPDF_List pages = doc->page_list;
    for (HPDF_UINT i = 0; pages && i < pages->count; ++i) {
        auto page = static_cast<HPDF_Page>(HPDF_List_ItemAt(pages, i));
        auto attr = page ? static_cast<HPDF_PageAttr>(page->attr) : nullptr;
        HPDF_Dict contents = attr ? attr->contents : nullptr;
        // Only the page's own content: a font's stream is filled while it is written.
        if (contents && contents->stream && HPDF_Stream_Size(contents->stream) == 0)
            contents->filter = HPDF_STREAM_FILTER_NONE;
    }
}

}  // namespace

void PrepareForReaders(HPDF_Doc doc)
{
    if (!doc)
        return;
    UnfilterEmptyContents(doc);
}

}  // namespace pdfsafe
