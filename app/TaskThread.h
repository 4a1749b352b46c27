// A detached worker thread carrying a user pointer and three callbacks: the body, a start
// hook run at once on the creating thread, and a finish hook run when the thread ends.
#pragma once

#include <wx/thread.h>

class TaskThread : public wxThread {
public:
    using Body = int (*)(void*);
    using Hook = void (*)(void*);

    TaskThread(void* user, Body body, Hook startHook, Hook finishHook);
    ~TaskThread() override;

    // Creates and runs the system thread. When that fails the object deletes itself at
    // once, so the finish hook still runs (on the calling thread) and nobody waits forever.
    // Either way the caller must not touch the object afterwards.
    wxThreadError Start();

protected:
    ExitCode Entry() override;

private:
    void* m_user = nullptr;
    Body m_body = nullptr;
    Hook m_startHook = nullptr;
    Hook m_finishHook = nullptr;
};
