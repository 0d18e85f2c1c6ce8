#pragma once
// The client area of the main window below the bars: it holds the page window and the
// fourteen floating palettes, passes the current palette and the current tool on to every
// palette, and saves, restores and cascades where the palettes stand. Window thread only.
//
//   workWindow->AttachPalettes(context, notifier, paletteFrame, actions, run);
//   host.SetPaletteWindows(workWindow);
//   workWindow->RestorePaletteLayout();

#include <wx/panel.h>

#include <gsl/pointers>
#include <map>
#include <memory>

#include "gui/frame/framehost.h"
#include "gui/palettes/listpalettewindow.h"
#include "qvcore/palettes/palettetopicrelay.h"
#include "qvcore/palettes/workwindowlayout.h"

namespace qv {

class INotifier;
class IPaletteFrame;
class IQVContext;
class PaletteWindow;

class WorkWindow final : public wxPanel, public gui::IPaletteWindows {
 public:
  explicit WorkWindow(wxWindow* parent);
  ~WorkWindow() override;

  // Makes the palettes in their construction order, hidden, above the page window. Nothing
  // is owned; all outlive the palettes (DestroyPalettes ends them first). What the user
  // starts in a palette runs through run.
  void AttachPalettes(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                      gsl::not_null<IPaletteFrame*> frame, ListPaletteWindow::Actions actions,
                      const UserActionRunner& run);
  void DestroyPalettes();

  void SavePaletteLayout();
  void RestorePaletteLayout();

  [[nodiscard]] PaletteWindow* GetPalette(PaletteKind kind) const;
  // A command for a palette as if one of its buttons was clicked (the ornament palette's
  // "next ornament", the note palette's orientation); false when there is no such palette.
  bool SendCommand(PaletteKind kind, int command);

  // gui::IPaletteWindows
  [[nodiscard]] bool IsVisible(PaletteKind palette) const override;
  void Show(PaletteKind palette, bool show) override;
  void Cascade() override;

 private:
  // The client size, the area the palettes are placed in.
  [[nodiscard]] geom::Size<int> Area() const;

  IQVContext* context_ = nullptr;
  INotifier* notifier_ = nullptr;
  std::map<PaletteKind, PaletteWindow*> palettes_;
  std::unique_ptr<WorkWindowLayout> layout_;
  std::unique_ptr<PaletteTopicRelay> relay_;
};

}  // namespace qv
