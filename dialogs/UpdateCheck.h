// The update check: asks the web server which version is current and reports it.
#pragma once

class UpdateCheck {
public:
    // Body of the update worker; `name` is the worker's name text ("winmain" or "process").
    static int Run(void* name);
};
