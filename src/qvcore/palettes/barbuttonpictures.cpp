/*
 * Draws button pictures by numeric id into a pixel buffer. DrawBarPicture checks the id against
 * the list, creates a Cairo image, scales it so that the shapes can use fixed coordinates in a 30
 * by 20 space, and lets Draw pick the shapes. The finished rows are then copied into the returned
 * picture. Shapes share the context's source colour and line width, so the order of colour changes
 * and drawing calls matters.
 */
#include "qvcore/palettes/barbuttonpictures.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

namespace qv {

namespace {

using Cairo = cairo_t*;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

constexpr double kPi = std::numbers::pi;

// The default dark colour. The source colour stays on the context until it is set again, so shapes
// drawn after a coloured part need this call first.
void SetInk(Cairo cr) { cairo_set_source_rgb(cr, 0.10, 0.12, 0.18); }
void SetColour(Cairo cr, double r, double g, double b) { cairo_set_source_rgb(cr, r, g, b); }

// A line of width 1 centred on a half coordinate fills whole pixels at scale 1: at y = 15.5 it
// covers the row from 15 to 16. That is why many coordinates end in .5.
void StrokeLine(Cairo cr, double x0, double y0, double x1, double y1, double width = 1.2) {
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// The head is a unit circle under a stretched and tilted matrix. y grows downwards, so the
// negative angle lifts the right side.
void DrawHead(Cairo cr, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -0.35);
  cairo_scale(cr, 2.6, 1.8);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // Restoring before the fill is fine, since the path is not part of the saved state and keeps its
  // shape.
  cairo_restore(cr);
  cairo_fill(cr);
}

// A crotchet whose head centre is (x, y); the stem goes up, or down when flipped.
void DrawCrotchet(Cairo cr, double x, double y, bool down = false) {
  DrawHead(cr, x, y);
  if (down) {
    // The stem sits 2.3 from the centre, just inside the head's half width of 2.6, so that the two
    // join: on the left when it goes down, on the right when it goes up.
    StrokeLine(cr, x - 2.3, y + 0.6, x - 2.3, y + 10, 1.1);
  } else {
    StrokeLine(cr, x + 2.3, y - 0.6, x + 2.3, y - 10, 1.1);
  }
}

void DrawText(Cairo cr, double x, double y, const char* text, double size, bool bold = false) {
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  // Centres the ink rather than the advance. With x = 15, a width of 8 and a bearing of 1 the pen
  // starts at 10 and the ink runs from 11 to 19. y is the baseline.
  cairo_move_to(cr, x - extents.width / 2 - extents.x_bearing, y);
  cairo_show_text(cr, text);
}

void DrawTriangle(Cairo cr, double x0, double y0, double x1, double y1, double x2, double y2) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// A sheet with its top right corner folded. The fill keeps the path so that the same outline can
// be stroked in ink, and the ink colour is still set on return.
void DrawPage(Cairo cr, double x, double y, double w, double h) {
  const double fold = 4;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w - fold, y);
  cairo_line_to(cr, x + w, y + fold);
  cairo_line_to(cr, x + w, y + h);
  cairo_line_to(cr, x, y + h);
  cairo_close_path(cr);
  SetColour(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  SetInk(cr);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  StrokeLine(cr, x + w - fold, y, x + w - fold, y + fold, 1);
  StrokeLine(cr, x + w - fold, y + fold, x + w, y + fold, 1);
}

// Looks at the first character of sign alone: '+' draws both bars, a space none, and any other
// character just the horizontal bar. The string must not be null.
void DrawMagnifier(Cairo cr, const char* sign) {
  SetInk(cr);
  cairo_set_line_width(cr, 1.6);
  cairo_arc(cr, 13, 8, 5.5, 0, 2 * kPi);
  cairo_stroke(cr);
  StrokeLine(cr, 17, 12, 22, 17, 2.6);
  if (sign[0] == '+') StrokeLine(cr, 13, 5, 13, 11, 1.4);
  if (sign[0] != ' ') StrokeLine(cr, 10, 8, 16, 8, 1.4);
}

// The first point of each triangle is its tip. Inward tips lie at 10 and 20 and face each other;
// outward tips lie at 2 and 28, near the picture's edges.
void DrawArrows(Cairo cr, double y, bool inward) {
  SetInk(cr);
  if (inward) {
    DrawTriangle(cr, 10, y, 5, y - 3, 5, y + 3);
    DrawTriangle(cr, 20, y, 25, y - 3, 25, y + 3);
  } else {
    DrawTriangle(cr, 2, y, 7, y - 3, 7, y + 3);
    DrawTriangle(cr, 28, y, 23, y - 3, 23, y + 3);
  }
}

void DrawRuler(Cairo cr, int step) {
  SetInk(cr);
  StrokeLine(cr, 3, 15.5, 27, 15.5, 1);
  // The step must be positive or the loop would not end. Step 12 marks 3, 15 and 27; step 4 gives
  // seven marks.
  for (int x = 3; x <= 27; x += step) StrokeLine(cr, x + 0.5, 15.5, x + 0.5, 10, 1);
}

// Beam, tie, slur and tuplet: flipped draws the inverted form (stems down, curve above).
void DrawBeam(Cairo cr, bool flipped) {
  SetInk(cr);
  if (!flipped) {
    DrawCrotchet(cr, 9, 15);
    DrawCrotchet(cr, 20, 13);
    // The beam's ends are the stem ends: 9 + 2.3 = 11.3 and 15 - 10 = 5 for the first note, 22.3
    // and 3 for the second. Moving a note means moving the beam with it.
    StrokeLine(cr, 11.3, 5, 22.3, 3, 2.6);
  } else {
    DrawCrotchet(cr, 11, 5, true);
    DrawCrotchet(cr, 22, 7, true);
    StrokeLine(cr, 8.7, 15, 19.7, 17, 2.6);
  }
}

void DrawCurve(Cairo cr, double x0, double x1, double y, double bulge) {
  cairo_move_to(cr, x0, y);
  cairo_curve_to(cr, x0 + (x1 - x0) * 0.25, y + bulge, x0 + (x1 - x0) * 0.75, y + bulge, x1, y);
  cairo_curve_to(cr, x0 + (x1 - x0) * 0.75, y + bulge * 0.7, x0 + (x1 - x0) * 0.25, y + bulge * 0.7,
                 x0, y);
  cairo_fill(cr);
}

void DrawTie(Cairo cr, bool flipped) {
  SetInk(cr);
  DrawHead(cr, 8, 10);
  DrawHead(cr, 22, 10);
  if (flipped) {
    DrawCurve(cr, 8, 22, 7, -5);
  } else {
    DrawCurve(cr, 8, 22, 13, 5);
  }
}

// The curve lies on the side of the heads, away from the stems: below them at 15 when the stems go
// up, above them at 5 when they go down.
void DrawSlur(Cairo cr, bool flipped) {
  SetInk(cr);
  if (!flipped) {
    DrawCrotchet(cr, 6, 11);
    DrawCrotchet(cr, 15, 9);
    DrawCrotchet(cr, 24, 11);
    DrawCurve(cr, 4, 26, 15, 4);
  } else {
    DrawCrotchet(cr, 6, 9, true);
    DrawCrotchet(cr, 15, 11, true);
    DrawCrotchet(cr, 24, 9, true);
    DrawCurve(cr, 4, 26, 5, -4);
  }
}

void DrawTuplet(Cairo cr, bool flipped) {
  SetInk(cr);
  // The bracket lies on the side of the stem ends, and its hooks point back towards the notes.
  const double y = flipped ? 15.5 : 2.5;
  const double hook = flipped ? -2 : 2;
  for (const double x : {6.0, 15.0, 24.0}) {
    if (flipped) {
      // Heads shift sideways so that the stems land close to x in both forms: for x = 6 at 8 - 2.3
      // = 5.7 here, and at 4 + 2.3 = 6.3 with stems up.
      DrawCrotchet(cr, x + 2, 3, true);
    } else {
      DrawCrotchet(cr, x - 2, 15);
    }
  }
  StrokeLine(cr, 4, y + hook, 4, y, 1);
  // The two halves stop at 11 and 19 to leave room for the number centred on 15.
  StrokeLine(cr, 4, y, 11, y, 1);
  StrokeLine(cr, 19, y, 26, y, 1);
  StrokeLine(cr, 26, y, 26, y + hook, 1);
  DrawText(cr, 15, flipped ? y + 4 : y + 3.5, "3", 8, true);
}

// Labels that share a body share one picture. An id handled here must also stand in kIds or
// kMoreIds, because DrawBarPicture turns away ids outside those lists before it gets here.
void Draw(Cairo cr, std::uint16_t id) {
  SetInk(cr);
  switch (id) {
    case 132:  // new
      DrawPage(cr, 9.5, 2.5, 11, 15);
      break;
    case 2088:  // open
      SetColour(cr, 0.93, 0.78, 0.35);
      cairo_rectangle(cr, 6, 6, 18, 11);
      cairo_fill(cr);
      cairo_rectangle(cr, 6, 4, 7, 3);
      cairo_fill(cr);
      SetInk(cr);
      cairo_set_line_width(cr, 1);
      // The half-unit inset puts the outer edge of the outline at 6 and 24, flush with the yellow
      // fill.
      cairo_rectangle(cr, 6.5, 6.5, 17, 10);
      cairo_stroke(cr);
      break;
    case 2240:  // save
      SetColour(cr, 0.25, 0.35, 0.6);
      cairo_rectangle(cr, 8, 3, 14, 14);
      cairo_fill(cr);
      SetColour(cr, 1, 1, 1);
      cairo_rectangle(cr, 10, 4, 10, 5);
      cairo_fill(cr);
      SetColour(cr, 0.8, 0.82, 0.86);
      cairo_rectangle(cr, 11, 11, 8, 6);
      cairo_fill(cr);
      break;
    case 2190:  // print
      DrawPage(cr, 10.5, 2.5, 9, 7);
      SetInk(cr);
      // The body goes over the bottom edge of the upper sheet, and the white lower sheet then goes
      // over the body, so the order of the three makes the overlap.
      cairo_rectangle(cr, 6, 9, 18, 6);
      cairo_fill(cr);
      SetColour(cr, 1, 1, 1);
      cairo_rectangle(cr, 10, 13, 10, 5);
      cairo_fill_preserve(cr);
      SetInk(cr);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      break;
    case 2187:
    case 2188:  // pointer
      cairo_move_to(cr, 11, 2);
      cairo_line_to(cr, 11, 16);
      cairo_line_to(cr, 14.5, 12.5);
      cairo_line_to(cr, 17, 18);
      cairo_line_to(cr, 19, 17);
      cairo_line_to(cr, 16.5, 11.5);
      cairo_line_to(cr, 21, 11.5);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case 2129:
    case 2130:  // new object: a note
      DrawCrotchet(cr, 15, 14);
      break;
    case 2017:
    case 2018:
      DrawBeam(cr, false);
      break;
    case 5005:
      DrawBeam(cr, true);
      break;
    case 2259:
    case 2260:
      DrawTie(cr, false);
      break;
    case 5002:
      DrawTie(cr, true);
      break;
    case 2243:
    case 2244:
      DrawSlur(cr, false);
      break;
    case 5003:
      DrawSlur(cr, true);
      break;
    case 2269:
    case 2270:
      DrawTuplet(cr, false);
      break;
    case 5004:
      DrawTuplet(cr, true);
      break;
    case 2091:
    case 2092:  // lyric
      DrawCrotchet(cr, 15, 10);
      DrawText(cr, 15, 19, "la", 8);
      break;
    case 2257:
    case 2258:  // text
      DrawText(cr, 15, 15.5, "Aa", 12, true);
      break;
    case 2289:
    case 2290:
      DrawMagnifier(cr, "+");
      break;
    case 2291:
      DrawMagnifier(cr, "-");
      break;
    case 2293:  // page width
      DrawPage(cr, 8.5, 2.5, 13, 15);
      SetInk(cr);
      StrokeLine(cr, 11, 10, 19, 10, 1);
      DrawTriangle(cr, 10, 10, 13, 8, 13, 12);
      DrawTriangle(cr, 20, 10, 17, 8, 17, 12);
      break;
    case 2292:  // whole page
      DrawPage(cr, 10.5, 2.5, 9, 15);
      SetInk(cr);
      for (const double y : {7.5, 10.5, 13.5}) StrokeLine(cr, 12, y, 18, y, 0.8);
      break;
    case 2024:  // larger ruler divisions
      DrawRuler(cr, 12);
      break;
    case 2022:  // smaller ruler divisions
      DrawRuler(cr, 4);
      break;
    case 2262:  // less space between notes
      DrawCrotchet(cr, 12, 16);
      DrawCrotchet(cr, 19, 16);
      DrawArrows(cr, 6, true);
      break;
    case 2090:  // more space between notes
      DrawCrotchet(cr, 8, 16);
      DrawCrotchet(cr, 23, 16);
      DrawArrows(cr, 6, false);
      break;
    case 2025:
    case 2026:  // play the note while dragging
      DrawCrotchet(cr, 9, 14);
      cairo_set_line_width(cr, 1.2);
      // Arcs of 0.8 radians to either side of the x axis bulge to the right of the note. Stroking
      // inside the loop clears the path, which keeps a line from joining the two arcs.
      for (const double r : {4.0, 7.0}) {
        cairo_arc(cr, 15, 9, r, -0.8, 0.8);
        cairo_stroke(cr);
      }
      break;
    case 2248:
    case 2249:  // snap to ruler divisions
      DrawRuler(cr, 8);
      SetColour(cr, 0.8, 0.1, 0.1);
      // The tip at 19.5 stands just above the third ruler mark, as step 8 puts marks at 3.5, 11.5,
      // 19.5 and 27.5.
      DrawTriangle(cr, 19.5, 9, 16.5, 3, 22.5, 3);
      break;
    case 2093:
    case 2094:  // divisions match the note length
      DrawRuler(cr, 8);
      DrawCrotchet(cr, 9.5, 7);
      break;
    case 2055:
    case 2056:  // handles
      cairo_set_line_width(cr, 1);
      cairo_rectangle(cr, 8.5, 5.5, 13, 9);
      cairo_stroke(cr);
      // The squares are centred on the frame's corners: 6.5 + 2 = 8.5 and 19.5 + 2 = 21.5 across,
      // 5.5 and 14.5 down.
      for (const double x : {6.5, 19.5})
        for (const double y : {3.5, 12.5}) {
          cairo_rectangle(cr, x, y, 4, 4);
          cairo_fill(cr);
        }
      break;
    case 2189:  // previous page
      DrawTriangle(cr, 8, 10, 20, 3, 20, 17);
      break;
    case 2105:  // next page
      DrawTriangle(cr, 22, 10, 10, 3, 10, 17);
      break;
    case 2239:  // rewind
      cairo_rectangle(cr, 6, 4, 2, 12);
      cairo_fill(cr);
      DrawTriangle(cr, 8, 10, 16, 4, 16, 16);
      DrawTriangle(cr, 16, 10, 24, 4, 24, 16);
      break;
    case 2185:
    case 2186:  // play
      SetColour(cr, 0.1, 0.55, 0.2);
      DrawTriangle(cr, 10, 3, 22, 10, 10, 17);
      break;
    case 2179:
    case 2180:  // pause
      cairo_rectangle(cr, 10, 4, 3.5, 12);
      cairo_rectangle(cr, 16.5, 4, 3.5, 12);
      cairo_fill(cr);
      break;
    case 2252:  // stop
      cairo_rectangle(cr, 9, 4, 12, 12);
      cairo_fill(cr);
      break;
    case 2195:
    case 2196:  // record
      SetColour(cr, 0.85, 0.1, 0.1);
      cairo_arc(cr, 15, 10, 6, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    default:
      break;
  }
}

// The ids DrawBarPicture accepts, together with kMoreIds. An id listed here without a case in Draw
// would give a fully transparent picture instead of an empty one.
constexpr std::array<std::uint16_t, 48> kIds{
    132,  2088, 2240, 2190, 2187, 2188, 2129, 2130, 2017, 2018, 5005, 2259, 2260, 5002, 2243, 2244,
    5003, 2269, 2270, 5004, 2091, 2092, 2257, 2258, 2289, 2290, 2291, 2293, 2292, 2024, 2022, 2262,
    2090, 2025, 2026, 2248, 2249, 2093, 2094, 2055, 2056, 2189, 2105, 2239, 2185, 2186, 2179, 2180,
};
constexpr std::array<std::uint16_t, 3> kMoreIds{2252, 2195, 2196};

// Joined at compile time into one array of 48 + 3 = 51 ids, so that the lookup and BarPictureIds
// read the same list.
constexpr auto kAllIds = [] {
  std::array<std::uint16_t, kIds.size() + kMoreIds.size()> all{};
  std::ranges::copy(kIds, all.begin());
  std::ranges::copy(kMoreIds, all.begin() + kIds.size());
  return all;
}();

}  // namespace

// The span points at a constant with static storage and stays valid for the whole run.
std::span<const std::uint16_t> BarPictureIds() { return kAllIds; }

BarPicture DrawBarPicture(std::uint16_t bitmapId, int scale) {
  if (std::ranges::find(kAllIds, bitmapId) == kAllIds.end() || scale < 1) return {};
  const int width = kBarPictureWidth * scale;
  const int height = kBarPictureHeight * scale;
  // A new image surface starts out fully transparent, so whatever the shapes leave untouched lets
  // the button's background show.
  const std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  {
    // The inner scope destroys the context before the surface is flushed and its pixels are read.
    const std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    // From here on the shapes draw in 30 by 20 units whatever the scale: at scale 2, x = 15 lands
    // on pixel 30 of 60.
    cairo_scale(cr.get(), scale, scale);
    Draw(cr.get(), bitmapId);
  }
  cairo_surface_flush(surface.get());
  BarPicture picture{width, height,
                     std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    // The stride is in bytes and may exceed width × 4, so rows are copied one by one to drop any
    // padding.
    std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * width, data + y * stride,
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
  }
  return picture;
}

}  // namespace qv
