// Product identity, folders and the file-size text.
#include "ProductInfo.h"

#include <cstdio>

#include "AppUtil.h"
#include "FileUtil.h"
#include "Platform.h"
#include "ProductVersion.h"

namespace ProductInfo {

wxString GetBrandName()
{
    return "Brivexa";
}
wxString GetProductId()
{
    return "FOLIONIX_BRIVEXA";
}
wxString GetVersion()
{
    return CD_PRODUCT_VERSION;
}

wxString GetProductDisplayName()
{
    wxString name = "Brivexa+Folionix";
    name.Replace("+", " ");
    return name;
}

wxString GetProductName()
{
    return GetProductDisplayName();
}
wxString GetAppName()
{
    return GetProductDisplayName();
}
wxString GetWindowTitle()
{
    return GetProductDisplayName();
}

wxString GetShellFolder(int csidl)
{
    constexpr int kDocuments = 5;
    return csidl == kDocuments ? platform::GetDocumentsFolder() : wxString();
}

wxString GetDocumentsDir()
{
    return GetShellFolder(5);
}
wxString GetThemesDir()
{
    return AppUtil::GetInstallDir() + "/Themes/";
}
wxString GetFacePath()
{
    return AppUtil::GetInstallDir() + "/Themes/face.xml";
}
wxString GetOptionPath()
{
    return AppUtil::GetInstallDir() + "/option.cfg";
}
wxString GetTemplateDir()
{
    return AppUtil::GetInstallDir() + "/Template/";
}

wxString GetPagePath(bool user)
{
    return (user ? GetUserDataDir() : AppUtil::GetInstallDir()) + "/page.xml";
}

wxString GetSettingsPath()
{
    return GetUserDataDir() + "/" + GetProductId() + ".cfg";
}
wxString GetUserDataDir()
{
    return MakeUserDir(" files");
}
wxString GetDefaultOutputDir()
{
    return MakeUserDir("");
}

wxString MakeUserDir(const wxString& suffix)
{
    // Paths are used exactly as the platform gives them: on Linux a backslash is an
    // ordinary character of a file name.
    wxString path = GetDocumentsDir() + "/" + GetBrandName() + suffix;
    FileUtil::MakeDir(path);
    path += "/" + GetProductDisplayName();
    FileUtil::MakeDir(path);
    return path;
}

wxString FormatFileSize(uint64_t bytes)
{
    double value = static_cast<double>(bytes);
    const char* unit = "B";
    for (const char* larger : {"KB", "MB", "GB"}) {
        if (value / 1024 < 1)
            break;
        value /= 1024;
        unit = larger;
    }
    // Made for every file added to the list: narrow formatting is several times faster
    // than wxString::Format, and gives the same digits in the same locale.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f%s", value, unit);
    return wxString::FromAscii(text);
}

wxString FormatFileSize(int64_t bytes)
{
    return FormatFileSize(static_cast<uint64_t>(bytes < 0 ? 0 : bytes));
}

}  // namespace ProductInfo
