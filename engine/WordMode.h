// The Word mode's driver: the .docx files of one run to PDF through docmill, one PDF per
// file or all of them merged into one.
#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>

#include "FileRowInfo.h"

struct DocmillService;

class WordMode {
public:
    virtual ~WordMode() = default;

    // The mode's start function, on the conversion worker: merged when the run merges.
    static void Start(const wxArrayInt& rows);
    static FileRowInfo MakeRow(const wxString& path, int64_t size);
    // One PDF per run row, each in its row's own output folder; the user is asked before
    // an existing PDF of the same name is replaced.
    static void ConvertEach(const wxArrayInt& rows);
    // One PDF for all run rows that can be read, in the first run row's output folder; a
    // document that cannot be read fails its own row.
    static void ConvertMerged(const wxArrayInt& rows);
    // docmill's progress function (handed on to the Word reading service); `context` is
    // the driver's ProgressContext, `index` the document's position among those added.
    // A document's row starts when it is taken up and fails when it cannot be read
    // (DR_PROGRESS_FAILED, `done` its code). -2 asks the service to stop.
    static int OnProgress(void* context, int index, int done, int total, int flag);

    // The docmill entry points the driver uses. Null restores docmill's own; tests hand in
    // a recording service. Only while no run is active.
    using CreateServiceFn = DocmillService* (*)();
    using FreeServiceFn = void (*)(DocmillService*);
    static void SetServiceFunctions(CreateServiceFn create, FreeServiceFn free);
};
