// The four conversion modes and the current-mode switch.
#include "ConvertMode.h"

#include <atomic>

#include "FileType.h"
#include "FileUtil.h"
#include "ImageMode.h"
#include "MobiMode.h"
#include "TextMode.h"
#include "WordMode.h"

namespace {

std::atomic<const ConvertModeInfo*> g_current{nullptr};

// Each mode's driver, row builder and file tables.
const ConvertModeInfo kTextMode = {
    MODE_TEXT,
    &TextMode::Start,
    &TextMode::MakeRow,
    &FileType::GetTxtFilter,
    &FileType::GetTxtMasks,
    &FileType::GetTxtOutputExt,
    &FileType::IsTxtExt,
};

const ConvertModeInfo kWordMode = {
    MODE_WORD,
    &WordMode::Start,
    &WordMode::MakeRow,
    &FileType::GetDocxFilter,
    &FileType::GetDocxMasks,
    &FileType::GetDocxOutputExt,
    &FileType::IsDocxExt,
};

const ConvertModeInfo kImageMode = {
    MODE_IMAGE,
    &ImageMode::Start,
    &ImageMode::MakeRow,
    &FileType::GetImageFilter,
    &FileType::GetImageMasks,
    &FileType::GetImageOutputExt,
    &FileType::IsImageExt,
};

const ConvertModeInfo kMobiMode = {
    MODE_MOBI,
    &MobiMode::Start,
    &MobiMode::MakeRow,
    &FileType::GetMobiFilter,
    &FileType::GetMobiMasks,
    &FileType::GetMobiOutputExt,
    &FileType::IsMobiExt,
};

}  // namespace

const ConvertModeInfo& ConvertMode::Text()
{
    return kTextMode;
}
const ConvertModeInfo& ConvertMode::Word()
{
    return kWordMode;
}
const ConvertModeInfo& ConvertMode::Image()
{
    return kImageMode;
}
const ConvertModeInfo& ConvertMode::Mobi()
{
    return kMobiMode;
}

const ConvertModeInfo* ConvertMode::ForId(int modeId)
{
    switch (modeId) {
    case MODE_TEXT: return &kTextMode;
    case MODE_WORD: return &kWordMode;
    case MODE_IMAGE: return &kImageMode;
    case MODE_MOBI: return &kMobiMode;
    default: return nullptr;
    }
}

void ConvertMode::Install(const ConvertModeInfo* mode)
{
    g_current.store(mode);
}

const ConvertModeInfo* ConvertMode::Current()
{
    return g_current.load();
}

int ConvertMode::GetModeId()
{
    const ConvertModeInfo* mode = Current();
    return mode ? mode->modeId : MODE_NONE;
}

AddedFile ConvertMode::MakeRow(const ConvertModeInfo* mode, const wxString& path)
{
    AddedFile file;
    file.path = path;
    // A relative path would be looked up in the program's working folder: it names no
    // file the user chose, and is not even looked at. An unreadable file (-1) has no size
    // worth showing and could not be converted.
    const int64_t size = FileUtil::IsWholePath(path) ? FileUtil::GetFileSize(path) : -1;
    file.valid = size > 0;
    if (file.valid && mode && mode->makeRow)
        file.row = mode->makeRow(path, size);
    return file;
}

AddedFile ConvertMode::MakeRow(const wxString& path)
{
    return MakeRow(Current(), path);
}
