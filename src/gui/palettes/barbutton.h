#pragma once
// The owner-drawn picture button of the tool bar, status line and player bar: the picture of
// its state on the bars' background, with a highlighted rounded frame behind it when pressed.
// A click sends the parent a button event with the button's id; the owner sets the state.
// Window thread only.

#include <wx/bmpbndl.h>
#include <wx/control.h>

#include <cstdint>

namespace qv::gui {

class BarButton final : public wxControl {
 public:
  static constexpr int kMargin = 3;

  // rect: the button's place in the parent, in pixels.
  BarButton(wxWindow* parent, int id, const wxRect& rect, std::uint16_t bitmapId,
            std::uint16_t pressedBitmapId, std::uint16_t alternateBitmapId);

  // 0 released, 1 pressed, 2 the second pressed look; the same state again repaints nothing.
  void SetState(int state);
  [[nodiscard]] int GetState() const { return state_; }
  // The picture the state shows: its own where it has one, else the normal one.
  [[nodiscard]] std::uint16_t BitmapOfState() const;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  wxSize DoGetBestSize() const override { return GetSize(); }

  std::uint16_t bitmapId_;
  std::uint16_t pressedBitmapId_;
  std::uint16_t alternateBitmapId_;
  int state_ = 0;
  bool mouseDown_ = false;
};

// The bars' background, RGB(207, 214, 229).
[[nodiscard]] wxColour BarBackground();
// The picture of an id at one and two times the size; empty for an id without a picture.
[[nodiscard]] wxBitmapBundle BarBitmap(std::uint16_t bitmapId);

}  // namespace qv::gui
