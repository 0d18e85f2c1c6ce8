/*
 * Gives the stave title form a title check made from the stave and the finder. The font button is
 * handled here and other buttons go to the base class.
 */
#include "gui/dlg/stavetitledlg.h"

#include "gui/dlg/fontchooser.h"
#include "qvcore/dlg/stavetitleform.h"

namespace qv::dlg {
namespace {

constexpr int kStaveTitleFontButton = 3115;

}  // namespace

StaveTitleDlg::StaveTitleDlg(wxWindow* parent, records::StaveTitleArgs& args,
                             gsl::not_null<IQVContext*>, std::shared_ptr<Stave> stave,
                             StaveFinder finder)
    : FormDialog(parent, std::make_unique<StaveTitleForm>(
                             args, OtherStaveHas(std::move(stave), std::move(finder)))) {}

void StaveTitleDlg::OnButton(int id) {
  if (id == kStaveTitleFontButton) {
    // The cast holds because the constructor gives the base class a StaveTitleForm.
    gui::ChooseFont(this, static_cast<StaveTitleForm&>(GetForm()).Font());
    return;
  }
  FormDialog::OnButton(id);
}

}  // namespace qv::dlg
