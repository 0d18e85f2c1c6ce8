#pragma once
// Repaints the whole page window after its song was replaced or merged into. Window thread
// only.

#include "qvcore/services/ipagewindow.h"

namespace qv {

class ISong;

// With both a song and a page window the window is invalidated with erasing, then without;
// with either missing nothing happens.
inline void RepaintPageWindow(const ISong* song, IPageWindow* pageWindow) {
  if (song == nullptr || pageWindow == nullptr) return;
  pageWindow->Invalidate(true);
  pageWindow->Invalidate(false);
}

}  // namespace qv
