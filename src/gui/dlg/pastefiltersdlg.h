#pragma once
// The Paste Special and MIDI Filters dialog (resource 4033). Construct with the parent window,
// the controller names (entry n is controller n), the filter sets it edits (the context's;
// replaced on OK, untouched on Cancel), the set it opens on (Default: every set selectable)
// and the caption; Run() answers 1 for OK.
//
//   dlg::PasteSpecialDlg dialog(frame, context.GetControlChangeList(), &context.GetFilters(),
//                               FilterList::Type::PasteSpecial, "Paste Special");

#include <gsl/pointers>
#include <string>
#include <vector>

#include "gui/dlg/formdialog.h"
#include "qvcore/foundation/filterlist.h"

namespace qv::dlg {

class PasteSpecialDlg final : public gui::FormDialog {
 public:
  PasteSpecialDlg(wxWindow* parent, const std::vector<std::string>& controllerNames,
                  gsl::not_null<FilterList*> filters, FilterList::Type set,
                  const std::string& caption);

 protected:
  void OnButton(int id) override;
  void SetupWindow() override;

 private:
  // The boxes of the advanced groups follow their controls; the window fits the form shown.
  void FitForm();
};

}  // namespace qv::dlg
