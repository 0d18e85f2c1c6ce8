#pragma once
// A music font file loaded once: glyphs are found by character code (U+F000 + code in the
// symbol range, else the code itself), never shaped, and drawn with their unhinted advances.
// A glyph's advance and ink are read from the font the first time they are asked for (by the
// one thread that draws).

#include <array>
#include <cstdint>
#include <string>

#include "platform/gdi/ownedhandles.h"
#include "qvcore/foundation/error.h"

namespace qv::gdi {

class MusicFace {
 public:
  // Takes the FreeType face; the Cairo face made from it keeps it alive.
  [[nodiscard]] static Expected<MusicFace> Make(FtFacePtr face, std::string family);

  [[nodiscard]] const std::string& Family() const { return family_; }
  // Glyph index of a code; 0 when the font has none.
  [[nodiscard]] std::uint32_t GlyphOf(std::uint8_t code) const { return glyphs_[code]; }
  // Advance of a code in ems.
  [[nodiscard]] double AdvanceOf(std::uint8_t code) const { return MetricsOf(code).advance; }
  // The box the ink of a code's glyph covers, in ems from its origin, y up.
  struct InkEm {
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
  };
  [[nodiscard]] const InkEm& InkOf(std::uint8_t code) const { return MetricsOf(code).ink; }
  // The font's Windows ascent and descent (OS/2 table) in ems.
  [[nodiscard]] double AscentEm() const { return ascentEm_; }
  [[nodiscard]] double DescentEm() const { return descentEm_; }
  [[nodiscard]] cairo_font_face_t* CairoFace() const { return cairoFace_.get(); }

 private:
  MusicFace() = default;

  struct GlyphMetrics {
    bool loaded = false;
    double advance = 0.0;
    InkEm ink;
  };
  [[nodiscard]] const GlyphMetrics& MetricsOf(std::uint8_t code) const;

  std::string family_;
  std::array<std::uint32_t, 256> glyphs_{};
  FT_Face face_ = nullptr;  // owned by the Cairo face
  mutable std::array<GlyphMetrics, 256> metrics_{};
  double ascentEm_ = 0.8;
  double descentEm_ = 0.2;
  std::shared_ptr<cairo_font_face_t> cairoFace_;
};

}  // namespace qv::gdi
