// ebookrender's exit codes. The MOBI/PRC mode writes a failed book's code into the daily
// log, where the user reads it: a code keeps its meaning from one version to the next.
#pragma once

namespace ebookrender {

enum ExitCode {
    kExitOk = 0,           // the PDF is at OUTPUT
    kExitUsage = 2,        // not three non-empty arguments
    kExitUnreadable = 3,   // INPUT cannot be read: missing, not a regular file, no permission
    kExitNotBook = 4,      // INPUT is not a MOBI or PalmDOC book
    kExitEncrypted = 5,    // the book is encrypted
    kExitCorrupt = 6,      // the book is damaged, or too large for the memory
    kExitFont = 7,         // the install's fonts are missing or unusable
    kExitWrite = 8,        // the PDF cannot be written at OUTPUT: no such folder, disk full
    kExitWorkFolder = 9,   // no work sub-folder can be made in WORKFOLDER
    kExitTooLong = 10,     // the book needs more pages than a book of its size can hold
    kExitSignalBase = 128  // ended by SIGTERM, SIGINT or SIGHUP (also when the program that
                           // started it ends): 128 + the signal's number
};

// The codes as the usage text lists them, in order.
struct ExitCodeText {
    ExitCode code;
    const char* meaning;
};

inline constexpr ExitCodeText kExitCodeTexts[] = {
    {kExitOk, "the PDF is at OUTPUT"},
    {kExitUsage, "wrong arguments"},
    {kExitUnreadable, "INPUT cannot be read"},
    {kExitNotBook, "INPUT is not a MOBI or PalmDOC book"},
    {kExitEncrypted, "the book is encrypted"},
    {kExitCorrupt, "the book is damaged"},
    {kExitFont, "the install's fonts are missing or unusable"},
    {kExitWrite, "the PDF cannot be written at OUTPUT"},
    {kExitWorkFolder, "no work folder can be made in WORKFOLDER"},
    {kExitTooLong, "the book needs more pages than its size allows"},
    {kExitSignalBase, "ended by signal N (SIGTERM, SIGINT or SIGHUP)"},
};

}  // namespace ebookrender
