// The current mode's file tables, as the rest of the program asks for them.
#include "DomainProduct.h"

#include "AppGlobals.h"
#include "ConvertMode.h"
#include "DomainOption.h"

wxString DomainProduct::GetFileFilter()
{
    // Read once, so the null test and the call use one record even if another mode is installed
    // meanwhile.
    const ConvertModeInfo* mode = ConvertMode::Current();
    return mode && mode->getFilter ? mode->getFilter() : wxString();
}

wxArrayString DomainProduct::GetFileMasks()
{
    const ConvertModeInfo* mode = ConvertMode::Current();
    return mode && mode->getMasks ? mode->getMasks() : wxArrayString();
}

wxString DomainProduct::GetOutputExt()
{
    const ConvertModeInfo* mode = ConvertMode::Current();
    return mode && mode->getOutputExt ? mode->getOutputExt() : wxString();
}

bool DomainProduct::IsSupportedExt(const wxString& ext)
{
    const ConvertModeInfo* mode = ConvertMode::Current();
    // A mode without an extension test accepts no extension.
    return mode && mode->isSupportedExt && mode->isSupportedExt(ext);
}

wxString DomainProduct::GetFilterName()
{
    const wxString filter = GetFileFilter();
    // BeforeFirst answers the whole filter when it has no "|", and empty for an empty filter.
    return filter.BeforeFirst('|');
}

wxString DomainProduct::GetSupportUrl()
{
    // Without an option object the address is empty.
    return TheDomainOption ? TheDomainOption->GetSupportUrl() : wxString();
}
