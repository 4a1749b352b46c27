// Detached worker thread with start and finish hooks.
#include "TaskThread.h"

TaskThread::TaskThread(void* user, Body body, Hook startHook, Hook finishHook)
    : wxThread(wxTHREAD_DETACHED), m_user(user), m_body(body), m_startHook(startHook), m_finishHook(finishHook)
{
    if (m_startHook)
        m_startHook(m_user);
}

TaskThread::~TaskThread()
{
    if (m_finishHook)
        m_finishHook(m_user);
}

wxThreadError TaskThread::Start()
{
    wxThreadError error = Create(0);
    if (error == wxTHREAD_NO_ERROR)
        error = Run();
    if (error != wxTHREAD_NO_ERROR) {
        // The thread never ran, so the library will not delete it: do it here, which runs
        // the finish hook and undoes whatever the start hook announced.
        delete this;
    }
    return error;
}

wxThread::ExitCode TaskThread::Entry()
{
    if (m_body)
        m_body(m_user);
    return 0;
}
