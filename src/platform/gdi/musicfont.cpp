/*
 * Sizes a shared music face for a device height and lays text out byte by byte. Make settles the
 * em size once; measuring, placing and ink boxes then all step by the face's advance times that
 * em, so they agree on where each code lands. Drawing places the glyphs first, then selects the
 * font and shows them.
 */
#include "platform/gdi/musicfont.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/gdi/fontsystem.h"

namespace qv::gdi {

namespace {

constexpr int kDefaultMusicCellHeight = 16;

// Built once, on first use, and kept for all later selections; with metric hinting off, Cairo does
// not round advances to whole pixels.
const cairo_font_options_t* SharedUnhintedOptions() {
  static const CairoFontOptionsPtr options = [] {
    CairoFontOptionsPtr made(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(made.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(made.get(), CAIRO_HINT_STYLE_NONE);
    return made;
  }();
  return options.get();
}

}  // namespace

// The base is initialised before face_, so it still reads the face parameter before the move
// empties it.
MusicFont::MusicFont(std::shared_ptr<const MusicFace> face, double em)
    : RealizedFont(static_cast<int>(std::lround(face->AscentEm() * em)),
                   static_cast<int>(std::lround(face->DescentEm() * em))),
      face_(std::move(face)),
      em_(em) {}

Expected<std::shared_ptr<const MusicFont>> MusicFont::Make(const LogFont& font, int deviceHeight) {
  auto face = FontSystem::Instance().MusicFaceFor(std::string(font.FaceName()));
  if (!face) return std::unexpected(face.error());
  const double cellPerEm = (*face)->AscentEm() + (*face)->DescentEm();
  // A negative height is the em size itself, a positive one the whole cell: with ascent 0.9 and
  // descent 0.3, 24 gives em 20 while -24 gives em 24.
  double em = -deviceHeight;
  if (deviceHeight >= 0) {
    em = (deviceHeight == 0 ? kDefaultMusicCellHeight : deviceHeight) /
         (cellPerEm > 0 ? cellPerEm : 1.0);
  }
  return std::shared_ptr<const MusicFont>(new MusicFont(std::move(*face), em));
}

double MusicFont::Width(std::string_view text) const {
  double width = 0.0;
  for (const char c : text) width += face_->AdvanceOf(static_cast<std::uint8_t>(c)) * em_;
  return width;
}

std::vector<cairo_glyph_t> MusicFont::Glyphs(double x, double baseline,
                                             std::string_view text) const {
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(text.size());
  for (const char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code != 0 && face_->GlyphOf(code) != 0)
      glyphs.push_back({face_->GlyphOf(code), x, baseline});
    x += face_->AdvanceOf(code) * em_;
  }
  return glyphs;
}

DeviceBox MusicFont::InkBox(std::string_view text, double x, double baseline) const {
  // Starts as a point at the text origin, so the result always contains that point and is just
  // that for text without glyphs.
  DeviceBox box{x, baseline, x, baseline};
  for (const char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code != 0 && face_->GlyphOf(code) != 0) {
      const MusicFace::InkEm& ink = face_->InkOf(code);
      // Ink is measured upward but device y grows downward: at em 20 and baseline 100, a top of
      // 1.0 lands at y 80.
      box.Add({x + ink.left * em_, baseline - ink.top * em_, x + ink.right * em_,
               baseline - ink.bottom * em_});
    }
    x += face_->AdvanceOf(code) * em_;
  }
  return box;
}

void MusicFont::Select(cairo_t* cr) const {
  cairo_set_font_face(cr, face_->CairoFace());
  cairo_set_font_size(cr, em_);
  cairo_set_font_options(cr, SharedUnhintedOptions());
}

void MusicFont::Draw(cairo_t* cr, double x, double baseline, std::string_view text) const {
  const auto glyphs = Glyphs(x, baseline, text);
  // Leaves before Select, so text without glyphs does not change the context's font.
  if (glyphs.empty()) return;
  Select(cr);
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
}

}  // namespace qv::gdi
