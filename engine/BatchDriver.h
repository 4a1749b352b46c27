// The generic per-file conversion loop that drivers run with their own convert-one-file
// function, on the conversion worker.
#pragma once

#include <functional>

#include <wx/dynarray.h>
#include <wx/string.h>

class BatchDriver {
public:
    virtual ~BatchDriver() = default;

    // Converts one file: (run rows, text, output path, text); the texts come empty.
    // 0 is success, any other value the failure code for the log.
    using ConvertOne = std::function<int(const wxArrayInt& rows, const wxString& text1,
                                         const wxString& outPath, const wxString& text2)>;
    // True skips the row without a trace.
    using SkipTest = std::function<bool()>;
    // Called with the row's input path just before convertOne.
    using BeforeHook = std::function<void(const wxString& inputPath)>;
    // Called right after convertOne.
    using AfterHook = std::function<void()>;

    // One output per run row, read through the current run view: logs the run head, then
    // per row "Converting", asks before replacing, converts, and logs "Fail" (row shows
    // "Failed") or "Finished" (with reportDone, the row shows 100 %). A stop request ends
    // the loop with the row concerned showing "Stop"; a closing program ends it silently.
    static void RunPerFile(const wxArrayInt& rows, const ConvertOne& convertOne,
                           const SkipTest& skipTest = nullptr, const BeforeHook& beforeHook = nullptr,
                           const AfterHook& afterHook = nullptr, int reportDone = 0);
};
