#pragma once
// The main window's command ids, named from the one list of commands (commandlist.def): the
// menus, the keys, the command table, the bars and palettes that post commands and the handlers
// all name them from here. The values are the numbers menus, remote peers and posted commands
// carry, so they never change. Ids without a command of their own (reserved ids, enablers
// without a handler) are listed by the command table alone.
//
//   router.SetHandler(cmd::Undo, [&](CommandId) { undo.CMUndo(); });

#include <cstdint>

namespace qv::cmd {

// Unscoped, so the tables of plain ids take the names as they are; a handler binds to a
// CommandId, never to a bare number.
enum CommandId : std::int32_t {
#define QV_COMMAND(name, id, ...) name = id,
#define QV_SEPARATOR(popup)
#include "qvcore/foundation/commandlist.def"
#undef QV_COMMAND
#undef QV_SEPARATOR
};

}  // namespace qv::cmd

namespace qv {
using cmd::CommandId;
}  // namespace qv
