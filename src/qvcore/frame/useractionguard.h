#pragma once
// The one path every action a user starts runs through (a menu command or key, a palette or
// bar button, a list palette line, the status line, a remote command, closing the frame): a
// failing action never escapes; it is logged, reported in one box and the song is left as it
// was (see CommandFailureGuard). An action a termination signal stopped (StoppedBySignal) leaves
// the song as it was, too, and is only logged. A song put back is drawn again whole from what
// it holds. Window thread only.
//
//   guard.Run("Delete Track", [&] { tracks.DeleteTrack(track); });

#include <functional>
#include <gsl/pointers>
#include <string_view>

namespace qv {

class CommandFailureGuard;
class DisplayUpdates;
class IMessageBox;
class IQVBaseWindow;
class IQVContext;

// A window's way to the frame's guard: runs the named action through it; false when it failed.
using UserActionRunner =
    std::function<bool(std::string_view action, const std::function<void()>& step)>;

class UserActionGuard {
 public:
  // Nothing is owned; owner (the frame, owner of the box) may be null, and so may the frame's
  // display updates, which a song put back drops before the display is rebuilt.
  UserActionGuard(gsl::not_null<IQVContext*> context, gsl::not_null<IMessageBox*> messageBox,
                  IQVBaseWindow* owner, DisplayUpdates* displayUpdates = nullptr);

  // Runs the action; false when it failed. The box says "<action> failed: <why>".
  bool Run(std::string_view action, const std::function<void()>& step) const noexcept;

 private:
  void KeepSounds() const;
  bool Restore(std::string_view action, CommandFailureGuard& guard) const;
  void PutBack(std::string_view action, CommandFailureGuard& guard, int signal) const;
  void Report(std::string_view action, std::string_view what) const;

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<IMessageBox*> messageBox_;
  IQVBaseWindow* owner_;
  DisplayUpdates* displayUpdates_;
};

}  // namespace qv
