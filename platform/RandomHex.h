// Random hex digits from the system: owner passwords nobody knows, unique temporary names.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// `digits` random hex digits, or an empty text when the system has no randomness to give.
std::string RandomHex(size_t digits);

}  // namespace platform
