/*
 * Builds the stave form from the record, a duplicate-title check, a title-editing callback and a
 * spacing limit taken from the page size and line gap.
 */
#include "gui/dlg/addstavedlg.h"

#include "qvcore/dlg/addstaveform.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {
namespace {

AddStaveForm::EditTitles TitlesOf(IQVContext* context, std::shared_ptr<Stave> stave) {
  // The callback shares ownership of the stave but holds a plain context pointer, so the context
  // must outlive it.
  return [context, stave = std::move(stave)]() -> std::string {
    if (!stave) return {};
    if (IObjectEditors* editors = context->GetObjectEditors()) editors->EditStaveTitles(stave);
    return stave->GetName();
  };
}

}  // namespace

std::function<bool(const std::string&)> OtherStaveHas(std::shared_ptr<Stave> stave,
                                                      StaveFinder finder) {
  return [stave = std::move(stave), finder = std::move(finder)](const std::string& title) {
    // Calling an empty std::function would throw, so without a finder no title counts as taken.
    if (!finder) return false;
    const std::shared_ptr<Stave> found = finder(title);
    // Compares identity, not names, so the stave may keep its own title.
    return found && found != stave;
  };
}

// Both callbacks copy the stave; arguments have no fixed evaluation order, so moving it into one
// could leave the other empty.
AddStaveDlg::AddStaveDlg(wxWindow* parent, records::AddStaveArgs& args,
                         gsl::not_null<IQVContext*> context, std::shared_ptr<Stave> stave,
                         StaveFinder finder)
    : FormDialog(
          parent,
          std::make_unique<AddStaveForm>(
              args, OtherStaveHas(stave, std::move(finder)), TitlesOf(context, stave),
              bl::StaveListUtils::MostBufferSpace(context->GetPageSize(), context->GetLineGap()))) {
}

}  // namespace qv::dlg
