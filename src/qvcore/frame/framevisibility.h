#pragma once
// Which bars and palettes the frame shows, remembered in the configuration as each toggle
// happens; the editing tool the Tools menu chooses; the check marks of the View, Palette, Tools
// and Player menus; and the palette whose buttons are in use. Window thread only.

#include <functional>
#include <gsl/pointers>

#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/commandstate.h"
#include "qvcore/frame/framechildren.h"

namespace qv {

class IFrameHost;
class INotifier;
class IPalette;
class IQVContext;

class FrameVisibility {
 public:
  // The current tool's id; 0 when there is none.
  using ToolIdQuery = std::function<int()>;
  // Asks the player bar's transport to stop.
  using StopRequest = std::function<void()>;

  // Nothing is owned.
  FrameVisibility(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                  gsl::not_null<IFrameHost*> host, ToolIdQuery currentToolId,
                  StopRequest requestStop);

  // Shows a hidden bar or hides a shown one, writes its key and lays the frame out again.
  // Hiding the player bar first asks the transport to stop. Nothing without the bar.
  void ToggleBar(FrameBar bar);
  // Shows or hides the palette, writes its key and has the configuration saved at once.
  void TogglePalette(PaletteKind palette);
  void CMCascadePalettes();
  // The tool command's tool becomes current.
  void SelectTool(int command);

  // The check mark of a tool, palette, bar or auto-repeat item; the enabled state is left.
  void CECheck(int command, CommandState& state) const;

  // Records the palette in use (null for none) and announces its caption on
  // "QVBaseWnd.CurrentPalette"; the same palette again announces nothing.
  void SetCurrentPalette(IPalette* palette);
  [[nodiscard]] IPalette* GetCurrentPalette() const { return currentPalette_; }

 private:
  gsl::not_null<IQVContext*> context_;
  gsl::not_null<INotifier*> notifier_;
  gsl::not_null<IFrameHost*> host_;
  ToolIdQuery currentToolId_;
  StopRequest requestStop_;
  IPalette* currentPalette_ = nullptr;
};

inline constexpr int kAutoRepeatCommand = cmd::AutoRepeat;

}  // namespace qv
