#pragma once
// Answers every modal dialog and message box at once, as long as it lives, and keeps the
// texts of the message boxes it answered.

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

namespace qv::test {

class ModalAnswers final : public wxModalDialogHook {
 public:
  // answer: the button pressed (wxID_OK, wxID_YES, wxID_NO, wxID_CANCEL).
  explicit ModalAnswers(int answer = wxID_OK) : answer_(answer) { Register(); }
  ~ModalAnswers() override { Unregister(); }
  ModalAnswers(const ModalAnswers&) = delete;
  ModalAnswers& operator=(const ModalAnswers&) = delete;

  void SetAnswer(int answer) { answer_ = answer; }
  std::vector<std::string> texts;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
      texts.push_back(box->GetMessage().utf8_string());
    }
    return answer_;
  }
  void Exit(wxDialog*) override {}

 private:
  int answer_;
};

}  // namespace qv::test
