// The image driver: reads each picture with the wxWidgets handlers and draws it through the
// frame's pagesmith record, JPEG and PNG files as files, every other picture as pixels.
#include "ImageMode.h"

#include <atomic>
#include <memory>
#include <string>

#include <wx/filefn.h>

#include "BatchDriver.h"
#include "ConvertJob.h"
#include "ConvertRun.h"
#include "NarrowText.h"
#include "PagesmithService.h"
#include "PictureFile.h"
#include "PromptService.h"
#include "RecordTexts.h"
#include "RunRow.h"

namespace {

std::atomic<PagesmithService*> g_service{nullptr};

// Failure codes of rows that never reach pagesmith.
constexpr int kUnreadable = -1;
constexpr int kNoService = -1;

// Told, not asked: the run goes on while the box is open.
void RefusePicture(const wxString& path)
{
    TellFileNotice("unknown format: ", wxFileNameFromPath(path));
}

// The file name without its extension.
wxString TitleOf(const wxString& path)
{
    const wxString name = path.AfterLast('/');
    return name.Find('.', true) == wxNOT_FOUND ? name : name.BeforeLast('.');
}

// setOutput drops whatever the cycle holds; with no path there is nothing left to write.
// So a failed picture or a closing program leaves no PDF, not even an empty one.
void DropOutput(PagesmithService& service)
{
    service.setOutput(&service, "");
}

}  // namespace

void ImageMode::SetPdfService(PagesmithService* service)
{
    g_service.store(service);
}

void ImageMode::ForgetPdfService(PagesmithService* service)
{
    g_service.compare_exchange_strong(service, nullptr);
}

PagesmithService* ImageMode::GetPdfService()
{
    return g_service.load();
}

void ImageMode::Start(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (view && view->IsMerge()) {
        ConvertMerged(rows);
        return;
    }
    const wxArrayInt copy(rows);
    BatchDriver::RunPerFile(copy, &ImageMode::ConvertOne, nullptr, nullptr, nullptr, true);
}

FileRowInfo ImageMode::MakeRow(const wxString& path, int64_t size)
{
    return MakeFileRow(path, size);
}

int ImageMode::DrawImage(Picture& picture, const wxString& path, const wxString& title, bool settingsGiven)
{
    PagesmithService* service = GetPdfService();
    if (!service)
        return kNoService;
    service->imageMode = PAGESMITH_IMAGE_PAGE;
    if (!settingsGiven) {
        // pagesmith copies the texts at begin; they need to live no longer.
        const RecordTexts texts(title);
        if (const int code = texts.FillAll(*service))
            return code;
        service->begin(service);
    }
    std::string narrowPath;
    const bool narrow = ToNarrowPath(path, narrowPath);
    if (picture.type == wxBITMAP_TYPE_JPEG)
        return service->addJpegFile(service, narrowPath.c_str(), picture.width, picture.height);
    // A PNG whose path cannot be handed over still has its pixels.
    if (picture.type == wxBITMAP_TYPE_PNG && narrow)
        return service->addPngFile(service, narrowPath.c_str(), picture.width, picture.height);
    PictureFile::FlattenOnWhite(picture.image);
    return service->addRgbImage(service, picture.image.GetData(), picture.width, picture.height);
}

int ImageMode::ConvertOne(RunRow&, const wxString& path, const wxString& outPath)
{
    PagesmithService* service = GetPdfService();
    if (!service)
        return kNoService;
    Picture picture;
    if (!PictureFile::Load(path, picture)) {
        RefusePicture(path);
        return kUnreadable;
    }
    std::string narrowOutput;
    if (!ToNarrowPath(outPath, narrowOutput))
        return PAGESMITH_ERROR_WRITE;

    service->setOutput(service, narrowOutput.c_str());
    const int result = DrawImage(picture, path, TitleOf(path), false);
    if (result != PAGESMITH_OK) {
        DropOutput(*service);
        return result;
    }
    // The picture is drawn, yet the row has failed if the file could not be written.
    return service->finish(service);
}

void ImageMode::ConvertMerged(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view)
        return;
    const wxString merged = view->GetMergedName();
    const auto convert = [&view, &merged](RunRows& runRows, const RecordTexts&, const std::string& output) {
        PagesmithService* service = GetPdfService();
        if (!service)
            return kNoService;
        service->setOutput(service, output.c_str());
        bool settingsGiven = false;
        int drawn = 0;
        for (RunRow& row : runRows) {
            if (ClosingFlag)
                break;
            const wxString path = view->GetFilePath(row.GetRow());
            ConvertJob::LogStatus(kLogConverting, path, 0);
            Picture picture;
            if (!PictureFile::Load(path, picture)) {
                RefusePicture(path);
                row.Start().Fail(kUnreadable);
                continue;
            }
            row.Start();
            const int result = DrawImage(picture, path, merged, settingsGiven);
            settingsGiven = true;
            if (result != PAGESMITH_OK) {
                row.Start().Fail(result);
                continue;
            }
            ++drawn;
            row.Start().Progress(1, 1);
            // A stop request does not end a merged run: every picture still goes in, and its
            // row says the run was stopped.
            if (RunState == RUN_STOP_REQUESTED)
                row.Start().Stop();
        }
        // Every row has failed: there is nothing to write. A closing program writes no
        // merged file either (the answer is not looked at then).
        if (drawn == 0 || ClosingFlag) {
            DropOutput(*service);
            return kUnreadable;
        }
        return service->finish(service);
    };
    BatchDriver::RunMerged(rows, merged, PAGESMITH_ERROR_WRITE, convert);
}
