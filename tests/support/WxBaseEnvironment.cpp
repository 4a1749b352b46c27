// Initialises the wx base library once for a headless test program (link
// cdtestsupport_wxbase; GUI test programs start a whole application instead).
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/string.h>
#include <wx/strconv.h>

namespace {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_init = new wxInitializer;
        // File names as the program carries them: wxGTK's start-up installs this converter
        // (bytes that are not UTF-8 kept as private-use characters); without a GUI the
        // base library would read names in the locale's code page instead.
        m_fileNames = new wxConvBrokenFileNames(wxString("UTF-8"));
        m_previousFileNames = wxConvFileName;
        wxConvFileName = m_fileNames;
    }
    void TearDown() override
    {
        wxConvFileName = m_previousFileNames;
        delete m_fileNames;
        delete m_init;
    }

private:
    wxInitializer* m_init = nullptr;
    wxMBConv* m_fileNames = nullptr;
    wxMBConv* m_previousFileNames = nullptr;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace
