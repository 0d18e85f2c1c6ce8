#pragma once
// The tool bar's rules: a click selects the button's tool (flipping between the plain and the
// inverted variant of a tool family) or posts its menu command; the button of the current tool
// is shown pressed, following "Context.MusicTool" from whatever chose the tool. Window thread
// only.
//
//   IconBarController bar(context, notifier, [&](int command) { frame.PostCommand(command); },
//                         [&](std::size_t button, int state) { buttons[button]->SetState(state);
//                         });

#include <boost/signals2/connection.hpp>
#include <cstddef>
#include <functional>
#include <gsl/pointers>
#include <string>
#include <vector>

namespace qv {

class INotifier;
class IQVContext;

class IconBarController {
 public:
  using PostCommand = std::function<void(int command)>;
  // A button's new look: 0 released, 1 pressed, 2 pressed with the alternate picture.
  using SetButtonState = std::function<void(std::size_t button, int state)>;

  // Subscribes to the current tool with its last value, so the right button is pressed at once.
  IconBarController(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                    PostCommand post, SetButtonState setState);

  void ButtonClicked(int commandId);
  // The tool named by "Context.MusicTool"; a name without a button changes nothing.
  void OnToolChanged(const std::string& toolName);

  [[nodiscard]] int State(std::size_t button) const { return states_.at(button); }

 private:
  void ReleaseAllButtons();
  void SetState(std::size_t button, int state);

  gsl::not_null<IQVContext*> context_;
  PostCommand post_;
  SetButtonState setState_;
  std::vector<int> states_;
  boost::signals2::scoped_connection toolConnection_;
};

// The part of a bar to repaint when its width changes: from 5 pixels left of the previous
// width (0 below 6) to the new width; empty when the bar shrank past it.
struct StripDamage {
  int left = 0;
  int right = 0;
  bool operator==(const StripDamage&) const = default;
};
[[nodiscard]] StripDamage ResizeDamage(int previousWidth, int newWidth);

}  // namespace qv
