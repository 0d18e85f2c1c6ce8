/*
 * Puts the paste filter form in a window whose size follows the controls on show. Set-up fixes the
 * size of the controller list and fits the window, and a press of the advanced button fits it
 * again.
 */
#include "gui/dlg/pastefiltersdlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <map>
#include <memory>

#include "qvcore/dlg/pastefiltersform.h"

namespace qv::dlg {
namespace {
constexpr int kControllerListWidth = 180;
constexpr int kControllerListHeight = 200;
}  // namespace

PasteSpecialDlg::PasteSpecialDlg(wxWindow* parent, const std::vector<std::string>& controllerNames,
                                 gsl::not_null<FilterList*> filters, FilterList::Type set,
                                 const std::string& caption)
    : FormDialog(parent,
                 std::make_unique<PasteSpecialForm>(controllerNames, *filters, set, caption)) {}

void PasteSpecialDlg::OnButton(int id) {
  // The base class acts first, because FitForm reads which controls are visible after the press.
  FormDialog::OnButton(id);
  if (id == PasteSpecialForm::kAdvanced) FitForm();
}

// The controller names are short: a narrow list keeps the columns of the dialog narrow.
void PasteSpecialDlg::SetupWindow() {
  if (wxWindow* list = Control(PasteSpecialForm::kControllers)) {
    list->SetInitialSize(FromDIP(wxSize(kControllerListWidth, kControllerListHeight)));
    list->SetMinSize(FromDIP(wxSize(kControllerListWidth, kControllerListHeight)));
  }
  FitForm();
}

void PasteSpecialDlg::FitForm() {
  std::map<wxStaticBoxSizer*, bool> boxes;
  for (const auto& [id, window] : Controls()) {
    auto* box = dynamic_cast<wxStaticBox*>(window->GetParent());
    auto* sizer = box ? dynamic_cast<wxStaticBoxSizer*>(box->GetContainingSizer()) : nullptr;
    // One visible control keeps its box: a hidden and a shown one give false || true. Controls
    // without a positive id do not count.
    if (id > 0 && sizer) boxes[sizer] = boxes[sizer] || window->IsShown();
  }
  for (const auto& [sizer, shown] : boxes) GetSizer()->Show(sizer, shown, true);
  Layout();
  // The hints follow the new layout, as the minimum size of a larger form would stop the window
  // from shrinking.
  GetSizer()->SetSizeHints(this);
  Fit();
}

}  // namespace qv::dlg
