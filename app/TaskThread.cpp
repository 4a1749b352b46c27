// Detached worker thread with start, finish and end hooks.
#include "TaskThread.h"

#include <memory>

#include <pthread.h>

// Why the end hook waits for the thread's exit: a detached wxThread runs its destructor
// (the finish hook) inside wxThread::Exit, and after it wxWidgets still has work on that
// thread: the rest of the destructor (its lock and its list of threads), the count of
// threads being deleted with its mutex and condition, its thread key, and, once
// pthread_exit runs the thread-specific destructors, its per-thread data. wxWidgets'
// teardown destroys those mutexes and keys, so a program that counts the worker as gone at
// the finish hook can tear them down under the thread. Nothing joins a detached thread;
// instead the thread tells its end from its own thread-specific destructor, after all of
// that.

namespace {

struct EndNotice {
    void* user;
    TaskThread::Hook hook;
    bool deferred;
};

void OnThreadExit(void* value);

// Created once, never deleted: a thread still on its way out must find it.
pthread_key_t* EndKey()
{
    static pthread_key_t key;
    static const bool created = pthread_key_create(&key, &OnThreadExit) == 0;
    return created ? &key : nullptr;
}

// The thread-specific destructors run in rounds, in no set order within a round; a value
// set again during a round is destroyed in the next one, after every destructor of this
// round, wxWidgets' own among them.
void OnThreadExit(void* value)
{
    std::unique_ptr<EndNotice> notice(static_cast<EndNotice*>(value));
    if (!notice->deferred) {
        notice->deferred = true;
        if (pthread_setspecific(*EndKey(), notice.get()) == 0) {
            notice.release();
            return;
        }
    }
    notice->hook(notice->user);
}

// Answers whether the calling thread will run `hook` at its exit.
bool RunAtThreadExit(void* user, TaskThread::Hook hook)
{
    pthread_key_t* key = EndKey();
    if (!key)
        return false;
    auto notice = std::make_unique<EndNotice>(EndNotice{user, hook, false});
    if (pthread_setspecific(*key, notice.get()) != 0)
        return false;
    notice.release();
    return true;
}

}  // namespace

TaskThread::TaskThread(void* user, Body body, Hook startHook, Hook finishHook, Hook endHook)
    : wxThread(wxTHREAD_DETACHED),
      m_user(user),
      m_body(body),
      m_startHook(startHook),
      m_finishHook(finishHook),
      m_endHook(endHook)
{
    if (m_startHook)
        m_startHook(m_user);
}

TaskThread::~TaskThread()
{
    if (m_finishHook)
        m_finishHook(m_user);
    // A thread that never ran Entry, or could not arrange its end, ends here.
    if (m_endHook && !m_endAtExit)
        m_endHook(m_user);
}

wxThreadError TaskThread::Start()
{
    wxThreadError error = Create(0);
    if (error == wxTHREAD_NO_ERROR)
        error = Run();
    if (error != wxTHREAD_NO_ERROR) {
        // The thread never ran, so the library will not delete it: do it here, which runs
        // the finish and end hooks and undoes whatever the start hook announced.
        delete this;
    }
    return error;
}

wxThread::ExitCode TaskThread::Entry()
{
    // Arranged first, so the end is told however the thread leaves.
    if (m_endHook)
        m_endAtExit = RunAtThreadExit(m_user, m_endHook);
    if (m_body)
        m_body(m_user);
    return 0;
}
