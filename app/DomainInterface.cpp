// Theme layout model: face.xml searched by element name.
#include "DomainInterface.h"

#include <cstdlib>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "AppGlobals.h"
#include "FileUtil.h"

namespace {

// Attribute values are read the way the C runtime's atoi reads them: leading blanks,
// optional sign, digits; the first other character ends the number.
int AttributeInt(const wxXmlNode* node, const char* name)
{
    wxString value = node->GetAttribute(name, wxString());
    return std::atoi(value.utf8_str().data());
}

}  // namespace

DomainInterface::DomainInterface(const wxString& path) : m_path(path), m_document(std::make_unique<wxXmlDocument>())
{
    Load();
}

DomainInterface::~DomainInterface() = default;

bool DomainInterface::Load()
{
    m_document = std::make_unique<wxXmlDocument>();
    if (!wxFileName::FileExists(m_path))
        return false;
    wxLogNull quiet;
    auto document = std::make_unique<wxXmlDocument>();
    if (!document->Load(m_path, "UTF-8") || !document->GetRoot())
        return false;
    m_document = std::move(document);
    return true;
}

bool DomainInterface::Reload()
{
    return Load();
}

void DomainInterface::SetPath(const wxString& path)
{
    m_path = path;
}

bool DomainInterface::FindRect(const wxXmlNode* node, const wxArrayString& names, size_t depth)
{
    for (; node; node = node->GetNext()) {
        if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == names[depth])
            break;
    }
    if (!node)
        return false;
    if (depth + 1 == names.size()) {
        m_rect.x = AttributeInt(node, "x");
        m_rect.y = AttributeInt(node, "y");
        m_rect.width = AttributeInt(node, "width");
        m_rect.height = AttributeInt(node, "height");
        return true;
    }
    // Only the first element of that name is searched: a later one is never looked at.
    return FindRect(node->GetChildren(), names, depth + 1);
}

bool DomainInterface::GetRect(const wxArrayString& names, LayoutRect& rect)
{
    m_rect = LayoutRect();
    const wxXmlNode* root = m_document ? m_document->GetRoot() : nullptr;
    bool found = !names.empty() && root && FindRect(root->GetChildren(), names, 0);
    if (!found)
        m_rect = LayoutRect();
    rect = m_rect;
    return found;
}

LayoutRect DomainInterface::GetLayoutRect(const wxString& path)
{
    LayoutRect rect;
    if (!GetRect(wxSplit(path, ':', '\0'), rect))
        FileUtil::WriteLog("Theme layout has no element \"" + path + "\" in " + m_path + "\n");
    return rect;
}

LayoutRect DomainInterface::SkinRect(const wxString& path)
{
    return TheDomainInterface ? TheDomainInterface->GetLayoutRect(path) : LayoutRect();
}
