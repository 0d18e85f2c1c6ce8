#pragma once
// The main frame window as the model sees it: the warnings it shows under its caption and the
// menu commands queued to it. The object editors are IObjectEditors.

#include <cstdint>
#include <functional>
#include <string>

namespace qv {

class IQVBaseWindow {
 public:
  // Whether the user may switch a warning off.
  enum class CanDisableWarning : std::int32_t {
    Yes = 0,  // asked with the warning dialog and its "Don't show me this message again" box
    No = 1,   // a plain message box, always shown
  };
  // True while the warning is switched on.
  using WarningGetter = std::function<bool()>;
  // Called with false when the user asks not to see the warning again.
  using WarningSetter = std::function<void(bool)>;

  virtual ~IQVBaseWindow() = default;

  // Shows a warning under the window's caption: true to go on, false when the user cancelled.
  // A warning switched off answers true at once; No always answers true.
  virtual bool ShowWarning(const std::string& text, CanDisableWarning choice,
                           const WarningGetter& isOn, const WarningSetter& setOn) = 0;

  // Queues a menu command to the frame window, as if its menu item had been chosen.
  virtual void PostCommand(int command) = 0;
};

}  // namespace qv
