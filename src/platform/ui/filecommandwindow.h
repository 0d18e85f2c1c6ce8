#pragma once
// The main window's side of the file commands: message boxes owned by the window, the
// recent files at the end of its File menu, and the page window's scrolling.

#include <functional>
#include <vector>

#include "qvcore/io/ifilehandlerwindow.h"

class wxMenu;
class wxWindow;

namespace qv::ui {

class FileCommandWindow final : public io::IFileHandlerWindow {
 public:
  // The toolkit's id of a program command id.
  using MenuId = std::function<int(int)>;

  // None of the pointers is owned; the menu may be null (no recent-file items then). menuId
  // turns the recent files' command ids into the menu's ids; empty keeps them.
  FileCommandWindow(wxWindow* owner, wxMenu* fileMenu, std::function<void()> scrollPageToTop,
                    MenuId menuId = {});

  Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                    Icon icon) override;
  void ShowRecentFiles(const std::vector<MenuItem>& items) override;
  void ScrollPageToTop() override;

  // The program's message-box style word for the buttons and icon.
  [[nodiscard]] static unsigned StyleWord(Buttons buttons, Icon icon);

 private:
  void RemoveRecentFiles();

  wxWindow* owner_;
  wxMenu* fileMenu_;
  std::function<void()> scrollPageToTop_;
  MenuId menuId_;
  std::vector<int> shownIds_;
};

}  // namespace qv::ui
