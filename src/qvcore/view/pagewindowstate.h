#pragma once
// The positions the page window and the editing tools share: the last snapped mouse position,
// the insertion marker's and the play tracker's musical positions, and how each mark is
// shown (page units). Window thread only.

#include "qvcore/foundation/cursorlocation.h"
#include "qvcore/foundation/geometry.h"

namespace qv {

struct MarkerState {
  geom::Point<int> point;  // (0, 0): no marker
  bool shown = false;
};

struct PlayTrackerState {
  geom::Rect<int> line;  // x1, y1, x2, y2
  bool valid = false;    // the line is on the screen
  bool shown = false;
};

struct PageWindowState {
  CursorLocation mousePos;
  CursorLocation markerPos;
  CursorLocation trackerPos;
  MarkerState marker;
  PlayTrackerState tracker;
  int trackerSuppress = 0;      // above 0 while a scroll is in progress
  int minTrackerInterval = 50;  // least move (page units) that redraws the tracker in a system
};

// Replaces the stored position only when the new one differs; whether it did.
inline bool AssignIfChanged(CursorLocation& stored, const CursorLocation& candidate) {
  if (stored == candidate) return false;
  stored = candidate;
  return true;
}

}  // namespace qv
