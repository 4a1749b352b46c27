// The install's font folder, found from the running program's path.
#include "FontFolder.h"

#include <filesystem>
#include <system_error>

namespace pdftext {

std::string InstallFontFolder()
{
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::string();
    return (program.parent_path().parent_path() / "font").string();
}

}  // namespace pdftext
