// The shared settings of the converter records.
#include "RecordTexts.h"

#include "AppGlobals.h"
#include "DomainOption.h"
#include "NarrowText.h"
#include "ProductInfo.h"

namespace {

bool CarriedWhole(const wxString& password)
{
    std::string narrow;
    return password.empty() || ToNarrowPath(password, narrow);
}

}  // namespace

RecordTexts::RecordTexts(const wxString& title)
    : option(TheDomainOption ? TheDomainOption->GetPageOption() : PageOption()),
      author(ToNarrowText(option.author)),
      creator(ToNarrowText(ProductInfo::GetProductDisplayName())),
      title(ToNarrowText(title)),
      owner(ToNarrowText(option.owner)),
      user(ToNarrowText(option.user)),
      passwordsWhole(CarriedWhole(option.owner) && CarriedWhole(option.user))
{
}
