#pragma once
// The Debug menu the frame adds when the program runs with a debug level, and its one working
// command, "Use &New Graphics", which switches the display between the renderer and direct
// drawing for the rest of the run.

#include "qvcore/frame/commandstate.h"
#include "qvcore/frame/menubar.h"

namespace qv {

class IQVContext;

class DebugCommands {
 public:
  static constexpr int kUseNewGraphics = 5006;

  [[nodiscard]] static MenuPopup Menu() { return DebugMenu(); }
  // Flips the drawing path (not saved) and repaints the page from scratch.
  static void RunDebugCommand(IQVContext& context);
  // A check mark while the display draws through the renderer.
  static void CEDebugCommand(CommandState& state, const IQVContext& context);
};

}  // namespace qv
