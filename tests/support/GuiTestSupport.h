// Helpers for tests that run real windows under a virtual X server.
#pragma once

#include <functional>

namespace testsupport {

// Runs the wx event loop until `done` answers true or `timeoutMs` has passed; answers
// the last value of `done`.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs pending events for about `ms` milliseconds.
void PumpFor(int ms);

}  // namespace testsupport
