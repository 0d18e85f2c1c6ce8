#pragma once
// The modeless "Processing..." box (resource 4052) with one line of progress text. SetText
// is for the window thread; PostText may be called from any thread: the text travels by value
// to the window thread, so nothing is shared and nothing is lost. The box is shown by its
// caller and destroyed with the object.

#include <wx/dialog.h>

#include <string>

class wxStaticText;

namespace qv::dlg {

class ProcessDlg final : public wxDialog {
 public:
  explicit ProcessDlg(wxWindow* parent);

  // Window thread only.
  void SetText(const std::string& text);
  // Any thread.
  void PostText(std::string text);

  [[nodiscard]] std::string GetText() const;

 private:
  wxStaticText* text_ = nullptr;
};

}  // namespace qv::dlg
