// Product identity, folders and the file-size text.
#include "ProductInfo.h"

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
    double kb = static_cast<double>(bytes) / 1024;
    if (kb < 1)
        return wxString::Format("%.1fB", static_cast<double>(bytes));
    double mb = kb / 1024;
    if (mb < 1)
        return wxString::Format("%.1fKB", kb);
    double gb = mb / 1024;
    if (gb < 1)
        return wxString::Format("%.1fMB", mb);
    return wxString::Format("%.1fGB", gb);
}

wxString FormatFileSize(int64_t bytes)
{
    return FormatFileSize(static_cast<uint64_t>(bytes < 0 ? 0 : bytes));
}

}  // namespace ProductInfo
