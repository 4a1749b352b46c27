// The update check: asks the web server which version is current and reports it.
#pragma once

class TaskGroup;

class UpdateCheck {
public:
    // Body of the update worker; `name` is the worker's name text ("winmain" or "process").
    // Ends early once its workers are asked to stop.
    static int Run(void* name);

    // GUI thread: runs the check on a worker of its own, counted among the update workers
    // that the program's exit stops and waits for. Answers whether it started.
    static bool Start(void* name);
    // The update workers that live.
    static TaskGroup& Workers();
};
