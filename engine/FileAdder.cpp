// The open-file dialog's choice, the folder listing and the folder scan worker.
#include "FileAdder.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/event.h>

#include "AppEvents.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "DomainProduct.h"
#include "FileUtil.h"
#include "PromptService.h"
#include "TaskGroup.h"
#include "TaskThread.h"

namespace {

// The files one look-up thread takes at a time, and the most threads that look up the
// files of one scan.
constexpr size_t kLookUpChunk = 64;
constexpr size_t kLookUpThreads = 8;

// Both are installed and used on the GUI thread only.
FileAdder::FileChooser g_chooser;
FileAdder::ListFinder g_listFinder;

bool IsDigit(const wxUniChar& c)
{
    return c >= '0' && c <= '9';
}

void ScanStarted(void*)
{
    FileAdder::ScanWorkers().Started();
}

void ScanEnded(void*)
{
    FileAdder::ScanWorkers().Ended();
}

}  // namespace

void FileAdder::InstallFileChooser(FileChooser chooser)
{
    g_chooser = std::move(chooser);
}

void FileAdder::InstallListFinder(ListFinder finder)
{
    g_listFinder = std::move(finder);
}

wxArrayString FileAdder::AddFilesDialog(const wxString& folder)
{
    if (!g_chooser)
        return wxArrayString();
    return AcceptChosenFiles(g_chooser(folder, MakeDialogFilter(DomainProduct::GetFileFilter())));
}

wxArrayString FileAdder::AcceptChosenFiles(const wxArrayString& paths)
{
    // Hundreds of refused files make one box, not hundreds.
    NoticeBatch notices;
    wxArrayString accepted;
    for (const wxString& path : paths) {
        // Without a "." the whole path stands as the extension, and no mode accepts it.
        const wxString ext = path.AfterLast('.').Lower();
        if (FileUtil::IsWholePath(path) && DomainProduct::IsSupportedExt(ext))
            accepted.Add(path);
        else
            TellFileNotice(" Fail to open file  \n ", path);
    }
    return accepted;
}

wxString FileAdder::MakeDialogFilter(const wxString& filter)
{
    const wxArrayString parts = wxSplit(filter, '|', '\0');
    wxString result;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += "|";
        // Descriptions and patterns alternate; descriptions stay as they are.
        if (i % 2 == 0) {
            result += parts[i];
            continue;
        }
        wxArrayString patterns;
        for (const wxString& pattern : wxSplit(parts[i], ';', '\0')) {
            if (pattern.empty())
                continue;
            const wxString other = pattern == pattern.Lower() ? pattern.Upper() : pattern.Lower();
            for (const wxString& each : {pattern, other}) {
                if (patterns.Index(each, true) == wxNOT_FOUND)
                    patterns.Add(each);
            }
        }
        result += wxJoin(patterns, ';', '\0');
    }
    return result;
}

int FileAdder::CollectFiles(const wxArrayString& masks, const wxString& folder, wxArrayString& list,
                            const std::function<bool()>& stopped)
{
    if (!FileUtil::IsWholePath(folder))
        return 0;
    std::vector<wxArrayString> names;
    if (!FileUtil::ListFileNames(folder, masks, names, stopped))
        return 0;
    int count = 0;
    size_t total = 0;
    for (const wxArrayString& found : names)
        total += found.size();
    list.reserve(list.size() + total);
    const wxString prefix = folder + "/";
    std::vector<const wxString*> order;
    for (wxArrayString& found : names) {
        // The file system's own order is no order at all to the user. The names stay
        // where they are while their order is found: a wxString moves only by copying.
        order.clear();
        for (const wxString& name : found)
            order.push_back(&name);
        std::sort(order.begin(), order.end(), [](const wxString* a, const wxString* b) { return NameBefore(*a, *b); });
        // Each path is made once and handed to the list without another copy.
        for (const wxString* name : order) {
            wxString path;
            path.reserve(prefix.length() + name->length());
            path.append(prefix).append(*name);
            list.Add(wxString());
            list.Last().swap(path);
        }
        count += static_cast<int>(found.size());
    }
    return count;
}

std::vector<AddedFile> FileAdder::LookUpFiles(const ConvertModeInfo& mode, const wxArrayString& paths,
                                              const std::function<bool()>& stopped)
{
    std::vector<AddedFile> files(paths.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> ended{false};
    // Each thread takes the next few files until none is left. Every file has its place
    // in the result already, so the order is the paths' whichever thread looks it up.
    const auto lookUp = [&] {
        for (;;) {
            const size_t first = next.fetch_add(kLookUpChunk);
            if (first >= paths.size())
                return;
            const size_t last = std::min(paths.size(), first + kLookUpChunk);
            for (size_t i = first; i < last; ++i) {
                if (ended || (stopped && stopped())) {
                    ended = true;
                    return;
                }
                files[i] = ConvertMode::MakeRow(&mode, paths[i]);
            }
        }
    };
    // A look-up mostly waits for the file system (a network mount for milliseconds): a few
    // threads wait together. A folder of a few files is looked up here alone.
    const size_t chunks = (paths.size() + kLookUpChunk - 1) / kLookUpChunk;
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < std::min(chunks, kLookUpThreads); ++i) {
        try {
            helpers.emplace_back(lookUp);
        } catch (const std::system_error&) {
            break;  // the threads there are do it all
        }
    }
    lookUp();
    for (std::thread& helper : helpers)
        helper.join();
    if (ended)
        files.clear();
    return files;
}

bool FileAdder::NameBefore(const wxString& a, const wxString& b)
{
    const wxString::const_iterator aEnd = a.end(), bEnd = b.end();
    wxString::const_iterator i = a.begin(), j = b.begin();
    // The first difference of case or of leading zeros, for names that are otherwise equal.
    int tie = 0;
    while (i != aEnd && j != bEnd) {
        if (IsDigit(*i) && IsDigit(*j)) {
            // Leading zeros do not count; then the longer number is the greater, and
            // numbers of one length compare digit by digit.
            wxString::const_iterator aFirst = i, bFirst = j;
            while (i != aEnd && *i == '0')
                ++i;
            while (j != bEnd && *j == '0')
                ++j;
            const int aZeros = static_cast<int>(i - aFirst), bZeros = static_cast<int>(j - bFirst);
            wxString::const_iterator aDigits = i, bDigits = j;
            while (i != aEnd && IsDigit(*i))
                ++i;
            while (j != bEnd && IsDigit(*j))
                ++j;
            if (i - aDigits != j - bDigits)
                return i - aDigits < j - bDigits;
            for (; aDigits != i; ++aDigits, ++bDigits)
                if (*aDigits != *bDigits)
                    return *aDigits < *bDigits;
            if (tie == 0 && aZeros != bZeros)
                tie = aZeros < bZeros ? -1 : 1;
            continue;
        }
        const wxUniChar x = *i, y = *j;
        const wxUniChar lowerX = wxTolower(x), lowerY = wxTolower(y);
        if (lowerX != lowerY)
            return lowerX < lowerY;
        if (tie == 0 && x != y)
            tie = x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i != aEnd || j != bEnd)
        return i == aEnd;
    return tie < 0;
}

TaskGroup& FileAdder::ScanWorkers()
{
    static TaskGroup workers;
    return workers;
}

bool FileAdder::StartFolderScan(const wxString& folder)
{
    auto* copy = new wxString(folder);
    if (StartScan(copy, &FileAdder::AddFolder))
        return true;
    delete copy;
    return false;
}

bool FileAdder::StartScan(void* user, int (*body)(void*))
{
    return (new TaskThread(user, body, &ScanStarted, nullptr, &ScanEnded))->Start() == wxTHREAD_NO_ERROR;
}

bool FileAdder::IsScanStopped()
{
    return ScanWorkers().IsStopRequested();
}

bool FileAdder::MayDeliverScan(int modeId)
{
    // Files of another mode's kind would be converted by the wrong driver.
    return !ClosingFlag && !IsScanStopped() && ConvertMode::GetModeId() == modeId;
}

int FileAdder::AddFolder(void* folder)
{
    std::unique_ptr<wxString> owned(static_cast<wxString*>(folder));
    if (!owned || IsScanStopped())
        return 0;
    const wxString path = *owned;
    owned.reset();

    // One record for the whole scan: masks and message of the same mode.
    const ConvertModeInfo* mode = ConvertMode::Current();
    if (!mode || !mode->getMasks)
        return 0;
    wxArrayString list;
    const int found = CollectFiles(mode->getMasks(), path, list, &IsScanStopped);
    // The sizes too are the worker's to find out: on a slow mount every look-up counts.
    auto files = std::make_shared<std::vector<AddedFile>>(LookUpFiles(*mode, list, &IsScanStopped));
    list.clear();
    // A program that is ending gets neither the files nor the message.
    if (IsScanStopped())
        return 0;
    if (found > 0) {
        // The list belongs to the GUI thread; the mode is checked there, where it changes.
        // The files go over once, not copied.
        const int modeId = mode->modeId;
        ScanWorkers().HandOverUnlessStopped([modeId, &files] {
            if (wxTheApp)
                wxTheApp->CallAfter([modeId, files] { DeliverScanResult(modeId, std::move(*files)); });
        });
        return 0;
    }
    PromptRequest request;
    request.message = "No " + (mode->getFilter ? mode->getFilter() : wxString()).BeforeFirst('|') + " Added !";
    request.style = wxOK | wxICON_INFORMATION;
    ScanWorkers().HandOverUnlessStopped([&request] { PromptService::Get().Tell(request); });
    return 0;
}

bool FileAdder::DeliverScanResult(int modeId, std::vector<AddedFile> files)
{
    if (!MayDeliverScan(modeId) || files.empty())
        return false;
    wxEvtHandler* fileList = g_listFinder ? g_listFinder() : nullptr;
    if (!fileList)
        return false;
    // Handled at once: a mode switch cannot slip in between the check and the adding.
    AddFilesEvent event(EVT_ADD_FILES, ID_FILE_LIST);
    event.SetFiles(std::move(files));
    event.SetEventObject(fileList);
    fileList->SafelyProcessEvent(event);
    return true;
}
