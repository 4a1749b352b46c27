// basekit: small C string helpers shared by the converter libraries.
#pragma once

#define BASEKIT_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// A new string a + b (a null side counts as empty); the caller frees it with free().
// Answers null only when memory runs out.
BASEKIT_API char* VKConcatStr(const char* a, const char* b);

// Upper-cases the ASCII letters of s in place; other bytes (UTF-8 sequences) stay as they are.
BASEKIT_API void VKToUpper(char* s);

#ifdef __cplusplus
}
#endif
