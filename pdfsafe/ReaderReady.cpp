// The last look at a libharu document before it is written.
#include "ReaderReady.h"

#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>

#include <cstring>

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

bool HasKey(HPDF_Dict dict, const char* key)
{
    for (HPDF_UINT i = 0; i < dict->list->count; ++i) {
        auto element = static_cast<HPDF_DictElement>(HPDF_List_ItemAt(dict->list, i));
        if (element && std::strcmp(element->key, key) == 0)
            return true;
    }
    return false;
}

// Soft masks, of our PNG decoding and of libharu's own loader of palette pictures alike.
bool UsesSoftMasks(HPDF_Doc doc)
{
    for (HPDF_Xref xref = doc->xref; xref; xref = xref->prev) {
        for (HPDF_UINT i = 0; i < xref->entries->count; ++i) {
            auto entry = static_cast<HPDF_XrefEntry>(HPDF_List_ItemAt(xref->entries, i));
            auto header = entry ? static_cast<const HPDF_Obj_Header*>(entry->obj) : nullptr;
            if (header && (header->obj_class & HPDF_OCLASS_ANY) == HPDF_OCLASS_DICT &&
                HasKey(static_cast<HPDF_Dict>(entry->obj), "SMask"))
                return true;
        }
    }
    return false;
}

}  // namespace

void PrepareForReaders(HPDF_Doc doc)
{
    if (!doc)
        return;
    UnfilterEmptyContents(doc);
    if (doc->pdf_version < HPDF_VER_14 && UsesSoftMasks(doc))
        doc->pdf_version = HPDF_VER_14;
}

}  // namespace pdfsafe
