#pragma once
// The one working command of the Debug menu (see DebugMenu), "Use &New Graphics", which
// switches the display between the renderer and direct drawing for the rest of the run.

#include "qvcore/frame/commandstate.h"

namespace qv {

class IQVContext;

class DebugCommands {
 public:
  // Flips the drawing path (not saved) and repaints the page from scratch.
  static void RunDebugCommand(IQVContext& context);
  // A check mark while the display draws through the renderer.
  static void CEDebugCommand(CommandState& state, const IQVContext& context);
};

}  // namespace qv
