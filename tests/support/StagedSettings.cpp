// The settings globals from the staged install.
#include "StagedSettings.h"

#include <string>

#include "AppGlobals.h"
#include "DomainConfig.h"
#include "DomainInterface.h"
#include "DomainOption.h"
#include "ImageUtil.h"
#include "ProductInfo.h"
#include "TestSupport.h"

namespace testsupport {

// Call this once per process, since each call creates the globals anew with new. The settings file
// goes to ProductInfo::GetSettingsPath(), while the option file, theme archive and layout come
// from StageDir().
void InstallStagedSettings()
{
    const std::string stage = StageDir();
    ImageUtil::SetThemeArchivePath(stage + "/Themes/default.zip");
    TheDomainConfig = new DomainConfig(ProductInfo::GetSettingsPath());
    TheDomainOption = new DomainOption(stage + "/option.cfg");
    TheDomainOption->Load();
    TheDomainInterface = new DomainInterface(stage + "/Themes/face.xml");
}

}  // namespace testsupport
