/*
 * Adds a font button to the lyric form: OnButton sends that one button to the system font dialog
 * and leaves the others to the form's rules.
 */
#include "gui/dlg/lyricdlg.h"

#include "gui/dlg/fontchooser.h"
#include "qvcore/dlg/lyricform.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {
namespace {

constexpr int kLyricFontButton = 3153;

}  // namespace

LyricDlg::LyricDlg(wxWindow* parent, records::LyricArgs& args, gsl::not_null<IQVContext*> context,
                   gsl::not_null<LogFont*> font)
    : FormDialog(parent, std::make_unique<LyricForm>(args, context->GetActiveUnitName())),
      font_(font) {}

void LyricDlg::OnButton(int id) {
  if (id == kLyricFontButton) {
    // The answer is not needed, since ChooseFont leaves the font untouched on cancel.
    gui::ChooseFont(this, *font_);
    return;
  }
  FormDialog::OnButton(id);
}

}  // namespace qv::dlg
