// The update check. The request and its reply are not wired yet: the worker ends at once.
#include "UpdateCheck.h"

#include "TaskGroup.h"
#include "TaskThread.h"

namespace {

void WorkerStarted(void*)
{
    UpdateCheck::Workers().Started();
}

void WorkerEnded(void*)
{
    UpdateCheck::Workers().Ended();
}

}  // namespace

int UpdateCheck::Run(void*)
{
    return 0;
}

bool UpdateCheck::Start(void* name)
{
    return (new TaskThread(name, &UpdateCheck::Run, &WorkerStarted, &WorkerEnded))->Start() == wxTHREAD_NO_ERROR;
}

TaskGroup& UpdateCheck::Workers()
{
    static TaskGroup workers;
    return workers;
}
