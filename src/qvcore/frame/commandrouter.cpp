#include "qvcore/frame/commandrouter.h"

namespace qv {

void CommandRouter::SetHandler(std::string_view name, Handler handler) {
  named_.insert_or_assign(std::string(name), std::move(handler));
}

void CommandRouter::SetGroupHandler(HandlerGroup group, Handler handler) {
  groups_.insert_or_assign(group, std::move(handler));
}

void CommandRouter::SetEnabler(EnablerKind kind, Enabler enabler) {
  enablers_.insert_or_assign(kind, std::move(enabler));
}

bool CommandRouter::IsShadowedByDebugMap(const CommandRow& row) const {
  return debugMode_ && row.route == Route::TableAndDebugMap;
}

bool CommandRouter::IsLeftOut(const CommandRow& row) const {
  return !debugMode_ && row.route == Route::DebugMap;
}

const CommandRouter::Handler* CommandRouter::OwnHandler(const CommandRow& row) const {
  if (!row.handler.empty()) {
    if (const auto named = named_.find(row.handler); named != named_.end()) return &named->second;
  }
  const auto group = groups_.find(row.group);
  return group != groups_.end() ? &group->second : nullptr;
}

bool CommandRouter::Run(int id) const {
  const CommandRow* row = FindCommand(id);
  if (!row || row->group == HandlerGroup::None || IsLeftOut(*row)) return false;
  if (IsShadowedByDebugMap(*row) || !NeedsAHandler(*row)) return true;
  const Handler* own = OwnHandler(*row);
  const Handler& handler = own != nullptr ? *own : fallback_;
  if (!handler) return false;
  handler(id);
  return true;
}

bool CommandRouter::LeavesToFallback(int id) const {
  const CommandRow* row = FindCommand(id);
  return row && row->group != HandlerGroup::None && NeedsAHandler(*row) &&
         OwnHandler(*row) == nullptr;
}

bool CommandRouter::NeedsAHandler(const CommandRow& row) {
  return row.group != HandlerGroup::NoEffect &&
         !(row.route == Route::DebugMap && row.handler.empty());
}

std::optional<CommandState> CommandRouter::Enable(int id) const {
  const CommandRow* row = FindCommand(id);
  if (!row || IsLeftOut(*row) || IsShadowedByDebugMap(*row)) return std::nullopt;
  const auto enabler = enablers_.find(row->enabler);
  if (enabler == enablers_.end()) return std::nullopt;
  CommandState state;
  enabler->second(id, state);
  return state;
}

}  // namespace qv
