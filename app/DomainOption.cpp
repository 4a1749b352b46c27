// Option file and PDF page options.
#include "DomainOption.h"

#include <sys/stat.h>

#include <wx/filefn.h>
#include <wx/debug.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/thread.h>
#include <wx/xml/xml.h>

#include "FileNames.h"
#include "FileUtil.h"
#include "ProductInfo.h"

namespace {

// The attributes of the three page elements, in file order; their values map onto the
// PageOption fields in this same order.
const char* const kPageAttributes[3][6] = {
    {"width", "height"},
    {"up", "down", "left", "right"},
    {"author", "owner", "user", "copy", "print", "edit"},
};
// These are the filled entries of each row of kPageAttributes. The rest of each row is null, so
// every loop over a row stops at this count.
const int kAttributeCount[3] = {2, 4, 6};

// Element children only: comments and stray text between elements are not positions.
wxXmlNode* FirstElement(wxXmlNode* node)
{
    while (node && node->GetType() != wxXML_ELEMENT_NODE)
        node = node->GetNext();
    return node;
}

// Null in gives null out, so chaining calls from a missing first element yields null all the way
// without extra checks.
wxXmlNode* NextElement(wxXmlNode* node)
{
    return node ? FirstElement(node->GetNext()) : nullptr;
}

bool LoadXml(wxXmlDocument& document, const wxString& path)
{
    if (!FileUtil::IsFileExists(path))
        return false;
    wxLogNull quiet;  // a broken file is read as missing, without a dialog
    return document.Load(path, "UTF-8") && document.GetRoot();
}

// Example: "-12.7" keeps the sign and stops at ".", giving -12. "abc" or "" truncates to empty
// text, which ToLong rejects, giving 0.
float ParseSize(const wxString& text)
{
    // Whole-number parse as the file has always been read: "595.50" gives 595.
    long value = 0;
    wxString digits = text;
    size_t end = 0;
    if (end < digits.size() && (digits[end] == '-' || digits[end] == '+'))
        ++end;
    while (end < digits.size() && digits[end] >= '0' && digits[end] <= '9')
        ++end;
    digits.Truncate(end);
    if (!digits.ToLong(&value))
        value = 0;
    return static_cast<float>(value);
}

// Any text other than "1", empty included, reads as allowed.
int ParseFlag(const wxString& text)
{
    // Stored inverted: "1" in the file means the permission is withheld.
    return text == "1" ? 0 : 1;
}

// Any nonzero value writes "0", so a flag read back after saving is always 0 or 1.
wxString FlagText(int allowed)
{
    return allowed == 0 ? "1" : "0";
}

// Two decimals in the C locale: 595 becomes "595.00". ParseSize reads this back as 595, so a
// fraction does not survive a reload.
wxString SizeText(float value)
{
    return wxString::FromCDouble(value, 2);
}

// Replaces the value of the first attribute with that name, or appends one. Other attributes on
// the element are kept.
void SetAttribute(wxXmlNode* element, const wxString& name, const wxString& value)
{
    for (wxXmlAttribute* attribute = element->GetAttributes(); attribute; attribute = attribute->GetNext()) {
        if (attribute->GetName() == name) {
            attribute->SetValue(value);
            return;
        }
    }
    element->AddAttribute(name, value);
}

}  // namespace

DomainOption::DomainOption(const wxString& optionPath)
    : m_optionPath(optionPath),
      m_templatePath(ProductInfo::GetPagePath(false)),
      m_userPath(ProductInfo::GetPagePath(true))
{
}

DomainOption::DomainOption(const wxString& optionPath, const wxString& templatePath, const wxString& userPath)
    : m_optionPath(optionPath), m_templatePath(templatePath), m_userPath(userPath)
{
}

DomainOption::~DomainOption() = default;

// When the option file is missing or too short, the page file is not read either, and both keep
// their earlier values.
void DomainOption::Load()
{
    wxASSERT(wxIsMainThread());
    if (!LoadInfo())
        return;
    LoadPage();
}

// The earlier document and texts are replaced only after the new file has parsed.
bool DomainOption::LoadInfo()
{
    auto info = std::make_unique<wxXmlDocument>();
    if (!LoadXml(*info, m_optionPath))
        return false;
    wxXmlNode* list = FirstElement(info->GetRoot()->GetChildren());
    if (!list || !ParseInfo(list))
        return false;
    m_info = std::move(info);
    return true;
}

bool DomainOption::ParseInfo(const wxXmlNode* list)
{
    wxString texts[7];
    int count = 0;
    for (wxXmlNode* item = FirstElement(list->GetChildren()); item && count < 7; item = NextElement(item))
        texts[count++] = item->GetNodeContent();
    // The first four texts are required; a shorter file is treated as missing.
    if (count < 4)
        return false;
    // Example: a fifth text "base" becomes "base-update.xml".
    if (count >= 5)
        texts[4] += "-update.xml";
    // All seven are copied, so items missing from a shorter file clear what an earlier load held.
    for (int i = 0; i < 7; ++i)
        m_texts[i] = texts[i];
    return true;
}

void DomainOption::LoadPage()
{
    if (!FileUtil::IsFileExists(m_templatePath))
        return;
    // The template is copied only when the user has no page file yet. chmod makes the copy
    // owner-only, since it holds passwords; its result is not checked.
    if (!FileUtil::IsFileExists(m_userPath)) {
        wxLogNull quiet;
        if (!wxCopyFile(m_templatePath, m_userPath, true))
            return;
        chmod(platform::PathBytes(m_userPath).c_str(), 0600);
    }
    auto page = std::make_unique<wxXmlDocument>();
    if (!LoadXml(*page, m_userPath))
        return;
    wxXmlNode* list = FirstElement(page->GetRoot()->GetChildren());
    if (!list)
        return;
    // m_pageNodes point into this document. Whenever it is dropped they must be cleared too, or
    // later writes would go through freed nodes.
    m_page = std::move(page);
    if (!ParsePage(list)) {
        // Too short to be a page file: keep the defaults, and write a fresh file if the
        // user stores new options.
        m_page.reset();
        for (wxXmlNode*& node : m_pageNodes)
            node = nullptr;
    }
}

// Uses the first three element children of the list. A missing element or attribute answers false
// before m_option or m_pageNodes change.
bool DomainOption::ParsePage(wxXmlNode* list)
{
    wxXmlNode* nodes[3];
    nodes[0] = FirstElement(list->GetChildren());
    nodes[1] = NextElement(nodes[0]);
    nodes[2] = NextElement(nodes[1]);
    wxString values[3][6];
    for (int e = 0; e < 3; ++e) {
        if (!nodes[e])
            return false;
        for (int a = 0; a < kAttributeCount[e]; ++a) {
            if (!nodes[e]->GetAttribute(kPageAttributes[e][a], &values[e][a]))
                return false;
        }
    }

    PageOption option;
    option.width = ParseSize(values[0][0]);
    option.height = ParseSize(values[0][1]);
    option.up = ParseSize(values[1][0]);
    option.down = ParseSize(values[1][1]);
    option.left = ParseSize(values[1][2]);
    option.right = ParseSize(values[1][3]);
    option.author = values[2][0];
    option.owner = values[2][1];
    option.user = values[2][2];
    option.copy = ParseFlag(values[2][3]);
    option.print = ParseFlag(values[2][4]);
    option.edit = ParseFlag(values[2][5]);

    m_option = option;
    for (int e = 0; e < 3; ++e)
        m_pageNodes[e] = nodes[e];
    return true;
}

PageOption DomainOption::GetPageOption() const
{
    wxASSERT(wxIsMainThread());
    return m_option;
}

// A fresh document gives WriteOptionToDocument non-null elements to write into.
void DomainOption::SetPageOption(const PageOption& option)
{
    wxASSERT(wxIsMainThread());
    m_option = option;
    if (!m_page)
        MakeFreshPageDocument();
    WriteOptionToDocument();
}

void DomainOption::MakeFreshPageDocument()
{
    m_page = std::make_unique<wxXmlDocument>();
    // Builds page > option > size, margin, document with no attributes. The document owns the
    // root, and the root owns the rest. WriteOptionToDocument then adds every attribute.
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "page");
    m_page->SetRoot(root);
    auto* list = new wxXmlNode(root, wxXML_ELEMENT_NODE, "option");
    const char* const names[3] = {"size", "margin", "document"};
    for (int e = 0; e < 3; ++e) {
        m_pageNodes[e] = new wxXmlNode(wxXML_ELEMENT_NODE, names[e]);
        list->AddChild(m_pageNodes[e]);
    }
}

void DomainOption::WriteOptionToDocument()
{
    const wxString values[3][6] = {
        {SizeText(m_option.width), SizeText(m_option.height)},
        {SizeText(m_option.up), SizeText(m_option.down), SizeText(m_option.left), SizeText(m_option.right)},
        {m_option.author, m_option.owner, m_option.user, FlagText(m_option.copy), FlagText(m_option.print),
         FlagText(m_option.edit)},
    };
    for (int e = 0; e < 3; ++e)
        for (int a = 0; a < kAttributeCount[e]; ++a)
            SetAttribute(m_pageNodes[e], kPageAttributes[e][a], values[e][a]);
}

// Without a page document, whether none loaded or SetPageOption was never called, nothing is
// written. Serialising to memory first means a failed Save never touches the file.
bool DomainOption::SavePage()
{
    wxASSERT(wxIsMainThread());
    if (!m_page)
        return false;
    wxMemoryOutputStream out;
    {
        wxLogNull quiet;
        if (!m_page->Save(out, 2))
            return false;
    }
    const wxStreamBuffer* buffer = out.GetOutputStreamBuffer();
    return FileUtil::WritePrivateFile(m_userPath, buffer->GetBufferStart(), out.GetSize());
}

wxString DomainOption::GetHelpUrl() const
{
    wxASSERT(wxIsMainThread());
    return m_texts[0];
}

wxString DomainOption::GetSupportUrl() const
{
    wxASSERT(wxIsMainThread());
    return m_texts[2];
}

// Empty when the option file held fewer than five items.
wxString DomainOption::GetUpdateUrl() const
{
    wxASSERT(wxIsMainThread());
    return m_texts[4];
}

wxString DomainOption::GetDownloadUrl() const
{
    wxASSERT(wxIsMainThread());
    return m_texts[5];
}

// Only the path changes; the new file is read at the next Load.
void DomainOption::SetPath(const wxString& optionPath)
{
    wxASSERT(wxIsMainThread());
    m_optionPath = optionPath;
}
