/*
 * Paints the splash window and times its end. The constructor binds the handlers before it starts
 * the one-shot timer and forces the first paint. A paint draws the picture through a graphics
 * context, then the two text lines over it; the timer destroys the window.
 */
#include "app/qvtitlewindow.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>

#include <memory>

namespace qv {

namespace {

constexpr const char* kNotice = "Music notation and MIDI sequencing";
constexpr const char* kVersion = "version 4.0";
const wxColour kDeepMint(20, 110, 80);
const wxColour kTextGrey(100, 100, 100);

// Our picture: a mint field, a stave with a rising run of quavers and the program's name.
void DrawPicture(wxGraphicsContext& gc) {
  const double width = QVTitleWindow::kWidth;
  const double height = QVTitleWindow::kHeight;
  gc.SetBrush(gc.CreateLinearGradientBrush(0, 0, 0, height, wxColour(236, 248, 241),
                                           wxColour(190, 230, 210)));
  gc.DrawRectangle(0, 0, width, height);

  constexpr double kStaveTop = 40;
  constexpr double kLineGap = 9;
  gc.SetPen(wxPen(kDeepMint, 1));
  for (int line = 0; line < 5; ++line) {
    const double y = kStaveTop + line * kLineGap;
    gc.StrokeLine(24, y, width - 24, y);
  }
  gc.SetBrush(wxBrush(kDeepMint));
  gc.SetPen(wxPen(kDeepMint, 2));
  constexpr int kNotes = 6;
  for (int note = 0; note < kNotes; ++note) {
    const double x = 70 + note * 46;
    // Each note sits half a line gap above the one before: note 0 on the bottom line at 40 + 36 =
    // 76, note 5 at 53.5.
    const double y = kStaveTop + 4 * kLineGap - note * kLineGap / 2;
    gc.DrawEllipse(x - 6, y - 4.5, 12, 9);
    gc.StrokeLine(x + 5.5, y, x + 5.5, y - 30);
    // Beams join pairs 0-1, 2-3 and 4-5, ending at the next stem's top; an odd kNotes would leave
    // the last beam without one.
    if (note % 2 == 0) gc.StrokeLine(x + 5.5, y - 30, x + 5.5 + 46, y - 30 - kLineGap / 2);
  }

  gc.SetFont(wxFontInfo(30).Family(wxFONTFAMILY_ROMAN).Bold(), kDeepMint);
  double textWidth = 0;
  double textHeight = 0;
  gc.GetTextExtent("Quavermint Solo", &textWidth, &textHeight);
  gc.DrawText("Quavermint Solo", (width - textWidth) / 2, 120);
}

}  // namespace

QVTitleWindow::QVTitleWindow(int screenWidth, int screenHeight)
    : wxFrame(nullptr, wxID_ANY, "QVW Title",
              wxPoint((screenWidth - kWidth) / 2, (screenHeight - kHeight) / 2),
              wxSize(kWidth, kHeight),
              wxBORDER_SIMPLE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW),
      timer_(this) {
  // wxAutoBufferedPaintDC requires this style, set before the first paint.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &QVTitleWindow::OnPaint, this);
  Bind(wxEVT_TIMER, &QVTitleWindow::OnTimer, this);
  timer_.StartOnce(kShownMs);
  Show();
  Update();
}

void QVTitleWindow::OnPaint(wxPaintEvent& /*event*/) {
  wxAutoBufferedPaintDC dc(this);
  // The graphics context ends with this statement, so its drawing is finished before dc adds the
  // text.
  if (std::unique_ptr<wxGraphicsContext> gc{wxGraphicsContext::Create(dc)}) DrawPicture(*gc);
  dc.SetFont(wxFontInfo(wxSize(0, 14)).FaceName("Arial"));
  dc.SetBackgroundMode(wxTRANSPARENT);
  dc.SetTextForeground(kTextGrey);
  dc.DrawText(kNotice, 4, 222);
  dc.DrawText(kVersion, 340, 222);
}

// Destroy puts off the deletion of a frame until pending events are handled, so the window must be
// created with new.
void QVTitleWindow::OnTimer(wxTimerEvent& /*event*/) { Destroy(); }

}  // namespace qv
