// The conversion modes: one record per mode with its id, driver, row builder and file
// tables, and the one switch that says which mode is current.
#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include "FileRowInfo.h"
#include "WindowIds.h"

// Everything that differs between the modes outside the drivers. The records are
// constants; installing a mode swaps one pointer, so a worker that reads the current
// mode always sees one whole record, never a mix of two modes.
struct ConvertModeInfo {
    int modeId;
    // The mode's driver, called once per run on the conversion worker with the run's
    // rows. Null converts nothing: such a run ends at once.
    void (*start)(const wxArrayInt& rows);
    // The row texts of a file of `size` bytes, or none when the mode refuses it; touches
    // no file, so it may run on any thread.
    FileRowInfo (*makeRow)(const wxString& path, int64_t size);
    wxString (*getFilter)();
    wxArrayString (*getMasks)();
    wxString (*getOutputExt)();
    bool (*isSupportedExt)(const wxString& ext);
};

class ConvertMode {
public:
    virtual ~ConvertMode() = default;

    // The four modes as the main frame installs them.
    static const ConvertModeInfo& Text();
    static const ConvertModeInfo& Word();
    static const ConvertModeInfo& Image();
    static const ConvertModeInfo& Mobi();
    // The record of a mode id (333, 334, 335, 337), or null for any other id.
    static const ConvertModeInfo* ForId(int modeId);

    // Makes `mode` current (null: none). Only while no run is active; the record must
    // outlive its use (the four above are static; tests install their own).
    static void Install(const ConvertModeInfo* mode);
    // The current mode, or null before the first install.
    static const ConvertModeInfo* Current();
    // The current mode id, 0 before the first install.
    static int GetModeId();

    // Any thread: looks `path` up once (its size, and whether it is a readable plain file)
    // and answers it with the row texts of `mode` (none when null). Every way of adding a
    // file to the list takes its row from here.
    static AddedFile MakeRow(const ConvertModeInfo* mode, const wxString& path);
    // The file list's file-information callback: MakeRow in the current mode.
    static AddedFile MakeRow(const wxString& path);
};
