#pragma once
// Answers every modal dialog through a script instead of a user, as long as it lives: the
// script gets the dialog (already set up, not shown) and answers the button that closes it.
// Message boxes are answered with OK and their texts kept, so a script that presses OK on a
// refused form sees the refusal and never waits.
//
//   test::ScriptedDialogs answers([](wxDialog& dialog) {
//     auto& form = dynamic_cast<gui::FormDialog&>(dialog);
//     ...set controls...
//     return form.Accept() ? wxID_OK : wxID_CANCEL;
//   });

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <functional>
#include <string>
#include <vector>

namespace qv::test {

class ScriptedDialogs final : public wxModalDialogHook {
 public:
  using Script = std::function<int(wxDialog&)>;

  explicit ScriptedDialogs(Script script) : script_(std::move(script)) { Register(); }
  ~ScriptedDialogs() override { Unregister(); }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  std::vector<std::string> messages;  // texts of the message boxes answered
  int dialogsRun = 0;                 // dialogs other than message boxes

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
      messages.push_back(box->GetMessage().utf8_string());
      return wxID_OK;
    }
    ++dialogsRun;
    return script_(*dialog);
  }
  void Exit(wxDialog*) override {}

 private:
  Script script_;
};

}  // namespace qv::test
