/*
 * Gives the text form the record and the active unit name, and keeps the caller's font for the
 * font button.
 */
#include "gui/dlg/textdlg.h"

#include "gui/dlg/fontchooser.h"
#include "qvcore/dlg/textform.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {
namespace {

constexpr int kTextFontButton = 3173;

}  // namespace

TextDlg::TextDlg(wxWindow* parent, records::TextArgs& args, gsl::not_null<IQVContext*> context,
                 gsl::not_null<LogFont*> font)
    : FormDialog(parent, std::make_unique<TextForm>(args, context->GetActiveUnitName())),
      font_(font) {}

void TextDlg::OnButton(int id) {
  if (id == kTextFontButton) {
    // The chooser works on the caller's own font, not a copy, so that font must outlive the
    // dialog.
    gui::ChooseFont(this, *font_);
    return;
  }
  FormDialog::OnButton(id);
}

}  // namespace qv::dlg
