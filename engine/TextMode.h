// The text mode's driver: the text files of one run to PDF through textmill, one PDF per
// file or all of them merged into one.
#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>

#include "FileRowInfo.h"

struct TextmillService;

class TextMode {
public:
    virtual ~TextMode() = default;

    // The mode's start function, on the conversion worker: merged when the run merges.
    static void Start(const wxArrayInt& rows);
    static FileRowInfo MakeRow(const wxString& path, int64_t size);
    // One PDF per run row.
    static void ConvertEach(const wxArrayInt& rows);
    // One PDF for all run rows, in the first run row's output folder.
    static void ConvertMerged(const wxArrayInt& rows);
    // textmill's progress function, called after each input with the input's position;
    // `context` is the driver's ProgressContext. The input's row shows 100 %, or fails
    // when textmill could not read it (0 done).
    static int OnProgress(void* context, int done, int total, int index);

    // The textmill entry points the driver uses. Null restores textmill's own; tests hand
    // in a recording service. Only while no run is active.
    using CreateServiceFn = TextmillService* (*)();
    using FreeServiceFn = void (*)(TextmillService*);
    static void SetServiceFunctions(CreateServiceFn create, FreeServiceFn free);
};
