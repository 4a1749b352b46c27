// What every driver shares: the output-folder check before a run, the question before an
// existing output is replaced, and the run's log lines.
#pragma once

#include <wx/string.h>

// Status words of the run log.
inline constexpr char kLogOutputDir[] = "Output Dir ";
inline constexpr char kLogConverting[] = "Converting";
inline constexpr char kLogFail[] = "Fail";
inline constexpr char kLogFinished[] = "Finished";
inline constexpr char kLogStop[] = "Stop";

class ConvertJob {
public:
    virtual ~ConvertJob() = default;

    // GUI thread, before every run, with the output panel's choice (custom folder or each
    // file's own folder) and the text of its path box. True means the run must not start;
    // the user has been told why.
    static bool CheckOutputDir(bool customDir, const wxString& pathText);

    // Worker. Answers whether the user refused: true when an output exists and the user
    // did not choose Yes, so the output is kept and skipped; false when there is nothing
    // to replace or the user chose Yes. Asked through the prompt service; once the program
    // is closing, nothing is replaced. Callers name the answer `refused`.
    static bool ConfirmReplace(const wxString& outPath);

    // folder + "/" + name + the mode's output extension. False when that is no one file of
    // the folder (FileType::IsOutputFileName): an empty name, one holding a "/", "." or
    // "..", which would write outside the folder or over a hidden file, or one longer than
    // the file system allows. The row fails instead.
    static bool MakeOutputPath(const wxString& folder, const wxString& name, wxString& output);

    // Fail code of a row whose output name cannot be used.
    static constexpr int kBadOutputName = 2;

    // One run log line: status + " [" + text + "] [" + code + "]".
    static void LogStatus(const wxString& status, const wxString& text, int code);

    // The head of every run's log: the separator line, then "Output Dir " with the folder.
    static void LogRunStart(const wxString& outputDir);
};
