#pragma once
// The owner-drawn bitmap button of the palettes, the tool bar, the status line and the player
// bar: no text, the bitmap of its state centred at the top margin, and a highlighted rounded
// frame behind it in any state but the released one. A click is reported to the parent as a
// button command with the button's id; the button never changes its own state. Window thread
// only.

#include <wx/window.h>

class wxDC;

#include <cstdint>

namespace qv {

class ZeltBitButton final : public wxWindow {
 public:
  static constexpr int kMargin = 3;

  // rect: the button's place in the parent, in pixels. A bitmap id of 0 for the pressed or
  // alternate picture means the normal one.
  ZeltBitButton(wxWindow* parent, int commandId, const wxRect& rect, std::uint16_t bitmapId,
                std::uint16_t pressedBitmapId, std::uint16_t alternateBitmapId);

  // 0 released, 1 pressed, 2 the second pressed look; repaints only on a change.
  void SetState(int state);
  [[nodiscard]] int GetState() const { return state_; }
  // The bitmap id the state shows.
  [[nodiscard]] std::uint16_t BitmapForState() const;

  // Paints a button of the size in the state with the bitmap (which may be invalid: then
  // only the background and the frame).
  static void Paint(wxDC& dc, const wxSize& size, int state, const wxBitmap& bitmap);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);

  std::uint16_t bitmapId_;
  std::uint16_t pressedBitmapId_;
  std::uint16_t alternateBitmapId_;
  int state_ = 0;
  bool mouseDown_ = false;
};

// The background of the bars, palettes and bit buttons.
[[nodiscard]] wxColour BarBackground();

}  // namespace qv
