// docreader's service record: documents to read, the run that drives a layout through
// callbacks, picture extraction into a private work sub-folder and the record look-ups.
#include "DocreaderService.h"

#include "Document.h"
#include "Limits.h"

#include "AtomicFile.h"
#include "LockedFolder.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace docreader {
namespace {

struct ServiceState {
    std::vector<std::string> paths;
    // The limits of the current run, taken when it starts.
    DrLimits limits = kDefaultLimits;
    // Set only while run works.
    std::string workFolder;
    // Locked while the run uses it, so a program started meanwhile leaves it alone.
    std::unique_ptr<platform::LockedFolder> workSubFolder;
    // DR_ERROR_PICTURE_WRITE once a picture could not be put on the disk: the run ends
    // after the block that asked for it.
    int pictureFailure = 0;
    Document* current = nullptr;
    // The current document's extracted pictures by part name, and their bytes on disk.
    std::map<std::string, std::string> extracted;
    size_t extractedBytes = 0;
    // Numbers the extracted files of the whole run, so two documents never share a name.
    size_t extractedCount = 0;
};

std::mutex g_limitsMutex;
DrLimits g_limits = kDefaultLimits;

// Removes the current document's extracted pictures; the layout has read them by then.
void RemoveExtracted(ServiceState& state)
{
    for (const auto& entry : state.extracted) {
        std::error_code ec;
        std::filesystem::remove(entry.second, ec);
    }
    state.extracted.clear();
    state.extractedBytes = 0;
}

ServiceState* State(DocreaderService* self)
{
    return self ? static_cast<ServiceState*>(self->state) : nullptr;
}

// Removes only the sub-folder this run made; the work folder itself holds the user's files.
class WorkSubFolderGuard {
public:
    explicit WorkSubFolderGuard(ServiceState& state) : m_state(state) {}
    ~WorkSubFolderGuard()
    {
        m_state.workSubFolder.reset();
        m_state.workFolder.clear();
        m_state.pictureFailure = 0;
        m_state.current = nullptr;
        m_state.extracted.clear();
        m_state.extractedBytes = 0;
        m_state.extractedCount = 0;
    }

private:
    ServiceState& m_state;
};

int AddDocumentUnguarded(DocreaderService* self, const char* path)
{
    ServiceState* state = State(self);
    if (!state || !path || !*path)
        return DR_ERROR_ARGUMENT;
    state->paths.emplace_back(path);
    struct stat info {};
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || access(path, R_OK) != 0)
        return DR_ERROR_OPEN;
    return 0;
}

int CallProgress(DrProgressFn progress, void* data, int index, int done, int total, int flag)
{
    return progress ? progress(data, index, done, total, flag) : 0;
}

int RunUnguarded(DocreaderService* self, const char* workFolder, DrSectionFn sectionCb, DrBlockFn blockCb,
                 DrDocumentEndFn thirdCb, void* context, DrProgressFn progress1, void* progress2)
{
    ServiceState* state = State(self);
    if (!state || !sectionCb || !blockCb)
        return DR_ERROR_ARGUMENT;
    if (state->paths.empty())
        return DR_ERROR_NO_DOCUMENT;

    WorkSubFolderGuard guard(*state);
    state->limits = CurrentLimits();
    state->workFolder = workFolder ? workFolder : "";
    // A document's records are released as soon as it is laid out; its last block lives on
    // as a copy, the next document's previous block. The emptied objects stay to the end of
    // the run, so no later document gets a released one's address.
    std::vector<std::unique_ptr<Document>> documents;
    DrBlock* previous = nullptr;
    std::unique_ptr<Arena> previousCopy;

    // The first document that could not be read, and whether any was laid out.
    int firstFailure = 0;
    bool laidOut = false;
    for (size_t index = 0; index < state->paths.size(); ++index) {
        int docIndex = static_cast<int>(index);
        if (CallProgress(progress1, progress2, docIndex, 0, 1, DR_PROGRESS_ASK) == -2)
            return DR_ERROR_STOPPED;
        documents.push_back(std::make_unique<Document>());
        Document& document = *documents.back();
        if (int result = document.Load(state->paths[index], state->limits)) {
            // One document that cannot be read does not cost the others their place.
            document.Release();
            if (firstFailure == 0)
                firstFailure = result;
            if (CallProgress(progress1, progress2, docIndex, result, 1, DR_PROGRESS_FAILED) == -2)
                return DR_ERROR_STOPPED;
            continue;
        }
        laidOut = true;
        state->current = &document;
        state->extracted.clear();

        DrSection section{document.record()};
        sectionCb(&section, context);
        const std::vector<BodyBlock>& blocks = document.blocks();
        int total = blocks.empty() ? 1 : static_cast<int>(blocks.size());
        int shownPercent = -1;
        for (size_t i = 0; i < blocks.size(); ++i) {
            DrBlockHolder holder{document.record(), document.numbering(), blocks[i].block, previous};
            blockCb(&holder, context);
            if (state->pictureFailure)
                return state->pictureFailure;
            previous = blocks[i].block;
            if (blocks[i].newPageAfter && i + 1 < blocks.size())
                sectionCb(&section, context);
            int done = static_cast<int>(i + 1);
            int percent = static_cast<int>(static_cast<long long>(done) * 100 / total);
            int flag = percent != shownPercent ? DR_PROGRESS_DONE : DR_PROGRESS_ASK;
            shownPercent = percent;
            if (CallProgress(progress1, progress2, docIndex, done, total, flag) == -2)
                return DR_ERROR_STOPPED;
        }
        if (blocks.empty() && CallProgress(progress1, progress2, docIndex, 1, 1, DR_PROGRESS_DONE) == -2)
            return DR_ERROR_STOPPED;
        if (thirdCb && thirdCb() != 0)
            return DR_ERROR_CALLBACK;
        state->current = nullptr;
        RemoveExtracted(*state);
        auto copy = std::make_unique<Arena>();
        previous = CopyBlock(previous, *copy);
        previousCopy = std::move(copy);
        document.Release();
    }
    return laidOut ? 0 : firstFailure;
}

// A file name safe to create: the part's last segment with anything odd replaced.
std::string SafeFileName(const std::string& partName, size_t number)
{
    std::string base = partName.substr(partName.rfind('/') + 1);
    std::string safe;
    for (char c : base) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    if (safe.empty() || safe[0] == '.')
        safe = "part" + safe;
    return std::to_string(number) + "-" + safe;
}

enum class PictureKind { None, Png, Jpeg };

PictureKind KindOf(const std::string& partName)
{
    const size_t dot = partName.rfind('.');
    if (dot == std::string::npos || partName.find('/', dot) != std::string::npos)
        return PictureKind::None;
    std::string extension = partName.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png")
        return PictureKind::Png;
    if (extension == "jpg" || extension == "jpeg")
        return PictureKind::Jpeg;
    return PictureKind::None;
}

bool HasSignature(const std::string& bytes, PictureKind kind)
{
    if (kind == PictureKind::Png)
        return bytes.compare(0, 8, "\x89PNG\r\n\x1A\n", 8) == 0;
    return bytes.compare(0, 3, "\xFF\xD8\xFF", 3) == 0;
}

// Writes a picture's bytes to a new file, every byte and the close checked.
bool WritePicture(const std::string& path, const std::string& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = platform::WriteAll(fd, bytes.data(), bytes.size());
    return close(fd) == 0 && written;
}

char* PicturePathUnguarded(DocreaderService* self, const char* name)
{
    ServiceState* state = State(self);
    if (!state || !name || !state->current || !state->current->package() || state->workFolder.empty() ||
        state->pictureFailure)
        return nullptr;
    std::string partName;
    if (!Package::ResolvePartName("", name, partName))
        return nullptr;
    auto known = state->extracted.find(partName);
    if (known != state->extracted.end())
        return strdup(known->second.c_str());

    // Only the picture kinds the layout draws are extracted, and only while the document's
    // total stays under its cap; the name decides before anything is read, the bytes before
    // anything is written.
    const PictureKind kind = KindOf(partName);
    if (kind == PictureKind::None)
        return nullptr;
    std::string bytes;
    const size_t maxExtracted = static_cast<size_t>(state->limits.maxExtractedBytes);
    const size_t room = maxExtracted > state->extractedBytes ? maxExtracted - state->extractedBytes : 0;
    const int read = state->current->package()->Read(partName, bytes, room);
    if (read == DR_ERROR_TOO_LARGE)
        std::fprintf(stderr, "docreader: %s not extracted: the document's pictures would pass %zu bytes\n",
                     partName.c_str(), maxExtracted);
    if (read != 0 || !HasSignature(bytes, kind))
        return nullptr;
    // From here on a failure is the disk's, not the document's: the document is not laid
    // out without the picture.
    if (!state->workSubFolder) {
        auto folder = std::make_unique<platform::LockedFolder>();
        if (!folder->Create(state->workFolder, "docreader-")) {
            state->pictureFailure = DR_ERROR_PICTURE_WRITE;
            return nullptr;
        }
        state->workSubFolder = std::move(folder);
    }
    std::string path = state->workSubFolder->Path() + "/" + SafeFileName(partName, ++state->extractedCount);
    if (!WritePicture(path, bytes)) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        state->pictureFailure = DR_ERROR_PICTURE_WRITE;
        return nullptr;
    }
    state->extracted.emplace(partName, path);
    state->extractedBytes += bytes.size();
    return strdup(path.c_str());
}

// Nothing is thrown across the library's boundary: running out of memory on a huge
// document is an answer like any other failure.
int AddDocument(DocreaderService* self, const char* path)
{
    try {
        return AddDocumentUnguarded(self, path);
    } catch (...) {
        return DR_ERROR_MEMORY;
    }
}

int Run(DocreaderService* self, const char* workFolder, DrSectionFn sectionCb, DrBlockFn blockCb,
        DrDocumentEndFn thirdCb, void* context, DrProgressFn progress1, void* progress2)
{
    try {
        return RunUnguarded(self, workFolder, sectionCb, blockCb, thirdCb, context, progress1, progress2);
    } catch (...) {
        return DR_ERROR_MEMORY;
    }
}

char* PicturePath(DocreaderService* self, const char* name)
{
    try {
        return PicturePathUnguarded(self, name);
    } catch (...) {
        return nullptr;
    }
}

DrRelationship* LookUp(DrDocument* doc, const char* id)
{
    return doc && doc->owner ? static_cast<Document*>(doc->owner)->Relationship(id) : nullptr;
}

DrStyles* Styles(DrDocument* doc, int)
{
    return doc && doc->owner ? static_cast<Document*>(doc->owner)->styles() : nullptr;
}

DrNumbering* Numbering(DrDocument* doc, int)
{
    return doc && doc->owner ? static_cast<Document*>(doc->owner)->numbering() : nullptr;
}

DrStyle* StyleOf(DrStyles* styles, const char* id)
{
    return styles ? Document::FindStyle(styles, id) : nullptr;
}

DrNumberingEntry* NumberingEntry(DrNumbering* table, int numId)
{
    return table ? Document::FindNumbering(table, numId) : nullptr;
}

}  // namespace

DrLimits CurrentLimits()
{
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    return g_limits;
}

}  // namespace docreader

DrLimits GetWord2Limits(void)
{
    return docreader::CurrentLimits();
}

void SetWord2Limits(const DrLimits* limits)
{
    std::lock_guard<std::mutex> lock(docreader::g_limitsMutex);
    docreader::g_limits = limits ? *limits : docreader::kDefaultLimits;
}

DocreaderService* CreateWord2Service(void)
{
    using namespace docreader;
    auto* service = static_cast<DocreaderService*>(std::calloc(1, sizeof(DocreaderService)));
    if (!service)
        return nullptr;
    service->state = new (std::nothrow) ServiceState();
    if (!service->state) {
        std::free(service);
        return nullptr;
    }
    service->addDocument = AddDocument;
    service->run = Run;
    service->picturePath = PicturePath;
    service->lookUp = LookUp;
    service->styles = Styles;
    service->numbering = Numbering;
    service->style = StyleOf;
    service->numberingEntry = NumberingEntry;
    return service;
}

void FreeWord2Service(DocreaderService* service)
{
    if (!service)
        return;
    delete static_cast<docreader::ServiceState*>(service->state);
    std::free(service);
}
