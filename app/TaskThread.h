// A detached worker thread carrying a user pointer and four callbacks: the body, a start
// hook run at once on the creating thread, a finish hook run on the worker after the body,
// and an end hook run once the worker's thread has left wxWidgets behind.
#pragma once

#include <wx/thread.h>

class TaskThread : public wxThread {
public:
    using Body = int (*)(void*);
    using Hook = void (*)(void*);

    // Order: start hook, body, finish hook, end hook. The end hook is where the program may
    // count the worker as gone: after it nothing of the thread touches wxWidgets or the
    // program, so the program may tear both down. It runs on the worker, in the last steps
    // of its thread's exit, where only plain locks and atomics belong (no wx, no event).
    TaskThread(void* user, Body body, Hook startHook, Hook finishHook, Hook endHook = nullptr);
    ~TaskThread() override;

    // Creates and runs the system thread. When that fails the object deletes itself at
    // once, so the finish and end hooks still run (on the calling thread) and nobody waits
    // forever. Either way the caller must not touch the object afterwards.
    wxThreadError Start();

protected:
    ExitCode Entry() override;

private:
    void* m_user = nullptr;
    Body m_body = nullptr;
    Hook m_startHook = nullptr;
    Hook m_finishHook = nullptr;
    Hook m_endHook = nullptr;
    // The end hook waits for the thread's exit; else the destructor runs it.
    bool m_endAtExit = false;
};
