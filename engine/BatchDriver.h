// The two conversion loops the drivers share, on the conversion worker: one output per
// input, and every input merged into one output. Each driver brings the step that is its
// own; the loops start, mark and end the rows, and hand each folder they write into to the
// run's output folders (RunOutputFolders) before the first output goes there.
#pragma once

#include <functional>
#include <string>

#include <wx/dynarray.h>
#include <wx/string.h>

#include "RunRow.h"

struct RecordTexts;

class BatchDriver {
public:
    virtual ~BatchDriver() = default;

    // Converts one input file to `outPath`. The row has started; progress goes to it, and
    // a conversion that a stop cut short marks it stopped (the run then ends). 0 is
    // success, any other value the failure code for the log.
    using ConvertOne = std::function<int(RunRow& row, const wxString& inputPath, const wxString& outPath)>;
    // True skips the row without a trace.
    using SkipTest = std::function<bool()>;
    // Called with the row's input path just before convertOne.
    using BeforeHook = std::function<void(const wxString& inputPath)>;
    // Called right after convertOne.
    using AfterHook = std::function<void()>;

    // Hands every row's input to the converter and writes the one output `outPath` (the
    // file system's bytes of its path) with the settings of `texts`. The step starts each
    // row as it takes its input up; a row whose input cannot be used fails then, with its
    // code and log line; a step that a stop cut short marks the rows it took up stopped.
    // Answers 0 when the output holds every input that did not fail, else the output's
    // failure code.
    using ConvertMerged = std::function<int(RunRows& rows, const RecordTexts& texts, const std::string& outPath)>;

    // Where a stop request shows. OnConvertedRow: a row tests it after its "Converting"
    // line, and a file converted while it came shows "Stop" with no "Finished" line.
    // OnNextRow: a row tests it before its "Converting" line, so a file converted while it
    // came is finished and the row after it shows "Stop".
    enum class StopShows { OnConvertedRow, OnNextRow };

    // One output per run row, read through the current run view: logs the run head, then
    // per row "Converting", asks before replacing, converts, and logs "Fail" (row shows
    // "Failed") or "Finished" (with reportDone, the row shows 100 %). A stop request ends
    // the loop with the row concerned showing "Stop"; a closing program ends it silently.
    static void RunPerFile(const wxArrayInt& rows, const ConvertOne& convertOne, const SkipTest& skipTest = nullptr,
                           const BeforeHook& beforeHook = nullptr, const AfterHook& afterHook = nullptr,
                           bool reportDone = false, StopShows stopShows = StopShows::OnConvertedRow);

    // One output for all run rows, in the first run row's output folder (list row 0 may
    // not be in the run at all), named `mergedName`: logs the run head, ends without a
    // trace on an empty name or a refused replacement, and fails every row when the output
    // cannot be made (a name that would leave the folder, a path no file can have:
    // `unwritableCode`, a password that cannot be carried). Then converts, and ends the
    // rows it took up: when the output was written each finishes ("Stop" for those whose
    // input went in after a stop request), else each fails with the output's code (one the
    // step marked stopped keeps "Stop"); when no row was taken up, all of them fail, or
    // after a stop the first row shows "Stop". A closing program ends the run silently.
    static void RunMerged(const wxArrayInt& rows, const wxString& mergedName, int unwritableCode,
                          const ConvertMerged& convert);

    // The file-system bytes of a path (ToNarrowPath). 0, or `code` when no file can have
    // that name.
    static int NarrowPath(const wxString& path, std::string& narrow, int code);
};
