// The rows of a run as a driver works on them: the one way a driver starts a row, shows its
// progress, fails, stops or finishes it, and writes the log line that goes with it.
#pragma once

#include <vector>

#include <wx/dynarray.h>

class RunView;

// One row of a run. Starting it makes it the list's current row and, the first time only,
// sends its row-started event (the row shows "Converting..." in place of its text). Its
// marks are reached through Start() alone, so a row that was never started cannot be
// marked, and every mark addresses this row and no other.
//
// A row's end holds: once it shows "Failed" nothing more is shown or logged for it; once it
// shows "Stop" it keeps that, and a later fail or finish writes only its log line.
class RunRow {
public:
    class Marks;

    RunRow(RunView& view, int row);

    int GetRow() const { return m_row; }
    bool IsStarted() const { return m_started; }
    // The row has shown 100 %.
    bool IsDone() const { return m_done; }
    bool ShowsStop() const { return m_showsStop; }
    // Failed or finished: nothing more is shown for it.
    bool HasEnded() const { return m_end != End::None; }

    // Makes the row current and starts it if it has not started; answers its marks.
    Marks Start();

private:
    enum class End { None, Failed, Finished };

    RunView* m_view;
    int m_row;
    bool m_started = false;
    bool m_done = false;
    bool m_showsStop = false;
    End m_end = End::None;
};

class RunRow::Marks {
public:
    // The row's percentage, done * 100 / total. 0 to go on; -2, with nothing shown, when a
    // stop was requested or the program is closing.
    int Progress(int done, int total);
    // "Fail" with the code in the log; the row shows "Failed".
    void Fail(int code);
    // The row shows "Stop".
    void Stop();
    // "Finished" in the log; with showDone the row shows 100 % unless it does already.
    void Finish(bool showDone = false);

private:
    friend class RunRow;
    explicit Marks(RunRow& row) : m_row(row) {}
    // Marks go to the current row: this one is made current before each.
    void MakeCurrent() const;

    RunRow& m_row;
};

// The rows of one run in run order, each started at most once. Marks refer to their row:
// the rows are made once and never added to.
using RunRows = std::vector<RunRow>;
RunRows MakeRunRows(RunView& view, const wxArrayInt& rows);

// The progress data a driver hands to a converter library and gets back in its progress
// callback.
struct ProgressContext {
    RunView* list;  // the run's view of the file list
    // The converter's inputs by position, each with its row: per file the one row
    // converting, merged every row whose input was added.
    std::vector<RunRow*> inputs;
    int merge;  // 1 when all run rows go into one output

    // The row of the input a converter names by position; null for one it never had.
    RunRow* InputRow(int index) const
    {
        return index >= 0 && index < static_cast<int>(inputs.size()) ? inputs[index] : nullptr;
    }
};
