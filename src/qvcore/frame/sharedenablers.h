#pragma once
// The enablers many commands share, as named predicates over the program's state: idle, has a
// selection, can paste, undo and redo with the operation's name, play, pause, record and the
// always-checked items. Each fills a CommandState. Window thread only.

#include <cstdint>
#include <functional>
#include <gsl/pointers>

#include "qvcore/frame/commandstate.h"

namespace qv {

class IFrameHost;
class IPlayWindowModel;
class IQVContext;

class SharedEnablers {
 public:
  using Flag = std::function<bool()>;

  // operationRunning tells whether a long operation (auto layout) runs. Nothing is owned.
  SharedEnablers(gsl::not_null<IQVContext*> context, gsl::not_null<IFrameHost*> host,
                 Flag operationRunning);

  // The player neither plays nor records (or there is no player bar).
  [[nodiscard]] bool IsPlayerIdle() const;
  // The player is idle and no long operation runs.
  [[nodiscard]] bool IsIdle() const;
  [[nodiscard]] bool HasSelection() const;
  [[nodiscard]] bool CanPaste() const;

  void CEIdle(CommandState& state) const;
  void CEHasSelection(CommandState& state) const;
  void CECanPaste(CommandState& state) const;
  void CEUndo(CommandState& state) const;
  void CERedo(CommandState& state) const;
  void CEPlay(CommandState& state) const;
  void CEPause(CommandState& state) const;
  void CERecord(CommandState& state) const;
  static void CEAlwaysChecked(CommandState& state);

 private:
  [[nodiscard]] const IPlayWindowModel* PlayModel() const;
  [[nodiscard]] bool IsBusy() const;

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<IFrameHost*> host_;
  Flag operationRunning_;
};

// An undone operation reaches the redo list as its opening marker, its entries and a closing
// marker: three entries are the smallest operation worth a Redo.
inline constexpr std::uint64_t kSmallestRedo = 3;

}  // namespace qv
