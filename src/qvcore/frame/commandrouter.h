#pragma once
// Finds and runs the handler of a command id, and the enabler of its menu item, by the command
// table. Each command that runs a handler takes exactly one, bound by its id; a command without
// one is logged and left unhandled. The map, debug map, table and application routes decide whether
// the id is handled at all (without a debug level the debug-map ids are not; with one,
// FlipTickDisplay does nothing). Window thread only.
//
//   CommandRouter router(false);
//   router.SetHandler(cmd::ViewHelp, [&](int) { help.CMViewHelp(); });
//   router.SetEnabler(EnablerKind::Idle, [&](int, CommandState& s) { enablers.CEIdle(s); });
//   router.Run(cmd::ViewHelp);

#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/commandstate.h"
#include "qvcore/frame/commandtable.h"

namespace qv {

class CommandRouter {
 public:
  using Handler = std::function<void(int id)>;
  using Enabler = std::function<void(int id, CommandState& state)>;

  explicit CommandRouter(bool debugMode) : debugMode_(debugMode) {}

  // Binds the command's one handler. Throws std::logic_error when the command has one already
  // or runs none (no row, a command without effect, a debug entry without effect).
  void SetHandler(CommandId id, Handler handler);
  // Puts a handler in place of the command's bound one; throws std::logic_error when none is.
  void ReplaceHandler(CommandId id, Handler handler);
  // A later assignment to the same kind replaces the earlier one.
  void SetEnabler(EnablerKind kind, Enabler enabler);

  [[nodiscard]] bool IsDebugMode() const { return debugMode_; }
  // Runs the command; false when nothing handles the id. Exceptions pass through.
  bool Run(int id) const;
  // Whether the command runs a handler and has none bound.
  [[nodiscard]] bool LacksHandler(int id) const;
  // The menu item's state; empty when its enabler leaves the item to the toolkit.
  [[nodiscard]] std::optional<CommandState> Enable(int id) const;

 private:
  [[nodiscard]] const Handler* OwnHandler(int id) const;
  // Whether running the row calls a handler: rows of an enabler alone are not commands,
  // no-effect rows and debug-map rows without a handler name succeed doing nothing.
  [[nodiscard]] static bool NeedsAHandler(const CommandRow& row);
  // A debug-map row without a debug level: neither run nor enabled.
  [[nodiscard]] bool IsLeftOut(const CommandRow& row) const;
  [[nodiscard]] bool IsShadowedByDebugMap(const CommandRow& row) const;

  bool debugMode_;
  std::unordered_map<int, Handler> handlers_;
  std::unordered_map<EnablerKind, Enabler> enablers_;
};

}  // namespace qv
