#pragma once
// The System Exclusive dialog (resource 4042): position, message and track, and three buttons
// working on the message edit as it stands: "Checksum" appends the checksum byte, "Load"
// replaces the text with the bytes of a ".syx" file, "Save" writes the text's bytes to one
// (whole or not at all; a failure is shown).
// Both file dialogs start in the music folder. Run() answers 1 for OK.

#include <wx/textctrl.h>

#include <gsl/pointers>
#include <string>

#include "gui/dlg/formdialog.h"
#include "qvcore/records/sysexargs.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::dlg {

class SysExDlg final : public gui::FormDialog {
 public:
  static constexpr int kMessage = 3210;
  static constexpr int kSave = 3211;
  static constexpr int kLoad = 3212;
  static constexpr int kChecksum = 3213;

  // title: the parent window's, for the boxes the dialog shows.
  SysExDlg(wxWindow* parent, records::SysExArgs& args, gsl::not_null<IQVContext*> context,
           std::string title);

  void AppendChecksum();
  void Load();
  void Save();

 protected:
  void OnButton(int id) override;

 private:
  [[nodiscard]] wxTextCtrl& MessageEdit() const;

  gsl::not_null<IQVContext*> context_;
  std::string title_;
};

}  // namespace qv::dlg
