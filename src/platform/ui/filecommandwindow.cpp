/*
 * Carries out the file handler's requests with wxWidgets: a question becomes a message box whose
 * result id is mapped back to an answer, and recent files become items at the end of a menu. The
 * ids added are remembered, because the next refresh finds the old items by them before it appends
 * new ones.
 */
#include "platform/ui/filecommandwindow.h"

#include <wx/menu.h>
#include <wx/window.h>

#include <array>
#include <map>

#include "platform/ui/messagebox.h"

namespace qv::ui {

namespace {

constexpr std::array<unsigned, 3> kButtonBits{0x0, 0x4, 0x3};  // OK, Yes/No, Yes/No/Cancel
constexpr std::array<unsigned, 4> kIconBits{0x00, 0x40, 0x30, 0x10};

const std::map<int, io::IFileHandlerWindow::Answer>& Answers() {
  using Answer = io::IFileHandlerWindow::Answer;
  static const std::map<int, Answer> answers{
      {kIdOk, Answer::Ok}, {kIdYes, Answer::Yes}, {kIdNo, Answer::No}, {kIdCancel, Answer::Cancel}};
  return answers;
}

}  // namespace

FileCommandWindow::FileCommandWindow(wxWindow* owner, wxMenu* fileMenu,
                                     std::function<void()> scrollPageToTop, MenuId menuId)
    : owner_(owner),
      fileMenu_(fileMenu),
      scrollPageToTop_(std::move(scrollPageToTop)),
      menuId_(std::move(menuId)) {}

// Both tables are indexed by the enumerators' values, so their order must follow the enums: button
// value 2 with icon value 1 gives 0x3 | 0x40 = 0x43.
unsigned FileCommandWindow::StyleWord(Buttons buttons, Icon icon) {
  return kButtonBits[static_cast<std::size_t>(buttons)] | kIconBits[static_cast<std::size_t>(icon)];
}

io::IFileHandlerWindow::Answer FileCommandWindow::MessageBox(const std::string& text,
                                                             const std::string& caption,
                                                             Buttons buttons, Icon icon) {
  const int result = ShowMessageBox(owner_, text, caption, StyleWord(buttons, icon));
  const auto found = Answers().find(result);
  if (found != Answers().end()) return found->second;
  // A result that is not in the table counts as the negative answer: No for a Yes/No box, Cancel
  // for the others.
  return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

void FileCommandWindow::RemoveRecentFiles() {
  if (fileMenu_ == nullptr) return;
  for (const int id : shownIds_)
    if (auto* item = fileMenu_->FindItem(id)) fileMenu_->Destroy(item);
  shownIds_.clear();
  const auto count = fileMenu_->GetMenuItemCount();
  // With the items gone, the separator added before them is last. A separator that already ended
  // the menu before the first refresh is removed too, and ShowRecentFiles then appends its own.
  if (count > 0) {
    auto* last = fileMenu_->FindItemByPosition(count - 1);
    if (last->IsSeparator()) fileMenu_->Destroy(last);
  }
}

void FileCommandWindow::ShowRecentFiles(const std::vector<MenuItem>& items) {
  if (fileMenu_ == nullptr) return;
  RemoveRecentFiles();
  fileMenu_->AppendSeparator();
  for (const auto& [id, text] : items) {
    wxString label = wxString::FromUTF8(text);
    label.Replace("&", "&&");  // a path's "&" is no accelerator
    // The mapped id is the one remembered, since FindItem searches by the id the menu holds.
    const int menuId = menuId_ ? menuId_(id) : id;
    fileMenu_->Append(menuId, label);
    shownIds_.push_back(menuId);
  }
}

void FileCommandWindow::ScrollPageToTop() {
  if (scrollPageToTop_) scrollPageToTop_();
}

}  // namespace qv::ui
