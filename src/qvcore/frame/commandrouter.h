#pragma once
// Finds and runs the handler of a command id, and the enabler of its menu item, by the command
// table. A handler is looked up by its name in the table, then by its group, then the fallback;
// the map, debug map, table and application routes decide whether the id is handled at all
// (without a debug level the debug-map ids are not; with one, 32827 does nothing). Window
// thread only.
//
//   CommandRouter router(false);
//   router.SetHandler("CMViewHelp", [&](int) { help.CMViewHelp(); });
//   router.SetEnabler(EnablerKind::Idle, [&](int, CommandState& s) { enablers.CEIdle(s); });
//   router.Run(914);

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "qvcore/frame/commandstate.h"
#include "qvcore/frame/commandtable.h"

namespace qv {

class CommandRouter {
 public:
  using Handler = std::function<void(int id)>;
  using Enabler = std::function<void(int id, CommandState& state)>;

  explicit CommandRouter(bool debugMode) : debugMode_(debugMode) {}

  // A later assignment to the same name, group or kind replaces the earlier one.
  void SetHandler(std::string_view name, Handler handler);
  // Runs the group's commands whose handler is not set by name.
  void SetGroupHandler(HandlerGroup group, Handler handler);
  // Runs the routed commands that neither a named nor a group handler takes.
  void SetFallbackHandler(Handler handler) { fallback_ = std::move(handler); }
  void SetEnabler(EnablerKind kind, Enabler enabler);

  [[nodiscard]] bool IsDebugMode() const { return debugMode_; }
  // Runs the command; false when nothing handles the id. Exceptions pass through.
  bool Run(int id) const;
  // Whether Run would give the id to the fallback: no named or group handler takes it.
  [[nodiscard]] bool LeavesToFallback(int id) const;
  // The menu item's state; empty when its enabler leaves the item to the toolkit.
  [[nodiscard]] std::optional<CommandState> Enable(int id) const;

 private:
  // The named or group handler that runs the row; null when the row has none.
  [[nodiscard]] const Handler* OwnHandler(const CommandRow& row) const;
  // Whether running the row calls a handler: no-effect rows and debug-map rows without a
  // handler name succeed doing nothing.
  [[nodiscard]] static bool NeedsAHandler(const CommandRow& row);
  // A debug-map row without a debug level: neither run nor enabled.
  [[nodiscard]] bool IsLeftOut(const CommandRow& row) const;
  [[nodiscard]] bool IsShadowedByDebugMap(const CommandRow& row) const;

  bool debugMode_;
  std::map<std::string, Handler, std::less<>> named_;
  std::unordered_map<HandlerGroup, Handler> groups_;
  Handler fallback_;
  std::unordered_map<EnablerKind, Enabler> enablers_;
};

}  // namespace qv
