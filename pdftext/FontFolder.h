// Where the fonts of the install are: the "font" folder of the install folder, which is the
// parent of the running program's folder.
#pragma once

#include <string>

namespace pdftext {

// Empty when the running program's path cannot be found.
std::string InstallFontFolder();

}  // namespace pdftext
