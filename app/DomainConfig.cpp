// Per-user settings file and proxy record.
#include "DomainConfig.h"

#include <cstring>
#include <string>

#include <wx/debug.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/thread.h>
#include <wx/xml/xml.h>

#include "FileNames.h"
#include "FileUtil.h"
#include "ProductInfo.h"

namespace {

// How a folder stands in the settings file. A name goes in as text when its UTF-8 form is
// its bytes and it holds no control character, which XML cannot carry (a file holding one
// cannot be read back); every other name goes in as a file URI: "file://" and the name's
// bytes, each byte but an ASCII letter, digit or one of "-._~/" written as "%XX". Ordinary
// names thus stay as they always were, and a whole path never begins with "file:".
const char kUriStart[] = "file://";

bool IsPlainText(const wxString& text)
{
    for (const wxUniChar c : text) {
        const wxUint32 value = c.GetValue();
        if (value < 0x20 || value == 0x7F || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
            return false;
    }
    return true;
}

// The text that stands for `folder` in the file; false when no file can have that name.
bool StoredText(const wxString& folder, wxString& text)
{
    std::string bytes;
    if (!platform::PathBytes(folder, bytes))
        return false;
    if (IsPlainText(folder) && folder.utf8_string() == bytes) {
        text = folder;
        return true;
    }
    text = kUriStart;
    for (const unsigned char byte : bytes) {
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || std::strchr("-._~/", byte);
        text += kept ? wxString(static_cast<char>(byte)) : wxString::Format("%%%02X", byte);
    }
    return true;
}

int HexValue(wxUniChar c)
{
    const wxUint32 value = c.GetValue();
    if (value >= '0' && value <= '9')
        return static_cast<int>(value - '0');
    if (value >= 'A' && value <= 'F')
        return static_cast<int>(value - 'A' + 10);
    if (value >= 'a' && value <= 'f')
        return static_cast<int>(value - 'a' + 10);
    return -1;
}

// The folder that `text` of the file stands for.
wxString StoredFolder(const wxString& text)
{
    if (!text.StartsWith(kUriStart))
        return text;
    const wxString uri = text.Mid(std::strlen(kUriStart));
    std::string bytes;
    for (size_t i = 0; i < uri.length(); ++i) {
        const int high = uri[i] == '%' && i + 2 < uri.length() ? HexValue(uri[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(uri[i + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += wxString(uri[i]).utf8_string();
        }
    }
    return platform::PathFromBytes(bytes);
}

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
        input = StoredFolder(first->GetNodeContent());
        output = StoredFolder(second->GetNodeContent());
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
    // A folder that no file can name keeps what the file held.
    wxString text;
    if (StoredText(m_lastConvertDir, text))
        SetNodeText(first, text);
    if (StoredText(m_lastOutputDir, text))
        SetNodeText(second, text);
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
