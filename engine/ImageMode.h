// The image mode's driver: the pictures of one run to PDF through the main frame's
// pagesmith record, one PDF per picture or all of them merged into one.
#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>

#include "FileRowInfo.h"

class RunRow;
struct PagesmithService;
struct Picture;

class ImageMode {
public:
    virtual ~ImageMode() = default;

    // The mode's start function, on the conversion worker: merged when the run merges,
    // else one PDF per run row through BatchDriver::RunPerFile.
    static void Start(const wxArrayInt& rows);
    static FileRowInfo MakeRow(const wxString& path, int64_t size);
    // The per-file convert callback: the picture at `path`, the row's input, into
    // `outPath`. -1 for a picture that cannot be read (the user is told), else the image
    // call's answer.
    static int ConvertOne(RunRow& row, const wxString& path, const wxString& outPath);
    // One PDF for every readable picture of the run, in the first run row's folder.
    static void ConvertMerged(const wxArrayInt& rows);
    // Puts one read picture into the output the record has open; the settings and begin
    // come with the first picture of an output (settingsGiven false).
    static int DrawImage(Picture& picture, const wxString& path, const wxString& title, bool settingsGiven);

    // The record the driver writes through. The main frame hands in the one it creates and
    // takes it back before freeing it; tests hand in their own. Only while no run is active.
    static void SetPdfService(PagesmithService* service);
    // Clears the record only if it is still `service`.
    static void ForgetPdfService(PagesmithService* service);
    static PagesmithService* GetPdfService();
};
