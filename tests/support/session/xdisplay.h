#pragma once
// The X display the program shows its windows on, and real input through the XTEST
// extension: keys as the keyboard sends them and the pointer as the mouse moves it. The
// program's windows are found by its process id; without a window manager (Xvfb) a window is
// given the keyboard with XSetInputFocus.
//
//   XDisplay display(":1", cookie);
//   for (const auto& window : display.WindowsOf(pid)) ...
//   display.Focus(window.id);
//   display.Keys("ctrl+o");
//   display.Type("/tmp/song.qvw");

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/session/screenimage.h"

namespace qv::test {

// The authorization protocol of the cookies XDisplay opens displays with.
inline constexpr std::string_view kCookieProtocol = "MIT-MAGIC-COOKIE-1";

struct TopWindow {
  unsigned long id = 0;
  std::string title;
  bool dialog = false;  // a dialog or message box rather than the main window or a menu
  ScreenRect rect;
};

class XDisplay {
 public:
  // How long one ping waits for its answer before another is sent.
  static constexpr std::chrono::milliseconds kPingRound{250};

  // Opens the display with the cookie (MIT-MAGIC-COOKIE-1); throws std::runtime_error when it
  // cannot, or when the display has no XTEST.
  XDisplay(const std::string& name, const std::string& cookie);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // The mapped top-level windows of the process, oldest first.
  [[nodiscard]] std::vector<TopWindow> WindowsOf(pid_t pid);
  // Whether the window still exists and is mapped.
  [[nodiscard]] bool IsShown(unsigned long window);

  // Raises the window and gives it the keyboard, then pauses while its toolkit takes the focus
  // in; no pause when the window has the keyboard already.
  void Focus(unsigned long window);
  // Whether the window's program answers a ping (_NET_WM_PING) within the limit. Its toolkit
  // reads the ping only once it has handled every event that came before it, so an answer
  // means the keys and clicks sent so far have been taken.
  bool Ping(unsigned long window, std::chrono::milliseconds limit);
  // A key with modifiers, "+" between them: "Return", "ctrl+o", "alt+f", "shift+F5", "Next".
  // Key names are X key symbol names.
  void Keys(std::string_view combo);
  // Printable ASCII text, typed key by key with Shift where a character needs it.
  void Type(std::string_view text);

  void MoveTo(int x, int y);
  void Click(int x, int y, int button = 1);
  // Presses at `from`, moves in steps to `to` and releases there once the window under the
  // pointer has taken the moves.
  void Drag(int fromX, int fromY, int toX, int toY, int steps = 8, int button = 1);

  [[nodiscard]] Image Grab(const ScreenRect& rect);
  [[nodiscard]] ScreenRect ScreenSize();

 private:
  struct State;
  std::unique_ptr<State> state_;

  // Whether the top-level window under the pointer answers a ping within the limit.
  bool TakesPointerInput(std::chrono::milliseconds limit);
  void SendKey(unsigned keycode, bool press);
  void Settle(std::chrono::milliseconds pause = std::chrono::milliseconds(15));
};

}  // namespace qv::test
