// Random hex digits from the system.
#include "RandomHex.h"

#include <sys/random.h>

#include <cerrno>
#include <vector>

namespace platform {

std::string RandomHex(size_t digits)
{
    // Two hex digits per byte, rounded up: 5 digits take 3 bytes and the resize below drops the
    // sixth digit.
    std::vector<unsigned char> bytes((digits + 1) / 2);
    size_t filled = 0;
    // getrandom may give fewer bytes than asked; an interruption is retried, while an error or
    // zero bytes gives the empty text.
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::string();
        filled += static_cast<size_t>(got);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    text.resize(digits);
    return text;
}

}  // namespace platform
