#include "platform/gdi/musicface.h"

#include <cairo-ft.h>
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <utility>

namespace qv::gdi {

namespace {

constexpr FT_ULong kSymbolBase = 0xF000;

FT_UInt FindGlyph(FT_Face face, std::uint8_t code) {
  for (int i = 0; i < face->num_charmaps; ++i) {
    FT_Set_Charmap(face, face->charmaps[i]);
    if (FT_UInt glyph = FT_Get_Char_Index(face, kSymbolBase + code)) return glyph;
  }
  for (int i = 0; i < face->num_charmaps; ++i) {
    FT_Set_Charmap(face, face->charmaps[i]);
    if (FT_UInt glyph = FT_Get_Char_Index(face, code)) return glyph;
  }
  return 0;
}

// A glyph without an outline is given a box wide enough for any music symbol.
constexpr MusicFace::InkEm kUnknownInk{-2.0, -2.0, 3.0, 2.0};

void ReleaseFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

cairo_user_data_key_t kFaceKey;

}  // namespace

Expected<MusicFace> MusicFace::Make(FtFacePtr face, std::string family) {
  if (!face || face->units_per_EM == 0) {
    return std::unexpected(Error::Make("music font " + family + " is not scalable"));
  }
  MusicFace made;
  made.family_ = std::move(family);
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    made.glyphs_[byte] = FindGlyph(face.get(), byte);
  }
  made.face_ = face.get();
  const double unitsPerEm = face->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    made.ascentEm_ = os2->usWinAscent / unitsPerEm;
    made.descentEm_ = os2->usWinDescent / unitsPerEm;
  } else {
    made.ascentEm_ = face->ascender / unitsPerEm;
    made.descentEm_ = -face->descender / unitsPerEm;
  }
  cairo_font_face_t* cairoFace =
      cairo_ft_font_face_create_for_ft_face(face.get(), FT_LOAD_NO_HINTING);
  if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face.get(), ReleaseFace) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairoFace);
    return std::unexpected(Error::Make("cannot hand music font " + made.family_ + " to Cairo"));
  }
  face.release();  // now owned by the Cairo face
  made.cairoFace_.reset(cairoFace, cairo_font_face_destroy);
  return made;
}

// A code without a glyph has no advance and no ink; a glyph that does not load has no advance
// and the widest ink.
const MusicFace::GlyphMetrics& MusicFace::MetricsOf(std::uint8_t code) const {
  GlyphMetrics& metrics = metrics_[code];
  if (metrics.loaded) return metrics;
  metrics.loaded = true;
  if (glyphs_[code] == 0) return metrics;
  metrics.ink = kUnknownInk;
  // Cairo may have left a transform on the face it shares.
  constexpr FT_Int32 kUnscaled = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM;
  if (FT_Load_Glyph(face_, glyphs_[code], kUnscaled) != 0) return metrics;
  const double unitsPerEm = face_->units_per_EM;
  metrics.advance = static_cast<double>(face_->glyph->advance.x) / unitsPerEm;
  if (face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&face_->glyph->outline, &box);
    metrics.ink = {box.xMin / unitsPerEm, box.yMin / unitsPerEm, box.xMax / unitsPerEm,
                   box.yMax / unitsPerEm};
  }
  return metrics;
}

}  // namespace qv::gdi
