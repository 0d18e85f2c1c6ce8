#pragma once
// Message boxes with the program's style words: the low four bits choose the buttons
// (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No), bits 4-7 the icon (0x10 error,
// 0x20 question, 0x30 warning, 0x40 information). The result is the code of the button
// pressed: 1 OK, 2 Cancel, 6 Yes, 7 No.

#include <string>

class wxWindow;

namespace qv::ui {

enum MessageBoxResult : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// wxWidgets dialog style flags for a style word.
[[nodiscard]] long MessageBoxStyleFlags(unsigned styleWord);
// The program's button code for a wxWidgets dialog result (wxID_OK, wxID_YES, ...).
[[nodiscard]] int MessageBoxResultCode(int wxResult);

// Shows a modal message box and answers the button code.
int ShowMessageBox(wxWindow* owner, const std::string& text, const std::string& caption,
                   unsigned styleWord);

}  // namespace qv::ui
