/*
 * Maps scroll bar units to song ticks and back through divisor_, which RefreshRange takes from the
 * settings computed for the song's extent. Steps report the new position through actions_.stepped
 * and scroll ends through actions_.playFrom, both reading the thumb with PositionTick. While
 * userHolding_ is set, SetTick refuses to move the thumb, so a running play cannot pull it away
 * from the mouse.
 */
#include "gui/palettes/playbar.h"

#include "qvcore/palettes/playbarrange.h"

namespace qv::gui {

PlayBar::PlayBar(wxWindow* parent, Actions actions)
    : wxScrollBar(parent, kId, wxPoint(175, 0), wxDefaultSize, wxSB_HORIZONTAL),
      actions_(std::move(actions)) {
  SetScrollbar(0, 1, 1, 1);
  for (const auto type :
       {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN}) {
    Bind(type, &PlayBar::OnStep, this);
  }
  Bind(wxEVT_SCROLL_THUMBTRACK, &PlayBar::OnTrack, this);
  for (const auto type :
       {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED}) {
    Bind(type, &PlayBar::OnEnd, this);
  }
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    // Skip passes the press on to the scroll bar's own handling, which would not see it otherwise.
    userHolding_ = true;
    event.Skip();
  });
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
    userHolding_ = false;
    event.Skip();
  });
}

void PlayBar::RefreshRange(Tick extent, Tick playFrom) {
  // Undoes the + 1 given to SetScrollbar below: a range of 101 with a thumb of 1 gives back the
  // old maximum 100.
  const int oldMax = GetRange() - GetThumbSize();
  const PlayBarSettings settings = RefreshPlayBarRange(extent, playFrom, {0, std::max(oldMax, 0)});
  divisor_ = settings.divisor;
  extent_ = std::max<Tick>(extent, 0);
  // wx counts the range past the thumb; a one-unit thumb keeps every unit reachable.
  SetScrollbar(settings.position, 1, settings.range.max + 1, settings.pageSize, true);
  Refresh();
}

bool PlayBar::SetTick(Tick tick) {
  if (userHolding_) return false;
  SetThumbPosition(PlayBarUnitsOfTick(tick, divisor_));
  return true;
}

Tick PlayBar::PositionTick() const {
  return PlayBarTickOfUnits(GetThumbPosition(), divisor_, extent_);
}

void PlayBar::OnStep(wxScrollEvent&) {
  ended_ = false;
  if (actions_.stepped) actions_.stepped(PositionTick());
}

void PlayBar::OnTrack(wxScrollEvent&) {
  ended_ = false;
  userHolding_ = true;
}

void PlayBar::OnEnd(wxScrollEvent&) {
  userHolding_ = false;
  const int position = GetThumbPosition();
  if (ended_ && position == endedAt_) return;
  ended_ = true;
  endedAt_ = position;
  if (actions_.playFrom) actions_.playFrom(PositionTick());
}

}  // namespace qv::gui
