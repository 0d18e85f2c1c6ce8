#pragma once
// The Edit Selected Lyrics dialog (resource 5001). Construct with the parent window, the
// record and the context (for the unit name); Run() answers 1 for OK. "Choose..." opens the
// font dialog on the record's font and changes it in place.

#include <gsl/pointers>

#include "gui/dlg/formdialog.h"
#include "qvcore/records/selectedlyricsargs.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::dlg {

class SelectedLyricsDlg final : public gui::FormDialog {
 public:
  SelectedLyricsDlg(wxWindow* parent, records::SelectedLyricsArgs& args,
                    gsl::not_null<IQVContext*> context);

 protected:
  void OnButton(int id) override;

 private:
  records::SelectedLyricsArgs& args_;
};

}  // namespace qv::dlg
