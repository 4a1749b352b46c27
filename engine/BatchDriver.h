// The generic per-file conversion loop that drivers run with their own convert-one-file
// function, on the conversion worker.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/dynarray.h>
#include <wx/string.h>

class RunView;

class BatchDriver {
public:
    virtual ~BatchDriver() = default;

    // Converts one file to `outPath`; the input is the view's current row. The two texts
    // are always empty: the shape the drivers' convert functions share. 0 is success, any
    // other value the failure code for the log.
    using ConvertOne = std::function<int(const wxArrayInt& rows, const wxString& emptyText1,
                                         const wxString& outPath, const wxString& emptyText2)>;
    // True skips the row without a trace.
    using SkipTest = std::function<bool()>;
    // Called with the row's input path just before convertOne.
    using BeforeHook = std::function<void(const wxString& inputPath)>;
    // Called right after convertOne.
    using AfterHook = std::function<void()>;

    // What to do with a row once its start is made.
    enum class RowStart { Convert, Skip, End };

    // What becomes of an output that exists already.
    enum class Existing { Ask, Overwrite };

    // The start every per-file driver makes on a row: makes it current, logs "Converting",
    // ends on a stop request (the row shows "Stop") or a closing program, fails a row whose
    // output name cannot be used, and asks before an existing output is replaced (Skip
    // when refused). Fills the row's output name, input path and output path. A row it
    // marks is started first; a row to convert is left for the caller to start.
    static RowStart StartRow(RunView& view, int row, wxString& name, wxString& input, wxString& output,
                             Existing existing = Existing::Ask);

    // The UTF-8 forms of a row's input and output paths. False when either cannot be
    // carried (it would name another file): the row has failed with inputCode or outputCode.
    static bool NarrowRowPaths(const wxString& input, const wxString& output, std::string& narrowInput,
                               std::string& narrowOutput, int inputCode, int outputCode);

    // The head of a merged run: the run's log head with the first run row's output folder
    // (list row 0 may not be in the run at all), and that row current, so that a failure
    // before any input is taken up belongs to it. Null when there is no run to make.
    static std::shared_ptr<RunView> StartMergedRun(const wxArrayInt& rows, wxString& folder);

    // The one output of a merged run: folder + "/" + merged name + the output extension, in
    // UTF-8. False when the run ends without it: an empty name, a refused replacement, a
    // closing program; a name that would leave the folder, or a path UTF-8 cannot carry
    // (`unwritableCode`), also fails the current row.
    static bool MergedOutput(const wxString& folder, const wxString& mergedName, int unwritableCode,
                             std::string& narrowOutput);

    // One output per run row, read through the current run view: logs the run head, then
    // per row "Converting", asks before replacing, converts, and logs "Fail" (row shows
    // "Failed") or "Finished" (with reportDone, the row shows 100 %). A stop request ends
    // the loop with the row concerned showing "Stop"; a closing program ends it silently.
    static void RunPerFile(const wxArrayInt& rows, const ConvertOne& convertOne,
                           const SkipTest& skipTest = nullptr, const BeforeHook& beforeHook = nullptr,
                           const AfterHook& afterHook = nullptr, bool reportDone = false);
};
