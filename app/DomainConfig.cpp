// Per-user settings file and proxy record.
#include "DomainConfig.h"

#include <string>

#include <wx/debug.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/thread.h>
#include <wx/xml/xml.h>

#include "FileUtil.h"
#include "ProductInfo.h"

namespace {

wxXmlNode* FirstElement(wxXmlNode* node)
{
    while (node && node->GetType() != wxXML_ELEMENT_NODE)
        node = node->GetNext();
    return node;
}

bool LoadXml(wxXmlDocument& document, const wxString& path)
{
    if (!FileUtil::IsFileExists(path))
        return false;
    wxLogNull quiet;
    return document.Load(path, "UTF-8") && document.GetRoot();
}

// The two folder elements under the root, or false when the file does not hold two.
bool FolderElements(wxXmlDocument& document, wxXmlNode*& first, wxXmlNode*& second)
{
    first = FirstElement(document.GetRoot()->GetChildren());
    second = first ? FirstElement(first->GetNext()) : nullptr;
    return second != nullptr;
}

}  // namespace

DomainConfig::DomainConfig(const wxString& path)
{
    SetPath(path);
    m_proxy = ProxyRecord();
}

DomainConfig::~DomainConfig()
{
    Save();
}

void DomainConfig::SetPath(const wxString& path)
{
    m_path = path;
    Load();
}

bool DomainConfig::IsValid() const
{
    wxXmlDocument document;
    wxXmlNode *first, *second;
    return LoadXml(document, m_path) && FolderElements(document, first, second);
}

bool DomainConfig::CreateDefault(bool force)
{
    if (FileUtil::IsExists(m_path) && !force)
        return false;
    static const char* const kLines[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<setting>",  "   <last-convert-dir></last-convert-dir>",
        "   <last-output-dir></last-output-dir>",     "</setting>",
    };
    std::string text;
    for (const char* line : kLines)
        text += std::string(line) + "\n";
    return FileUtil::WritePrivateFile(m_path, text.data(), text.size());
}

void DomainConfig::Load()
{
    wxASSERT(wxIsMainThread());
    if (!IsValid())
        CreateDefault(true);
    wxXmlDocument document;
    wxXmlNode *first = nullptr, *second = nullptr;
    wxString input, output;
    if (LoadXml(document, m_path) && FolderElements(document, first, second)) {
        input = first->GetNodeContent();
        output = second->GetNodeContent();
    }
    // A relative folder would be taken below whatever folder the program was started
    // from, a folder nobody chose: it counts as missing.
    if (!FileUtil::IsWholePath(output) || !FileUtil::IsExists(output))
        output = ProductInfo::GetDefaultOutputDir();
    m_lastConvertDir = input;
    m_lastOutputDir = output;
}

bool DomainConfig::Save()
{
    wxASSERT(wxIsMainThread());
    CreateDefault(false);
    wxXmlDocument document;
    wxXmlNode *first, *second;
    // A file broken while the program ran is left alone rather than half written.
    if (!LoadXml(document, m_path) || !FolderElements(document, first, second))
        return false;
    SetNodeText(first, m_lastConvertDir);
    SetNodeText(second, m_lastOutputDir);
    // Saved whole or not at all, and owner-only like the page options.
    wxMemoryOutputStream out;
    wxLogNull quiet;
    if (!document.Save(out, 2))
        return false;
    const wxStreamBuffer* buffer = out.GetOutputStreamBuffer();
    return FileUtil::WritePrivateFile(m_path, buffer->GetBufferStart(), out.GetSize());
}

void DomainConfig::SetNodeText(wxXmlNode* element, const wxString& text)
{
    if (!element->GetChildren())
        element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), wxString()));
    element->GetChildren()->SetContent(text);
}

wxString DomainConfig::GetLastConvertDir() const
{
    wxASSERT(wxIsMainThread());
    return m_lastConvertDir;
}

void DomainConfig::SetLastConvertDir(const wxString& folder)
{
    wxASSERT(wxIsMainThread());
    m_lastConvertDir = folder;
}

wxString DomainConfig::GetLastOutputDir() const
{
    wxASSERT(wxIsMainThread());
    return m_lastOutputDir;
}

void DomainConfig::SetLastOutputDir(const wxString& folder)
{
    wxASSERT(wxIsMainThread());
    m_lastOutputDir = folder;
}

ProxyRecord DomainConfig::GetProxy() const
{
    wxASSERT(wxIsMainThread());
    return m_proxy;
}

void DomainConfig::SetProxy(const ProxyRecord& proxy)
{
    wxASSERT(wxIsMainThread());
    m_proxy = proxy;
}
