/*
 * Runs the tab form and opens the font chooser on the font the record pointed to at construction.
 */
#include "gui/dlg/tabdlg.h"

#include "gui/dlg/fontchooser.h"
#include "qvcore/dlg/tabform.h"

namespace qv::dlg {
namespace {

constexpr int kTabFontButton = 3032;

}  // namespace

TabDlg::TabDlg(wxWindow* parent, records::TabArgs& args, gsl::not_null<IQVContext*>)
    : FormDialog(parent, std::make_unique<TabForm>(args)), font_(args.fontRef) {}

void TabDlg::OnButton(int id) {
  if (id == kTabFontButton) {
    // The record may carry no font; the button then does nothing.
    if (font_) gui::ChooseFont(this, *font_);
    return;
  }
  FormDialog::OnButton(id);
}

}  // namespace qv::dlg
