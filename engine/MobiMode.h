// The MOBI/PRC mode's driver: each book of a run goes to the outside converter program
// ebookrender, one hidden process per file, waited for on the conversion worker.
#pragma once

#include <string>
#include <vector>

#include <wx/dynarray.h>
#include <wx/string.h>

#include "FileRowInfo.h"

class MobiMode {
public:
    virtual ~MobiMode() = default;

    // The mode's start function, on the conversion worker. Each row's PDF goes to that
    // row's own output folder, asked about before an existing one is replaced; a converter
    // that fails, cannot start or writes no PDF fails its row. A stop lets the running
    // converter end; closing the program ends it at once.
    static void Start(const wxArrayInt& rows);
    static FileRowInfo MakeRow(const wxString& path, int64_t size);

    // The converter's arguments for one book: program, input, output, work folder + "/".
    static std::vector<wxString> MakeArguments(const wxString& input, const wxString& output);
    // The same four parts as one command line, each in double quotes, separated by blanks.
    static wxString MakeCommandLine(const std::vector<wxString>& arguments);

    // The converter program: <program folder>/ebookrender unless set; tests hand in a
    // stand-in. Empty restores the default. Only while no run is active.
    static void SetProgramPath(const wxString& path);
    static wxString GetProgramPath();

    // Fail codes besides the converter's own exit status.
    static constexpr int kNotStarted = -1;  // the converter could not be started or crashed
    static constexpr int kNoOutput = -3;    // it reported success but wrote no PDF
    static constexpr int kBadPath = -4;     // a path the system cannot carry
};
