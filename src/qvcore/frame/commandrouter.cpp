/*
 * Looks an id up in the command table and lets its row decide whether the id is refused, accepted
 * without effect or run. Bindings are checked against the same table, so a wrong or second one
 * throws when it is made. A missing one shows only when the command runs, or when LacksHandler is
 * asked.
 */
#include "qvcore/frame/commandrouter.h"

#include <fmt/format.h>

#include <stdexcept>

#include "common/log.h"
#include "qvcore/foundation/commandids.h"

namespace qv {

void CommandRouter::SetHandler(CommandId id, Handler handler) {
  const CommandRow* row = FindCommand(id);
  if (!row || !NeedsAHandler(*row)) {
    throw std::logic_error(fmt::format("command {} runs no handler", static_cast<int>(id)));
  }
  // try_emplace does not overwrite, so the first handler stays bound when this throws.
  if (!handlers_.try_emplace(id, std::move(handler)).second) {
    throw std::logic_error(fmt::format("command {} has a handler already", static_cast<int>(id)));
  }
}

void CommandRouter::ReplaceHandler(CommandId id, Handler handler) {
  const auto bound = handlers_.find(id);
  if (bound == handlers_.end()) {
    throw std::logic_error(
        fmt::format("command {} has no handler to replace", static_cast<int>(id)));
  }
  bound->second = std::move(handler);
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

const CommandRouter::Handler* CommandRouter::OwnHandler(int id) const {
  const auto bound = handlers_.find(id);
  return bound != handlers_.end() ? &bound->second : nullptr;
}

bool CommandRouter::Run(int id) const {
  const CommandRow* row = FindCommand(id);
  if (!row || row->group == HandlerGroup::None || IsLeftOut(*row)) return false;
  // Tested before the handler is looked up: these rows count as handled, so they return true and
  // log no error.
  if (IsShadowedByDebugMap(*row) || !NeedsAHandler(*row)) return true;
  const Handler* own = OwnHandler(id);
  if (own == nullptr) {
    QV_LOG_ERROR("command {} has no handler", id);
    return false;
  }
  (*own)(id);
  return true;
}

bool CommandRouter::LacksHandler(int id) const {
  const CommandRow* row = FindCommand(id);
  return row && NeedsAHandler(*row) && OwnHandler(id) == nullptr;
}

bool CommandRouter::NeedsAHandler(const CommandRow& row) {
  return row.group != HandlerGroup::None && row.group != HandlerGroup::NoEffect &&
         !(row.route == Route::DebugMap && row.handler.empty());
}

std::optional<CommandState> CommandRouter::Enable(int id) const {
  const CommandRow* row = FindCommand(id);
  if (!row || IsLeftOut(*row) || IsShadowedByDebugMap(*row)) return std::nullopt;
  const auto enabler = enablers_.find(row->enabler);
  // A kind with no enabler set gives no state, which differs from a disabled one.
  if (enabler == enablers_.end()) return std::nullopt;
  // Starts enabled with text and check mark unset, so an enabler writes only what it wants
  // changed.
  CommandState state;
  enabler->second(id, state);
  return state;
}

}  // namespace qv
