// Initialises the wx base library once for a headless test program (link
// cdtestsupport_wxbase; GUI test programs start a whole application instead).
#include <gtest/gtest.h>
#include <wx/init.h>

namespace {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Its start-up installs the program's file-name converter (platform/FileNames), as
        // the program's own does, in every test program that links it.
        m_init = new wxInitializer;
    }
    void TearDown() override { delete m_init; }

private:
    wxInitializer* m_init = nullptr;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace
