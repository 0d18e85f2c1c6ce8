#pragma once
// The player bar's position bar: a horizontal scroll bar over the song's extent whose thumb
// follows the play position unless the user holds it; stepping shows the new position, and
// every end of scrolling (the thumb released, a jump to an end, the end of a line or page step
// by key, wheel or arrow) plays from there while a play runs. Window thread only.

#include <wx/scrolbar.h>

#include <functional>

#include "qvcore/foundation/types.h"

namespace qv::gui {

class PlayBar final : public wxScrollBar {
 public:
  static constexpr int kId = 150;

  struct Actions {
    std::function<void(Tick tick)> stepped;   // line or page step: the new position's tick
    std::function<void(Tick tick)> playFrom;  // the end of a scroll
  };

  PlayBar(wxWindow* parent, Actions actions);

  // The range from the song's extent and the thumb from the play-from marker (-1 unset).
  void RefreshRange(Tick extent, Tick playFrom);
  // Moves the thumb to the tick; false while the user holds the bar.
  bool SetTick(Tick tick);

  [[nodiscard]] int GetDivisor() const { return divisor_; }
  [[nodiscard]] bool IsUserHolding() const { return userHolding_; }

 private:
  void OnStep(wxScrollEvent& event);
  void OnTrack(wxScrollEvent& event);
  void OnEnd(wxScrollEvent& event);
  [[nodiscard]] Tick PositionTick() const;

  Actions actions_;
  int divisor_ = 1;
  Tick extent_ = 0;
  bool userHolding_ = false;
  // The toolkit may report one end twice (released, then changed): the second, at the same
  // position with no scrolling between, plays nothing.
  bool ended_ = false;
  int endedAt_ = 0;
};

}  // namespace qv::gui
