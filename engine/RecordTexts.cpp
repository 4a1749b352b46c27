// The shared settings of the converter records.
#include "RecordTexts.h"

#include <memory>

#include "DocmillService.h"
#include "DomainProduct.h"
#include "NarrowText.h"
#include "ProductInfo.h"
#include "PromptService.h"
#include "RunView.h"

namespace {

PageOption RunPageOption()
{
    std::shared_ptr<RunView> view = GetRunView();
    return view ? view->GetPageOption() : PageOption();
}

}  // namespace

const int RecordTexts::kPasswordNotCarried = DM_ERROR_ARGUMENT;
const int RecordTexts::kNoTextRoom = DM_ERROR_PAGE_SETUP;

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

int RecordTexts::CheckTextRoom(const wxString& outputName) const
{
    const wxString refusal = CheckPageRoom(option);
    if (refusal.empty())
        return 0;
    // The dialog refuses such margins; they come from a page file edited by hand. The row's
    // "Failed" and its code alone would not say what to change.
    TellFileNotice(refusal + "\nChange the margins in Preference. Not written: ",
                   outputName + DomainProduct::GetOutputExt());
    return kNoTextRoom;
}
