// Theme layout model.
#include "DomainInterface.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

DomainInterface::DomainInterface(const wxString& path)
    : m_path(path), m_document(std::make_unique<wxXmlDocument>())
{
    Load();
}

DomainInterface::~DomainInterface() = default;

bool DomainInterface::Load()
{
    if (!wxFileName::FileExists(m_path))
        return false;
    wxLogNull quiet;
    auto document = std::make_unique<wxXmlDocument>();
    if (!document->Load(m_path, "UTF-8") || !document->GetRoot())
        return false;
    m_document = std::move(document);
    return true;
}
