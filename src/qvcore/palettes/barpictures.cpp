/*
 * Draws bar pictures as vector shapes straight onto a Cairo context that the caller provides.
 * DrawBarPicture maps a BarArt value to one of the shape helpers, which are built from Stroke,
 * Line, Head, Crotchet and Text. Coordinates are fixed and fit a space of about 30 by 20, so
 * placing and scaling are up to the caller's matrix. Shapes use the caller's source colour; the
 * white and red parts set their own between a save and a restore.
 */
#include "qvcore/palettes/barpictures.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace qv {
namespace {

constexpr double kPi = std::numbers::pi;

// Sets the width at each call, so no shape depends on what an earlier one left behind. The stroke
// also clears the path.
void Stroke(cairo_t* cr, double width = 1.0) {
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Strokes the whole current path, so a caller must finish any path of its own first.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width = 1.0) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  Stroke(cr, width);
}

// A unit circle stretched to 2.6 by 1.9 and tilted with its right side up. The matrix is restored
// before the fill; the path outlives the restore.
void Head(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -0.35);
  cairo_scale(cr, 2.6, 1.9);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_fill(cr);
}

// A crotchet with its stem up (or down), the head's centre at (x, y).
void Crotchet(cairo_t* cr, double x, double y, bool down = false, double stem = 11) {
  // The stem is offset by 2.2, inside the head's half width of 2.6, and its length counts from the
  // head's centre.
  Head(cr, x, y);
  if (down) Line(cr, x - 2.2, y + 0.5, x - 2.2, y + stem);
  else Line(cr, x + 2.2, y - 0.5, x + 2.2, y - stem);
}

void Text(cairo_t* cr, const char* text, double size, double centreX, double baseline,
          bool italic = false) {
  cairo_select_font_face(cr, "Liberation Serif",
                         italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // Subtracting the bearing centres the ink itself: a width of 10 and a bearing of 1 around 15
  // start the pen at 9 and the ink at 10.
  cairo_move_to(cr, centreX - e.width / 2 - e.x_bearing, baseline);
  cairo_show_text(cr, text);
}

// The outline is inset by half a unit so that its lines fill whole pixels at scale 1: left 9 and
// width 12 give edges at 9.5 and 20.5.
void Page(cairo_t* cr, double left, double top, double width, double height) {
  const double fold = 4;
  cairo_move_to(cr, left + 0.5, top + 0.5);
  cairo_line_to(cr, left + width - fold, top + 0.5);
  cairo_line_to(cr, left + width - 0.5, top + fold);
  cairo_line_to(cr, left + width - 0.5, top + height - 0.5);
  cairo_line_to(cr, left + 0.5, top + height - 0.5);
  cairo_close_path(cr);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  // Brings back the caller's colour for the outline, while the path kept by the fill is still
  // there to stroke.
  cairo_restore(cr);
  Stroke(cr);
  Line(cr, left + width - fold, top + 0.5, left + width - fold, top + fold);
  Line(cr, left + width - fold, top + fold, left + width - 0.5, top + fold);
}

void Magnifier(cairo_t* cr, int sign) {
  cairo_arc(cr, 13, 8.5, 5.5, 0, 2 * kPi);
  Stroke(cr, 1.5);
  Line(cr, 17, 12.5, 22, 17.5, 2.5);
  // Sign 0 leaves the glass empty, a negative sign gives a minus, and a positive one adds the
  // upright bar for a plus.
  if (sign == 0) return;
  Line(cr, 10, 8.5, 16, 8.5, 1.5);
  if (sign > 0) Line(cr, 13, 5.5, 13, 11.5, 1.5);
}

void Arrow(cairo_t* cr, double x0, double x1, double y) {
  Line(cr, x0, y, x1, y);
  // The head's base lies behind the tip, so its offset depends on the direction: from 15 to 4 the
  // tip is at 4 and the base at 7.
  const double head = x1 > x0 ? -3 : 3;
  cairo_move_to(cr, x1, y);
  cairo_line_to(cr, x1 + head, y - 2.5);
  cairo_line_to(cr, x1 + head, y + 2.5);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Ruler(cairo_t* cr, double step) {
  Line(cr, 2, 15.5, 28, 15.5);
  // The step must be positive for the loop to end. 8.5 marks 2.5, 11, 19.5 and 28; 3.25 gives
  // eight marks.
  for (double x = 2.5; x <= 28; x += step) Line(cr, x, 15.5, x, 9);
}

// The stem lengths of 11 and 9 make up for the 2 units between the heads, so both stems end at one
// height (5 + 11 = 7 + 9 = 16, or 15 - 11 = 13 - 9 = 4) and the beam can be a level bar.
void Beamed(cairo_t* cr, bool inverted) {
  if (inverted) {
    Crotchet(cr, 10, 5, true, 11);
    Crotchet(cr, 21, 7, true, 9);
    cairo_move_to(cr, 7.8, 16);
    cairo_line_to(cr, 18.8, 16);
    cairo_line_to(cr, 18.8, 13.5);
    cairo_line_to(cr, 7.8, 13.5);
  } else {
    Crotchet(cr, 8, 15, false, 11);
    Crotchet(cr, 19, 13, false, 9);
    cairo_move_to(cr, 10.2, 4);
    cairo_line_to(cr, 21.2, 4);
    cairo_line_to(cr, 21.2, 6.5);
    cairo_line_to(cr, 10.2, 6.5);
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Two notes joined by a curve under them (or over them when inverted).
void Curve(cairo_t* cr, bool tie, bool inverted) {
  const double y = inverted ? 12 : 9;
  Crotchet(cr, 6, y, inverted, 6);
  // The second head is 2 higher for an upright slur; ties and inverted slurs keep both heads
  // level.
  Crotchet(cr, 24, tie || inverted ? y : y - 2, inverted, 6);
  const double from = inverted ? y - 3.5 : y + 3;
  const double bend = inverted ? -6 : 6;
  cairo_move_to(cr, 7, from);
  // Both control points share one height, so an upright tie starting at 12 with controls at 18
  // sinks to 16.5 in the middle. A slur's far end is 2 higher.
  cairo_curve_to(cr, 11, from + bend, 19, from + bend, 23, tie ? from : from - 2);
  Stroke(cr, 1.4);
}

void Tuplet(cairo_t* cr, bool inverted) {
  const double base = inverted ? 5 : 15;
  for (int i = 0; i < 3; ++i) Crotchet(cr, 6 + i * 8, base, inverted, 5);
  const double y = inverted ? 15.5 : 4.5;
  const double hook = inverted ? -2 : 2;
  // Both halves of the bracket form one path with a gap from 11 to 19 for the number. The hooks
  // turn towards the notes.
  cairo_move_to(cr, 3, y + hook);
  cairo_line_to(cr, 3, y);
  cairo_line_to(cr, 11, y);
  cairo_move_to(cr, 19, y);
  cairo_line_to(cr, 27, y);
  cairo_line_to(cr, 27, y + hook);
  Stroke(cr);
  Text(cr, "3", 7, 15, y + 2.5);
}

void Pointer(cairo_t* cr) {
  cairo_move_to(cr, 11, 2);
  cairo_line_to(cr, 11, 16);
  cairo_line_to(cr, 14.5, 12.5);
  cairo_line_to(cr, 17, 18);
  cairo_line_to(cr, 19, 17);
  cairo_line_to(cr, 16.5, 11.5);
  cairo_line_to(cr, 21, 11.5);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Folder(cairo_t* cr) {
  cairo_move_to(cr, 5.5, 5.5);
  cairo_line_to(cr, 11, 5.5);
  cairo_line_to(cr, 13, 7.5);
  cairo_line_to(cr, 24.5, 7.5);
  cairo_line_to(cr, 24.5, 16.5);
  cairo_line_to(cr, 5.5, 16.5);
  cairo_close_path(cr);
  Stroke(cr);
  // The front flap stays an open path, as its bottom edge is already drawn by the back.
  cairo_move_to(cr, 5.5, 16.5);
  cairo_line_to(cr, 8.5, 10.5);
  cairo_line_to(cr, 27.5, 10.5);
  cairo_line_to(cr, 24.5, 16.5);
  Stroke(cr);
}

void Disk(cairo_t* cr) {
  cairo_rectangle(cr, 7.5, 2.5, 15, 15);
  Stroke(cr);
  cairo_rectangle(cr, 10.5, 2.5, 9, 5);
  cairo_fill(cr);
  cairo_rectangle(cr, 10.5, 11.5, 9, 6);
  Stroke(cr);
}

void Printer(cairo_t* cr) {
  cairo_rectangle(cr, 10.5, 2.5, 9, 5);
  Stroke(cr);
  // The solid body comes after the upper sheet and before the lower one, whose white fill has to
  // cover the body.
  cairo_rectangle(cr, 5.5, 7.5, 19, 7);
  cairo_fill(cr);
  cairo_rectangle(cr, 10.5, 12.5, 9, 5);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_restore(cr);
  Stroke(cr);
}

void Handles(cairo_t* cr) {
  cairo_rectangle(cr, 8.5, 5.5, 13, 9);
  Stroke(cr);
  // Squares of 3 centred on the frame's corners: 7 + 1.5 = 8.5 and 20 + 1.5 = 21.5 across, 5.5 and
  // 14.5 down.
  for (double x : {7.0, 20.0}) {
    for (double y : {4.0, 13.0}) {
      cairo_rectangle(cr, x, y, 3, 3);
      cairo_fill(cr);
    }
  }
}

void Transport(cairo_t* cr, BarArt art) {
  switch (art) {
    case BarArt::Rewind:
      cairo_rectangle(cr, 7, 5, 2, 10);
      cairo_fill(cr);
      // Two triangles pointing left, the second starting at 16 where the first ends.
      for (double x : {9.0, 16.0}) {
        cairo_move_to(cr, x, 10);
        cairo_line_to(cr, x + 7, 5);
        cairo_line_to(cr, x + 7, 15);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      break;
    case BarArt::Play:
      cairo_move_to(cr, 11, 4);
      cairo_line_to(cr, 21, 10);
      cairo_line_to(cr, 11, 16);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case BarArt::Pause:
      cairo_rectangle(cr, 10, 5, 3.5, 10);
      cairo_rectangle(cr, 16.5, 5, 3.5, 10);
      cairo_fill(cr);
      break;
    case BarArt::Stop:
      cairo_rectangle(cr, 10, 5, 10, 10);
      cairo_fill(cr);
      break;
    case BarArt::Record:
      // The save and restore keep the red from leaking into whatever the caller draws next.
      cairo_save(cr);
      cairo_set_source_rgb(cr, 0.8, 0.05, 0.05);
      cairo_arc(cr, 15, 10, 5.5, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    default:
      break;
  }
}

}  // namespace

// A value that matches no case draws nothing. The caller sets the source colour beforehand; the
// line width may differ afterwards.
void DrawBarPicture(cairo_t* cr, BarArt art) {
  switch (art) {
    case BarArt::NewFile: Page(cr, 9, 2, 12, 16); break;
    case BarArt::OpenFile: Folder(cr); break;
    case BarArt::SaveFile: Disk(cr); break;
    case BarArt::Print: Printer(cr); break;
    case BarArt::Pointer: Pointer(cr); break;
    case BarArt::Beam: Beamed(cr, false); break;
    case BarArt::InvertedBeam: Beamed(cr, true); break;
    case BarArt::Tie: Curve(cr, true, false); break;
    case BarArt::InvertedTie: Curve(cr, true, true); break;
    case BarArt::Slur: Curve(cr, false, false); break;
    case BarArt::InvertedSlur: Curve(cr, false, true); break;
    case BarArt::Tuplet: Tuplet(cr, false); break;
    case BarArt::InvertedTuplet: Tuplet(cr, true); break;
    case BarArt::Lyric: Text(cr, "La", 13, 15, 15, true); break;
    case BarArt::Text: Text(cr, "Abc", 12, 15, 15); break;
    case BarArt::ZoomIn: Magnifier(cr, 1); break;
    case BarArt::ZoomOut: Magnifier(cr, -1); break;
    case BarArt::ZoomPageWidth:
      Page(cr, 8, 2, 14, 16);
      // Both arrows start in the middle at 15 and end at 4 and 26, beyond the page's edges at 8
      // and 22.
      Arrow(cr, 15, 4, 11);
      Arrow(cr, 15, 26, 11);
      break;
    case BarArt::ZoomPage:
      Page(cr, 9, 2, 12, 16);
      Line(cr, 11, 7.5, 18, 7.5);
      Line(cr, 11, 10.5, 18, 10.5);
      Line(cr, 11, 13.5, 18, 13.5);
      break;
    case BarArt::LargerDivisions: Ruler(cr, 8.5); break;
    case BarArt::SmallerDivisions: Ruler(cr, 3.25); break;
    case BarArt::LessSpace:
      Crotchet(cr, 11, 15, false, 11);
      Crotchet(cr, 19, 15, false, 11);
      // The tips at 7 and 23 point inwards at the notes; for MoreSpace the arrows start between
      // the notes and point outwards.
      Arrow(cr, 2, 7, 5);
      Arrow(cr, 28, 23, 5);
      break;
    case BarArt::MoreSpace:
      Crotchet(cr, 5, 15, false, 11);
      Crotchet(cr, 25, 15, false, 11);
      Arrow(cr, 13, 9, 5);
      Arrow(cr, 17, 21, 5);
      break;
    case BarArt::PlayNote:
      Crotchet(cr, 8, 15, false, 12);
      for (double r : {4.0, 7.5}) {
        cairo_arc(cr, 14, 9, r, -0.7, 0.7);
        // Stroking inside the loop keeps Cairo from joining the two arcs with a line.
        Stroke(cr, 1.2);
      }
      break;
    case BarArt::Snap:
      Ruler(cr, 6.5);
      cairo_move_to(cr, 15, 2);
      cairo_line_to(cr, 18.5, 6.5);
      cairo_line_to(cr, 11.5, 6.5);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case BarArt::DivisionsMatchNote:
      Crotchet(cr, 7, 11, false, 9);
      Line(cr, 13, 15.5, 28, 15.5);
      // Marks fall at 13.5, 18, 22.5 and 27, to the right of the note, and are shorter than those
      // of Ruler.
      for (double x = 13.5; x <= 28; x += 4.5) Line(cr, x, 15.5, x, 11);
      break;
    case BarArt::Handles: Handles(cr); break;
    case BarArt::Rewind:
    case BarArt::Play:
    case BarArt::Pause:
    case BarArt::Stop:
    case BarArt::Record: Transport(cr, art); break;
  }
}

}  // namespace qv
