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
    static FileRowInfo MakeRow(const wxString& path);
    // One PDF per run row, each in its row's own output folder; an existing PDF of the
    // same name is overwritten without a question.
    static void ConvertEach(const wxArrayInt& rows);
    // One PDF for all run rows, in the first run row's output folder.
    static void ConvertMerged(const wxArrayInt& rows);
    // docmill's progress function (handed on to the Word reading service); `context` is
    // the driver's ProgressContext, `index` the document's position among those added.
    // -2 asks the service to stop.
    static int OnProgress(void* context, int index, int done, int total, int flag);

    // The docmill entry points the driver uses. Null restores docmill's own; tests hand in
    // a recording service. Only while no run is active.
    using CreateServiceFn = DocmillService* (*)();
    using FreeServiceFn = void (*)(DocmillService*);
    static void SetServiceFunctions(CreateServiceFn create, FreeServiceFn free);
};
