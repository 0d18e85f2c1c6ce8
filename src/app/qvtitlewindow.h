#pragma once
// The splash window: a topmost 400 by 240 popup with the program's picture, a notice line and
// the version, which closes itself two seconds after it was shown. Window thread only.

#include <wx/frame.h>
#include <wx/timer.h>

namespace qv {

class QVTitleWindow final : public wxFrame {
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 240;
  static constexpr int kShownMs = 2000;

  // Centred on a screen of the given size (a screen smaller than the window places it at a
  // negative position); shown and painted at once.
  QVTitleWindow(int screenWidth, int screenHeight);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnTimer(wxTimerEvent& event);

  wxTimer timer_;
};

}  // namespace qv
