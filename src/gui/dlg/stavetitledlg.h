#pragma once
// The Stave Titles dialog (resource 4067). Construct with the parent window, the record, the
// context, the stave being edited and the look-up of a stave by title; Run() answers 1 for
// OK. "Font..." edits the dialog's copy of the font, which reaches the record on OK.

#include <gsl/pointers>
#include <memory>

#include "gui/dlg/addstavedlg.h"
#include "gui/dlg/formdialog.h"
#include "qvcore/records/stavetitleargs.h"

namespace qv::dlg {

class StaveTitleForm;

class StaveTitleDlg final : public gui::FormDialog {
 public:
  StaveTitleDlg(wxWindow* parent, records::StaveTitleArgs& args, gsl::not_null<IQVContext*> context,
                std::shared_ptr<Stave> stave, StaveFinder finder);

 protected:
  void OnButton(int id) override;
};

}  // namespace qv::dlg
