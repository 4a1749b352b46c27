// The shared settings of the converter records.
#include "RecordTexts.h"

#include <memory>

#include "DocmillService.h"
#include "NarrowText.h"
#include "ProductInfo.h"
#include "RunView.h"

namespace {

PageOption RunPageOption()
{
    std::shared_ptr<RunView> view = GetRunView();
    return view ? view->GetPageOption() : PageOption();
}

}  // namespace

const int RecordTexts::kPasswordNotCarried = DM_ERROR_ARGUMENT;

RecordTexts::RecordTexts(const wxString& title)
    : option(RunPageOption()),
      author(ToNarrowText(option.author)),
      creator(ToNarrowText(ProductInfo::GetProductDisplayName())),
      title(ToNarrowText(title)),
      owner(ToNarrowText(option.owner)),
      user(ToNarrowText(option.user)),
      passwordsWhole(IsWholeText(option.owner) && IsWholeText(option.user))
{
}
