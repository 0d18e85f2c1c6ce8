#pragma once
// What the file commands need of the main window: its message boxes, the recent files at the
// end of its File menu and the page window's scrolling.

#include <string>
#include <utility>
#include <vector>

namespace qv::io {

class IFileHandlerWindow {
 public:
  enum class Buttons { Ok, YesNo, YesNoCancel };
  enum class Icon { None, Information, Warning, Error };
  // A closed box answers Cancel (or No without a Cancel button).
  enum class Answer { Ok, Yes, No, Cancel };
  // A recent-file menu item: command id and text.
  using MenuItem = std::pair<int, std::string>;

  virtual ~IFileHandlerWindow() = default;
  virtual Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                            Icon icon) = 0;
  // Replaces the recent-file items of the File menu: a separator, then the items in order.
  virtual void ShowRecentFiles(const std::vector<MenuItem>& items) = 0;
  virtual void ScrollPageToTop() = 0;
};

}  // namespace qv::io
