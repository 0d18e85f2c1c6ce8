/*
 * Paints a small picture button and turns a press and release inside it into one wxEVT_BUTTON. A
 * paint takes the picture id from the state, fetches its bitmap bundle from a cache shared by the
 * buttons, and draws it over the bar's background. The mouse handlers never change the state: the
 * look follows SetState alone, so a click shows as pressed only once the owner says so.
 */
#include "gui/palettes/barbutton.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <map>

#include "qvcore/palettes/barbuttonpictures.h"

namespace qv::gui {

namespace {

// The source pixels are ARGB with colour multiplied by alpha, while wxImage wants plain colour and
// a separate alpha, so each channel is divided back. 0x80400000 has alpha 128 and red 64, which
// gives 64 * 255 / 128 = 127. Alpha 0 yields black without dividing.
wxImage ToImage(const BarPicture& picture) {
  wxImage image(picture.width, picture.height);
  image.InitAlpha();
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
      const unsigned alpha = pixel >> 24;
      const auto channel = [&](int shift) {
        const unsigned value = (pixel >> shift) & 0xff;
        return static_cast<unsigned char>(alpha == 0 ? 0 : value * 255 / alpha);
      };
      image.SetRGB(x, y, channel(16), channel(8), channel(0));
      image.SetAlpha(x, y, static_cast<unsigned char>(alpha));
    }
  }
  return image;
}

}  // namespace

wxColour BarBackground() { return {207, 214, 229}; }

wxBitmapBundle BarBitmap(std::uint16_t bitmapId) {
  static std::map<std::uint16_t, wxBitmapBundle> cache;
  const auto found = cache.find(bitmapId);
  if (found != cache.end()) return found->second;
  wxBitmapBundle bundle;
  const BarPicture single = DrawBarPicture(bitmapId, 1);
  if (!single.IsEmpty()) {
    wxVector<wxBitmap> bitmaps;
    bitmaps.push_back(wxBitmap(ToImage(single)));
    bitmaps.push_back(wxBitmap(ToImage(DrawBarPicture(bitmapId, 2))));
    bundle = wxBitmapBundle::FromBitmaps(bitmaps);
  }
  // An id without a picture is stored as an empty bundle too, so later paints don't try to draw it
  // again.
  cache.emplace(bitmapId, bundle);
  return bundle;
}

BarButton::BarButton(wxWindow* parent, int id, const wxRect& rect, std::uint16_t bitmapId,
                     std::uint16_t pressedBitmapId, std::uint16_t alternateBitmapId)
    : wxControl(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE),
      bitmapId_(bitmapId),
      pressedBitmapId_(pressedBitmapId),
      alternateBitmapId_(alternateBitmapId) {
  // wxAutoBufferedPaintDC in OnPaint requires this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(BarBackground());
  Bind(wxEVT_PAINT, &BarButton::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &BarButton::OnLeftDown, this);
  // The second press of a quick pair arrives as a double click; unbound, that click would be lost.
  Bind(wxEVT_LEFT_DCLICK, &BarButton::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &BarButton::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { mouseDown_ = false; });
}

void BarButton::SetState(int state) {
  if (state == state_) return;
  state_ = state;
  Refresh(false);
}

std::uint16_t BarButton::BitmapOfState() const {
  if (state_ == 1 && pressedBitmapId_ != 0) return pressedBitmapId_;
  if (state_ == 2 && alternateBitmapId_ != 0) return alternateBitmapId_;
  return bitmapId_;
}

void BarButton::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  dc.SetBackground(wxBrush(BarBackground()));
  dc.Clear();
  if (state_ != 0) {
    dc.SetPen(wxPen(wxColour(207, 96, 6)));
    dc.SetBrush(wxBrush(wxColour(252, 196, 115)));
    // With a margin of 3 the frame starts at 1 and is 2 pixels smaller than the button each way.
    dc.DrawRoundedRectangle(kMargin - 2, kMargin - 2, size.GetWidth() + 4 - 2 * kMargin,
                            size.GetHeight() + 4 - 2 * kMargin, 2);
  }
  const wxBitmapBundle bundle = BarBitmap(BitmapOfState());
  if (!bundle.IsOk()) return;
  const wxBitmap bitmap = bundle.GetBitmapFor(this);
  const wxSize logical = bitmap.GetLogicalSize();
  dc.DrawBitmap(bitmap, (size.GetWidth() - logical.GetWidth()) / 2, kMargin, true);
}

void BarButton::OnLeftDown(wxMouseEvent&) {
  mouseDown_ = true;
  CaptureMouse();
}

void BarButton::OnLeftUp(wxMouseEvent& event) {
  if (!mouseDown_) return;
  mouseDown_ = false;
  if (HasCapture()) ReleaseMouse();
  // Letting go outside the button cancels the click.
  if (!GetClientRect().Contains(event.GetPosition())) return;
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  ProcessWindowEvent(click);
}

}  // namespace qv::gui
