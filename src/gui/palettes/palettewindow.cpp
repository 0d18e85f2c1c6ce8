/*
 * Gives a palette its window: a painted caption, picture buttons from the controller's records,
 * and moving or resizing by mouse. A press starts either a resize, if the derived class claims the
 * point, or a drag; motion carries it on, and a release on the same spot counts as a click. Clicks
 * and button commands run through RunAction under a readable name. Button states flow the other
 * way, from the controller through its state observer.
 */
#include "gui/palettes/palettewindow.h"

#include <fmt/format.h>
#include <wx/dcclient.h>

#include <string>

#include "gui/palettes/zeltbitbutton.h"
#include "platform/ui/wxrect.h"
#include "qvcore/palettes/palettegeometry.h"

namespace qv {
namespace {

constexpr int kBorder = 1;

using ui::ToWxRect;

}  // namespace

wxColour PaletteBackground() { return {200, 200, 210}; }

PaletteWindow::PaletteWindow(wxWindow* parent, std::unique_ptr<PaletteController> controller,
                             UserActionRunner run)
    : controller_(std::move(controller)), run_(std::move(run)) {
  // Hiding before Create makes the window come into being hidden; created first, it would flash up
  // at the parent's corner.
  wxWindow::Hide();
  const auto size = controller_->Record().size;
  Create(parent, wxID_ANY, wxPoint(0, 0), wxSize(size.width, size.height),
         wxBORDER_SIMPLE | wxCLIP_CHILDREN,
         wxString::FromUTF8(controller_->Record().className.data(),
                            controller_->Record().className.size()));
  SetBackgroundColour(PaletteBackground());
  MakeButtons();
  // Set once the buttons exist; an index beyond them is ignored.
  controller_->SetStateObserver([this](std::size_t button) {
    if (button < buttons_.size()) buttons_[button]->SetState(controller_->GetButtonState(button));
  });
  Bind(wxEVT_PAINT, &PaletteWindow::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &PaletteWindow::OnLeftDown, this);
  Bind(wxEVT_MOTION, &PaletteWindow::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &PaletteWindow::OnLeftUp, this);
  Bind(wxEVT_LEFT_DCLICK, &PaletteWindow::OnDoubleClick, this);
  Bind(wxEVT_BUTTON, &PaletteWindow::OnButton, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &PaletteWindow::OnCaptureLost, this);
}

// The observer captures this, so it is removed before the members and the child buttons go away.
PaletteWindow::~PaletteWindow() { controller_->SetStateObserver({}); }

void PaletteWindow::MakeButtons() {
  for (const auto& button : controller_->Buttons()) {
    buttons_.push_back(new ZeltBitButton(this, button.commandId, ToWxRect(ButtonRect(button)),
                                         button.bitmapId, button.pressedBitmapId,
                                         button.alternateBitmapId));
  }
}

geom::Rect<int> PaletteWindow::GetPaletteRect() const {
  const wxRect rect = GetRect();
  // wxRect's right and bottom are the last pixels inside, while this result ends one past them: x
  // 10 with width 150 gives GetRight 159 and a right of 160.
  return {rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1};
}

void PaletteWindow::HidePalette() { ShowPalette(false); }

void PaletteWindow::ShowAt(const geom::Rect<int>& rect) {
  // Placed before it is shown, so it doesn't appear at its old position and OnShown meets the
  // final size.
  SetSize(ToWxRect(rect), wxSIZE_ALLOW_MINUS_ONE);
  ShowPalette(true);
}

// Made once for all the palettes and their paints.
wxFont PaletteWindow::PaletteFont() {
  // Held by a pointer that is never deleted, so no font destructor runs at exit after the toolkit
  // has shut down.
  static const auto* const font =
      new wxFont(wxFontInfo(wxSize(0, kPaletteFontHeight)).FaceName("Arial"));
  return *font;
}

void PaletteWindow::MoveToTop(geom::Point<int> topLeft) {
  Move(topLeft.x, topLeft.y, wxSIZE_ALLOW_MINUS_ONE);
  Raise();
  Refresh();
}

void PaletteWindow::ShowPalette(bool show) {
  // Read before Show alters it. Showing a visible palette again only raises it; OnShown and the
  // controller hear of real changes, with OnShown first so the content is current when the
  // controller is told.
  const bool changed = show != IsShown();
  Show(show);
  if (show) Raise();
  if (!changed) return;
  if (show) OnShown();
  controller_->OnShowOrHide();
}

void PaletteWindow::OnPaint(wxPaintEvent& /*event*/) {
  wxPaintDC dc(this);
  const int width = GetClientSize().x;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxColour(77, 96, 130)));
  dc.DrawRectangle(0, 0, width, kPaletteCaptionHeight);
  dc.SetFont(PaletteFont());
  dc.SetTextForeground(*wxWHITE);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(wxString::FromUTF8(controller_->GetCaption()), 4, 0);
}

void PaletteWindow::OnLeftDown(wxMouseEvent& event) {
  Raise();
  mouseDownScreenPos_ = wxGetMousePosition();
  // A resize takes precedence over a drag; in both cases the capture keeps motion and release
  // coming when the pointer leaves the palette.
  if (StartResize(mouseDownScreenPos_)) {
    CaptureMouse();
    return;
  }
  CaptureMouse();
  clickPoint_ = event.GetPosition();
  dragging_ = true;
}

void PaletteWindow::OnMotion(wxMouseEvent& /*event*/) {
  if (IsResizing()) {
    ResizeTo(wxGetMousePosition());
    return;
  }
  if (!dragging_) return;
  // The pointer is taken in the parent's coordinates, since positions relative to the palette
  // would shift as it moves.
  const wxPoint cursor = GetParent()->ScreenToClient(wxGetMousePosition());
  const wxSize area = GetParent()->GetClientSize();
  const geom::Point<int> origin = DraggedPaletteOrigin({cursor.x, cursor.y}, {0, 0, area.x, area.y},
                                                       {clickPoint_.x, clickPoint_.y}, kBorder);
  // -1 is a place here, not "unchanged".
  Move(origin.x, origin.y, wxSIZE_ALLOW_MINUS_ONE);
}

void PaletteWindow::OnLeftUp(wxMouseEvent& /*event*/) {
  // Must be read before EndResize clears it, or the end of a resize could pass for a click.
  const bool wasResizing = IsResizing();
  if (HasCapture()) ReleaseMouse();
  dragging_ = false;
  EndResize();
  // The button-up that ends a double click reaches a palette it has just hidden.
  if (wasResizing || !IsShown()) return;
  // Any net movement since the press makes it a drag, even by one pixel.
  if (wxGetMousePosition() == mouseDownScreenPos_) {
    RunAction(fmt::format("A click in {}", controller_->Record().title),
              [this] { controller_->OnBodyClick(); });
  }
}

void PaletteWindow::OnDoubleClick(wxMouseEvent& /*event*/) {
  RunAction(fmt::format("A double click in {}", controller_->Record().title),
            [this] { controller_->OnDoubleClick(); });
}

void PaletteWindow::OnButton(wxCommandEvent& event) {
  const int id = event.GetId();
  // The button is looked up only for its name; the command itself depends on the id alone.
  RunAction(ActionName(FindWindow(id)), [this, id] { OnPaletteCommand(id); });
}

// "Delete in Tracks": the button's text, if it has one, and the palette's caption.
std::string PaletteWindow::ActionName(const wxWindow* button) {
  // Picture buttons without a label, or an id with no window, are named "A button".
  const std::string label = button ? button->GetLabel().utf8_string() : std::string();
  return fmt::format("{} in {}", label.empty() ? "A button" : label, controller_->Record().title);
}

// The capture is already gone, so only the drag and resize states are ended; otherwise later
// motion would go on moving the palette with no button held.
void PaletteWindow::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
  dragging_ = false;
  EndResize();
}

}  // namespace qv
