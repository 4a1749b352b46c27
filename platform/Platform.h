// The few operating-system services convertdesk uses, behind one interface; this is the
// Linux implementation (documents folder, shell open, own executable, folders, processes).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

namespace platform {

// The user's documents folder: the XDG documents folder when it exists, else the home folder.
wxString GetDocumentsFolder();

// Opens a folder or an address with the desktop's default handler (xdg-open); does not wait.
// Answers false when the handler could not be started.
bool OpenInShell(const wxString& target);

// Full path of the running program.
std::string GetExecutablePath();

// Creates one folder level; answers true when it was made. An existing folder answers false
// and nothing is reported anywhere.
bool MakeFolder(const std::string& path);

// Runs a program hidden (no shell, standard input from /dev/null) and waits for it. The
// program is ended (SIGTERM) when the calling thread or the whole program dies first.
// Answers the program's exit status, or -1 when it could not be started or did not exit normally.
int RunHiddenAndWait(const std::vector<std::string>& argv);

// What RunHiddenAndWait answers when `cancel` ended the program before it finished.
constexpr int kRunCancelled = -2;
// As above, asking `cancel` every few milliseconds while the program runs: once it answers
// true the program is asked to end (SIGTERM) and killed if it has not ended a second later;
// the call returns only when the program is gone.
int RunHiddenAndWait(const std::vector<std::string>& argv, const std::function<bool()>& cancel);

}  // namespace platform
