#pragma once
// The window-free half of a palette: its title, the states of its bit buttons, and its part
// in the current-palette protocol (at most one palette is current; choosing a tool other
// than the note tool clears it; a click on the body makes the palette current and a double
// click hides it and gives the current role back). Subclasses add what a click offers the
// note tool. Window thread only.
//
//   controller.SetStateObserver([this](std::size_t i) { buttons_[i]->Refresh(); });
//   controller.OnCommand(event.GetId());

#include <boost/signals2/connection.hpp>
#include <cstddef>
#include <functional>
#include <gsl/pointers>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qvcore/frame/ipalette.h"
#include "qvcore/palettes/palettebutton.h"
#include "qvcore/palettes/palettecatalogue.h"

namespace qv {

class INotifier;
class IPaletteFrame;
class IQVContext;
class MusicObjectImpl;

class PaletteController : public IPalette {
 public:
  using StateObserver = std::function<void(std::size_t button)>;

  // Nothing is owned; all three outlive the palette.
  PaletteController(PaletteKind kind, std::vector<PaletteButton> buttons,
                    gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                    gsl::not_null<IPaletteFrame*> frame);
  PaletteController(const PaletteController&) = delete;
  PaletteController& operator=(const PaletteController&) = delete;

  [[nodiscard]] std::string GetCaption() const override;
  [[nodiscard]] const PaletteRecord& Record() const { return record_; }
  [[nodiscard]] std::span<const PaletteButton> Buttons() const { return buttons_; }
  [[nodiscard]] int GetButtonState(std::size_t button) const { return states_.at(button); }
  // Called after a button's state really changed, so its window repaints.
  void SetStateObserver(StateObserver observer) { observer_ = std::move(observer); }
  [[nodiscard]] bool IsCurrent() const;
  [[nodiscard]] IQVContext& Context() const { return *context_; }

  // A click on a button (or a command posted to the palette).
  virtual void OnCommand(int commandId);
  // Every button released; list palettes clear their choice.
  virtual void ReleaseButtons();
  // The current palette became the one named (empty: none). Another name releases the
  // buttons and drops the subscriptions made while current.
  virtual void OnSetCurrentPalette(const std::string& name);
  // Any tool but the note tool clears the current palette.
  void OnToolChanged(const std::string& toolName);

  // A click on the body without moving: remembers the current palette, then becomes current.
  void OnBodyClick();
  // The double click on the body: hides the palette, then gives the current role back to
  // the palette remembered by the click before it.
  void OnDoubleClick();
  // The palette was shown or hidden: it stops being current.
  void OnShowOrHide();

 protected:
  void SetButtonState(std::size_t button, int state);
  [[nodiscard]] std::optional<std::size_t> FindButton(int commandId) const;
  void MakeCurrent();
  void SelectNoteTool();
  // Hands the prototype to the current tool; nothing without one.
  void HandToTool(const std::shared_ptr<MusicObjectImpl>& prototype);

  [[nodiscard]] INotifier& Notifier() { return *notifier_; }
  [[nodiscard]] IPaletteFrame& Frame() { return *frame_; }

  // Subscriptions kept while the palette is current.
  std::vector<boost::signals2::scoped_connection> connections_;

 private:
  const PaletteRecord& record_;
  std::vector<PaletteButton> buttons_;
  std::vector<int> states_;
  gsl::not_null<IQVContext*> context_;
  gsl::not_null<INotifier*> notifier_;
  gsl::not_null<IPaletteFrame*> frame_;
  StateObserver observer_;
  IPalette* previousPalette_ = nullptr;
};

}  // namespace qv
