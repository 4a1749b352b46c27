// basekit: small C string helpers shared by the converter libraries.
#include "BaseKit.h"

#include <cstdlib>
#include <cstring>

char* VKConcatStr(const char* a, const char* b)
{
    size_t lengthA = a ? std::strlen(a) : 0;
    size_t lengthB = b ? std::strlen(b) : 0;
    char* joined = static_cast<char*>(std::malloc(lengthA + lengthB + 1));
    if (!joined)
        return nullptr;
    if (lengthA)
        std::memcpy(joined, a, lengthA);
    if (lengthB)
        std::memcpy(joined + lengthA, b, lengthB);
    joined[lengthA + lengthB] = '\0';
    return joined;
}

void VKToUpper(char* s)
{
    if (!s)
        return;
    // Only ASCII: toupper() under a Latin-1 locale would rewrite bytes of UTF-8 sequences.
    for (; *s; ++s) {
        if (*s >= 'a' && *s <= 'z')
            *s = static_cast<char>(*s - 'a' + 'A');
    }
}
