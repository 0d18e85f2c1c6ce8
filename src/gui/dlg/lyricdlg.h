#pragma once
// The Edit Lyric dialog (resource 4046). Construct with the parent window, the record, the
// context (for the unit name) and the opener's font (not owned); Run() answers 1 for OK.
// "Font..." changes the opener's font at once, whatever closes the dialog.

#include <gsl/pointers>

#include "gui/dlg/formdialog.h"
#include "qvcore/foundation/logfont.h"
#include "qvcore/records/lyricargs.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::dlg {

class LyricDlg final : public gui::FormDialog {
 public:
  LyricDlg(wxWindow* parent, records::LyricArgs& args, gsl::not_null<IQVContext*> context,
           gsl::not_null<LogFont*> font);

 protected:
  void OnButton(int id) override;

 private:
  gsl::not_null<LogFont*> font_;
};

}  // namespace qv::dlg
