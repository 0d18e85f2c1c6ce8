#include "qvcore/frame/useractionguard.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "common/log.h"
#include "common/loglines.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/frame/commandfailureguard.h"
#include "qvcore/frame/editcommandservices.h"
#include "qvcore/model/isong.h"

namespace qv {

UserActionGuard::UserActionGuard(gsl::not_null<IQVContext*> context,
                                 gsl::not_null<IMessageBox*> messageBox, IQVBaseWindow* owner,
                                 DisplayUpdates* displayUpdates)
    : context_(context), messageBox_(messageBox), owner_(owner), displayUpdates_(displayUpdates) {}

bool UserActionGuard::Run(std::string_view action,
                          const std::function<void()>& step) const noexcept {
  std::string why;
  try {
    CommandFailureGuard guard(context_);
    int stoppedBy = 0;
    try {
      step();
      KeepSounds();
      return true;
    } catch (const StoppedBySignal& stopped) {
      stoppedBy = stopped.Signal();
    } catch (const std::exception& failure) {
      why = failure.what();
    } catch (...) {
      why = "unknown error";
    }
    if (stoppedBy != 0) {
      PutBack(action, guard, stoppedBy);
      return false;
    }
    if (Restore(action, guard))
      QV_LOG_WARN("{}: the operation of the failed command was undone", action);
    Report(action, why);
  } catch (const std::exception& failure) {
    QV_LOG_ERROR("{} failed ({}) and could not be reported: {}", action, why, failure.what());
  } catch (...) {
    QV_LOG_ERROR("{} failed ({}) and could not be reported", action, why);
  }
  return false;
}

// Whatever the action edited, the notes of the bars it touched sound as before.
void UserActionGuard::KeepSounds() const {
  if (const auto song = context_->GetSong()) song->KeepSounds();
}

// A failure while undoing still leaves the box to say why the action failed. True when the
// action's operation was undone.
bool UserActionGuard::Restore(std::string_view action, CommandFailureGuard& guard) const {
  bool undone = false;
  const auto undo = [&guard, &undone] { undone = guard.Restore(); };
  try {
    if (displayUpdates_ != nullptr) {
      editcommand::RebuildAround(*context_, *displayUpdates_, undo);
    } else {
      undo();
    }
  } catch (const std::exception& failure) {
    QV_LOG_ERROR("{}: the song could not be put back: {}", action, failure.what());
  } catch (...) {
    QV_LOG_ERROR("{}: the song could not be put back", action);
  }
  return undone;
}

// The program is ending: no box asks for an answer, and the song is kept once the action is
// gone. Putting it back runs as an operation, so no checkpoint keeps it half put back.
void UserActionGuard::PutBack(std::string_view action, CommandFailureGuard& guard,
                              int signal) const {
  {
    const RunningOperation puttingBack(action, RunningOperation::Stops::Never);
    (void)Restore(action, guard);
  }
  QV_LOG_ERROR(loglines::kOperationStopped, action, signal);
}

void UserActionGuard::Report(std::string_view action, std::string_view what) const {
  QV_LOG_ERROR("{} failed: {}", action, what);
  messageBox_->Show(owner_, fmt::format("{} failed: {}", action, what),
                    ResourceStrings::GetString(ResourceStrings::kMessageBoxCaption),
                    kOkWithErrorIcon);
}

}  // namespace qv
