// The MOBI/PRC driver: runs ebookrender for each book and reads its exit status and output.
#include "MobiMode.h"

#include <filesystem>
#include <optional>

#include "AppUtil.h"
#include "BatchDriver.h"
#include "ConvertRun.h"
#include "NarrowText.h"
#include "Platform.h"
#include "ProductInfo.h"
#include "RunRow.h"

namespace {

wxString g_programPath;  // set by tests only, while no run is active

// Runs the converter over one book; 0 when it ended well, else the fail code.
int RunConverter(const std::vector<wxString>& arguments)
{
    std::vector<std::string> argv;
    for (const wxString& argument : arguments) {
        std::string narrow;
        if (!ToNarrowPath(argument, narrow))
            return MobiMode::kBadPath;
        argv.push_back(narrow);
    }
    // A closing program must not wait for a long book: the converter is ended, and it
    // removes its temporary PDF itself, so no partial output stays behind.
    const int status = platform::RunHiddenAndWait(argv, [] { return ClosingFlag.load(); });
    if (status == platform::kRunCancelled)
        return status;
    return status == -1 ? MobiMode::kNotStarted : status;
}

// When the file was last written, if it exists: a PDF that was there before the converter
// ran is only its output once it has been written anew.
std::optional<std::filesystem::file_time_type> WrittenAt(const std::string& path)
{
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    return time;
}

bool IsNewOutput(const std::string& path, const std::optional<std::filesystem::file_time_type>& before)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0 || ec)
        return false;
    return !before || WrittenAt(path) != before;
}

}  // namespace

void MobiMode::SetProgramPath(const wxString& path)
{
    g_programPath = path;
}

wxString MobiMode::GetProgramPath()
{
    return g_programPath.empty() ? AppUtil::GetAppDir() + "/ebookrender" : g_programPath;
}

std::vector<wxString> MobiMode::MakeArguments(const wxString& input, const wxString& output)
{
    return {GetProgramPath(), input, output, ProductInfo::GetUserDataDir() + "/"};
}

wxString MobiMode::MakeCommandLine(const std::vector<wxString>& arguments)
{
    wxString line;
    for (const wxString& argument : arguments) {
        if (!line.empty())
            line += " ";
        line += "\"" + argument + "\"";
    }
    return line;
}

FileRowInfo MobiMode::MakeRow(const wxString& path, int64_t size)
{
    return MakeFileRow(path, size);
}

void MobiMode::Start(const wxArrayInt& rows)
{
    // Each row's own folder: with the source-folder choice, books from two folders that
    // share a name must not overwrite each other's PDF. A stop is seen between books: the
    // running converter is waited for, its row finished, and the next row shows "Stop".
    BatchDriver::RunPerFile(
        rows,
        [](RunRow& row, const wxString& input, const wxString& output) {
            std::string narrowOutput;
            if (const int code = BatchDriver::NarrowPath(output, narrowOutput, kBadPath))
                return code;
            row.Start().Progress(1, 2);
            // A closing program starts no further converter (the answer is not looked at then).
            if (ClosingFlag)
                return MobiMode::kNotStarted;
            const auto before = WrittenAt(narrowOutput);
            const int result = RunConverter(MakeArguments(input, output));
            if (ClosingFlag || result != 0)
                return result;
            // Success is a new PDF with something in it, whatever the converter answered.
            if (!IsNewOutput(narrowOutput, before))
                return kNoOutput;
            row.Start().Progress(2, 2);
            return 0;
        },
        nullptr, nullptr, nullptr, false, BatchDriver::StopShows::OnNextRow);
}
