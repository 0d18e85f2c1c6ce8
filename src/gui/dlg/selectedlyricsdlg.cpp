/*
 * Gives the lyrics form the record and the active unit name, and handles the font button itself.
 * Other buttons go to the base class.
 */
#include "gui/dlg/selectedlyricsdlg.h"

#include <memory>

#include "gui/dlg/fontchooser.h"
#include "qvcore/dlg/selectedlyricsform.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {

SelectedLyricsDlg::SelectedLyricsDlg(wxWindow* parent, records::SelectedLyricsArgs& args,
                                     gsl::not_null<IQVContext*> context)
    : FormDialog(parent, std::make_unique<SelectedLyricsForm>(args, context->GetActiveUnitName())),
      args_(args) {}

void SelectedLyricsDlg::OnButton(int id) {
  if (id == SelectedLyricsForm::kChooseFont) {
    gui::ChooseFont(this, args_.font);
    return;
  }
  FormDialog::OnButton(id);
}

}  // namespace qv::dlg
