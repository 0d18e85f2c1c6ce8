/*
 * Gives each tool its mouse cursor, built on first request and then handed out by reference from a
 * map. The toolkit's arrow and cross serve the values without a picture; the others are drawn by a
 * small function per picture into a bitmap, which becomes an image with a mask and a hot spot, and
 * from that the cursor. The table of pictures ties a cursor value to its hot spot and its drawing
 * function, so a new picture needs a function and a row there.
 */
#include "gui/view/toolcursors.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <array>
#include <map>

namespace qv {

namespace {

constexpr int kSize = 32;

struct CursorArt {
  ToolCursor cursor;
  int hotX;
  int hotY;
  void (*draw)(wxDC& dc);
};

// Pen and brush of the pictures: black with a white rim so they show on the page and on the
// margin alike.
void Outline(wxDC& dc, int width) {
  dc.SetPen(wxPen(*wxBLACK, width));
  dc.SetBrush(*wxBLACK_BRUSH);
}

void DrawNote(wxDC& dc) {
  // A filled head centred on the hot spot, its stem up to the right.
  Outline(dc, 2);
  dc.DrawEllipse(7, 9, 11, 8);
  dc.DrawLine(17, 13, 17, 1);
  dc.DrawLine(17, 1, 23, 6);
}

void DrawArc(wxDC& dc, bool dotted) {
  Outline(dc, 2);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  if (dotted) dc.SetPen(wxPen(*wxBLACK, 2, wxPENSTYLE_SHORT_DASH));
  // Angles run counterclockwise from three o'clock, so 0 to 180 is the upper half of the ellipse:
  // from its box, the arc tops out at y 6 and ends at y 13.
  dc.DrawEllipticArc(3, 6, 24, 14, 0, 180);
  dc.SetPen(wxPen(*wxBLACK, 1));
  // The two strokes form a corner at (0, 0), which is the hot spot, so the user sees where a click
  // lands although the arc lies away from it.
  dc.DrawLine(0, 0, 6, 0);
  dc.DrawLine(0, 0, 0, 6);
}

void DrawTie(wxDC& dc) { DrawArc(dc, false); }
void DrawSlur(wxDC& dc) { DrawArc(dc, true); }

void DrawTuplet(wxDC& dc) {
  Outline(dc, 1);
  dc.DrawLine(0, 0, 6, 0);
  dc.DrawLine(0, 0, 0, 6);
  dc.DrawLine(4, 16, 4, 10);
  // The bracket runs from x 4 to 28 and is left open between 12 and 20 for the digit.
  dc.DrawLine(4, 10, 12, 10);
  dc.DrawLine(20, 10, 28, 10);
  dc.DrawLine(28, 10, 28, 16);
  dc.SetFont(wxFont(wxFontInfo(9).Bold()));
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText("3", 13, 3);
}

void DrawBeam(wxDC& dc) {
  Outline(dc, 1);
  dc.DrawLine(0, 0, 6, 0);
  dc.DrawLine(0, 0, 0, 6);
  dc.DrawRectangle(8, 8, 18, 4);
  dc.DrawLine(9, 12, 9, 26);
  dc.DrawLine(25, 12, 25, 26);
  dc.DrawEllipse(4, 24, 6, 5);
  dc.DrawEllipse(20, 24, 6, 5);
}

void DrawZoom(wxDC& dc) {
  // A lens centred on the hot spot with a plus, its handle down to the right.
  dc.SetPen(wxPen(*wxBLACK, 2));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawCircle(6, 6, 5);
  dc.DrawLine(3, 6, 10, 6);
  dc.DrawLine(6, 3, 6, 10);
  dc.SetPen(wxPen(*wxBLACK, 3));
  dc.DrawLine(10, 10, 17, 17);
}

void DrawIBeam(wxDC& dc, bool withLine) {
  dc.SetPen(wxPen(*wxBLACK, 1));
  dc.DrawLine(3, 6, 3, 22);
  dc.DrawLine(0, 5, 3, 6);
  dc.DrawLine(3, 6, 6, 5);
  dc.DrawLine(0, 23, 3, 22);
  dc.DrawLine(3, 22, 6, 23);
  // Level with the hot spot's y of 16, so the line shows the height at which a click lands.
  if (withLine) dc.DrawLine(8, 16, 20, 16);
}

void DrawLyric(wxDC& dc) {
  DrawIBeam(dc, true);
  dc.SetFont(wxFont(wxFontInfo(8)));
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText("la", 9, 4);
}

void DrawText(wxDC& dc) {
  DrawIBeam(dc, false);
  dc.SetFont(wxFont(wxFontInfo(9).Bold()));
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText("T", 9, 6);
}

// Keep the count equal to the rows: a missing row would leave a zeroed entry whose draw pointer is
// null.
constexpr std::array<CursorArt, 8> kArt{{
    {ToolCursor::Note, 12, 12, &DrawNote},
    {ToolCursor::Tie, 0, 0, &DrawTie},
    {ToolCursor::Slur, 0, 0, &DrawSlur},
    {ToolCursor::Tuplet, 0, 0, &DrawTuplet},
    {ToolCursor::Beam, 0, 0, &DrawBeam},
    {ToolCursor::ZoomIn, 6, 6, &DrawZoom},
    {ToolCursor::Lyric, 3, 16, &DrawLyric},
    {ToolCursor::Text, 3, 16, &DrawText},
}};

// Drawn black on white; white becomes transparent.
wxCursor MakeCursor(const CursorArt& art) {
  wxBitmap bitmap(kSize, kSize, 24);
  {
    // The inner block ends the DC's hold on the bitmap before the bitmap is converted.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    art.draw(dc);
  }
  wxImage image = bitmap.ConvertToImage();
  image.SetMaskColour(255, 255, 255);
  // The hot spot travels as image options, so both must be set before the cursor is built from the
  // image.
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, art.hotX);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, art.hotY);
  return wxCursor(image);
}

}  // namespace

const wxCursor& ToolCursorOf(ToolCursor cursor) {
  static std::map<ToolCursor, wxCursor> made;
  const auto found = made.find(cursor);
  if (found != made.end()) return found->second;
  wxCursor result =
      cursor == ToolCursor::Arrow ? wxCursor(wxCURSOR_ARROW) : wxCursor(wxCURSOR_CROSS);
  for (const auto& art : kArt) {
    if (art.cursor == cursor) result = MakeCursor(art);
  }
  // Map nodes stay put and nothing is erased, so the returned reference remains valid as more
  // cursors are added.
  return made.emplace(cursor, result).first->second;
}

}  // namespace qv
