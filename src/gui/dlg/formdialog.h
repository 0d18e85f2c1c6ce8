#pragma once
// A modal transfer dialog built from a form model: the controls come from the form's table,
// the form's state is copied into them and back around every user action, the form's rules
// run in between. Run() is the whole pattern: set-up transfer and set-up, the modal loop, on
// OK the close check and the transfer into the record; Cancel transfers nothing. Tests drive
// the same steps without the modal loop: Prepare(), set controls, Accept().
//
//   records::ClefArgs args{.displaySize = 100};
//   gui::ClefDlg dialog(frame, args);
//   if (dialog.Run() == gui::kDialogOk) ApplyClef(args);

#include <wx/dialog.h>

#include <map>
#include <memory>
#include <string>

#include "gui/dlg/dialogbuilder.h"
#include "qvcore/dlg/form.h"

namespace qv::gui {

// What Run() answers, as the program counts dialog results.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

class FormDialog : public wxDialog {
 public:
  FormDialog(wxWindow* parent, std::unique_ptr<dlg::Form> form);
  ~FormDialog() override;

  // 1 when the dialog closed with OK and the record was written, 2 otherwise.
  int Run();
  // The set-up transfer and set-up, once.
  void Prepare();
  // OK without the modal loop: shows the refusal and answers false, or writes the record.
  bool Accept();

  [[nodiscard]] wxWindow* Control(int id) const;
  [[nodiscard]] dlg::Form& GetForm() { return *form_; }
  [[nodiscard]] const ControlWindows& Controls() const { return controls_; }

  // Copies the controls into the form state and back (the window layer's half of each step).
  void ReadControls();
  void WriteControls();
  // A user action on a control: the form's rule runs between the two copies.
  void Dispatch(int id, dlg::ControlEvent event);
  // The form's idle rules between the two copies.
  void RunIdleRules();
  // Every way of closing the modal dialog passes here; the form hears of it first.
  void EndModal(int code) override;

 protected:
  // A push button other than OK and Cancel; by default the form's rule.
  virtual void OnButton(int id);
  // Runs after the form's set-up, for what only the window can do (links, swatches).
  virtual void SetupWindow() {}
  // Shows the refusal's boxes and puts the focus where it says.
  void ShowRefusal(const dlg::Refusal& refusal);

 private:
  void BindControls();
  void OnOk(wxCommandEvent& event);
  void OnText(int id);
  void OnFocusLost(int id, wxFocusEvent& event);
  void CheckLeftField(int id);
  void ShowRadioGroupsWithNoneChecked();
  void TakeFocusRequest();
  template <typename Step>
  void Guarded(Step step);

  std::unique_ptr<dlg::Form> form_;
  ControlWindows controls_;
  std::map<int, std::string> acceptedTexts_;
  bool prepared_ = false;
  // One refusal at a time: a field check queued before a refusal was shown, or due while one
  // is shown, would only repeat it.
  bool refusalShown_ = false;
  unsigned refusalsShown_ = 0;
};

}  // namespace qv::gui
