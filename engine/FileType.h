// The per-kind file tables the conversion modes are assembled from (wildcards, dialog
// filters, output extensions, extension tests) and the output-name test of the file list.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class FileType {
public:
    virtual ~FileType() = default;

    // Text files.
    static wxArrayString GetTxtMasks();
    static wxString GetTxtFilter();
    static wxString GetTxtOutputExt();
    static bool IsTxtExt(const wxString& ext);

    // Word documents.
    static wxArrayString GetDocxMasks();
    static wxString GetDocxFilter();
    static wxString GetDocxOutputExt();
    static bool IsDocxExt(const wxString& ext);

    // Pictures.
    static wxArrayString GetImageMasks();
    static wxString GetImageFilter();
    static wxString GetImageOutputExt();
    static bool IsImageExt(const wxString& ext);

    // MOBI/PRC e-books.
    static wxArrayString GetMobiMasks();
    static wxString GetMobiFilter();
    static wxString GetMobiOutputExt();
    static bool IsMobiExt(const wxString& ext);

    // The output-name test: trims trailing white space and removes every blank in place,
    // then refuses an empty name or one holding \ | / : * ? < > or a double quote.
    static bool IsValidFileName(wxString& name);
    // Whether `name` + `ext` names one file of a folder that the file system can hold: the
    // name is not empty, "." or "..", holds no "/", and the file name's bytes are no more than
    // the file system allows (NAME_MAX). A run fails a row whose output name is not.
    static bool IsOutputFileName(const wxString& name, const wxString& ext);
    // The test of an output name where the user types it, a row's Output Name cell or the
    // merged-name prompt, given the name as the run will take it: IsValidFileName on a copy,
    // and IsOutputFileName, so that no name accepted there fails the run for its form.
    static bool IsTypedOutputName(const wxString& name, const wxString& ext);

    // ";" + ext + ";" found in an extension list such as ";mobi;prc;". Case-sensitive:
    // callers pass the extension lower-cased and without its dot.
    static bool IsExtInList(const wxString& ext, const wxString& list);
};
