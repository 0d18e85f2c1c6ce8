/*
 * Turns a style word into toolkit flags, runs the modal box and turns its result back into the
 * program's button code. Three constant tables hold the pairs, and both conversions search them
 * row by row. The conversions keep no state, so they also work without a window.
 */
#include "platform/ui/messagebox.h"

#include <wx/msgdlg.h>

#include <array>

#include "common/log.h"
#include "common/loglines.h"

namespace qv::ui {

namespace {

struct ButtonRow {
  unsigned buttons;
  long flags;
};
constexpr std::array kButtons{
    ButtonRow{0, wxOK},
    ButtonRow{1, wxOK | wxCANCEL},
    ButtonRow{3, wxYES_NO | wxCANCEL},
    ButtonRow{4, wxYES_NO},
};

struct IconRow {
  unsigned icon;
  long flags;
};
constexpr std::array kIcons{
    IconRow{0x10, wxICON_ERROR},
    IconRow{0x20, wxICON_QUESTION},
    IconRow{0x30, wxICON_WARNING},
    IconRow{0x40, wxICON_INFORMATION},
};

struct ResultRow {
  int wxResult;
  int code;
};
constexpr std::array kResults{
    ResultRow{wxID_OK, kIdOk},
    ResultRow{wxID_CANCEL, kIdCancel},
    ResultRow{wxID_YES, kIdYes},
    ResultRow{wxID_NO, kIdNo},
};

}  // namespace

// For 0x24 the low bits give 4, which is Yes/No, and the high bits give 0x20, the question icon.
// Button bits without a row, such as 2, keep the plain OK button; icon bits without a row add no
// icon.
long MessageBoxStyleFlags(unsigned styleWord) {
  long flags = wxOK;
  for (const auto& row : kButtons)
    if (row.buttons == (styleWord & 0x0F)) flags = row.flags;
  for (const auto& row : kIcons)
    if (row.icon == (styleWord & 0xF0)) flags |= row.flags;
  return flags;
}

// A result without a row counts as Cancel, so an unexpected end of the box never reads as consent.
int MessageBoxResultCode(int wxResult) {
  for (const auto& row : kResults)
    if (row.wxResult == wxResult) return row.code;
  return kIdCancel;
}

int ShowMessageBox(wxWindow* owner, const std::string& text, const std::string& caption,
                   unsigned styleWord) {
  // Without an owner the toolkit would pick the top window, which may be the splash that
  // closes itself while the box is up and leaves the box a freed parent.
  const long noParent = owner == nullptr ? wxDIALOG_NO_PARENT : 0;
  wxMessageDialog dialog(owner, wxString::FromUTF8(text), wxString::FromUTF8(caption),
                         MessageBoxStyleFlags(styleWord) | noParent);
  // Logged before the modal call, which blocks until the user answers, so the log shows a box that
  // is still open.
  QV_LOG_INFO(loglines::kMessageBoxShown, caption, text);
  const int answer = MessageBoxResultCode(dialog.ShowModal());
  QV_LOG_INFO(loglines::kMessageBoxAnswered, caption, answer);
  return answer;
}

}  // namespace qv::ui
