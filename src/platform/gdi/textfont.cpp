#include "platform/gdi/textfont.h"

#include <hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/fontsystem.h"
#include "platform/gdi/gdiconstants.h"

namespace qv::gdi {

namespace {

constexpr std::string_view kDefaultFace = "Liberation Sans";
constexpr int kDefaultCellHeight = 16;
constexpr double kProbeSize = 1000.0;
constexpr unsigned kOs2WinAscentOffset = 74;

struct EmMetrics {
  double ascent = 0.9;
  double descent = 0.2;
};

unsigned ReadBigEndian16(const char* data) {
  return (static_cast<unsigned>(static_cast<unsigned char>(data[0])) << 8) |
         static_cast<unsigned char>(data[1]);
}

gboolean KeepFirstFont(PangoFontset* /*fontset*/, PangoFont* font, gpointer first) {
  *static_cast<PangoFont**>(first) = font;
  return TRUE;
}

// The first font of the set Pango lays the description's texts out in: the set of the layouts'
// own language, which a font loaded alone would not name.
GObjectPtr<PangoFont> LoadLayoutFont(PangoFontDescription* description) {
  PangoContext* context = FontSystem::Instance().TextContext();
  PangoLanguage* language = pango_context_get_language(context);
  GObjectPtr<PangoFontset> fontset(pango_context_load_fontset(
      context, description, language != nullptr ? language : pango_language_get_default()));
  PangoFont* first = nullptr;
  if (fontset) pango_fontset_foreach(fontset.get(), KeepFirstFont, &first);
  return GObjectPtr<PangoFont>(first != nullptr ? PANGO_FONT(g_object_ref(first)) : nullptr);
}

// The Windows ascent and descent of the face Pango picks, in ems, probed at the given size: the
// texts' own when it is known, so that the font set the probe loads is the one their layouts
// use. A face without them is measured by Pango at the probe size.
EmMetrics ProbeMetrics(PangoFontDescription* description, double size) {
  EmMetrics metrics;
  pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
  const GObjectPtr<PangoFont> font = LoadLayoutFont(description);
  if (!font) return metrics;
  hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font.get()));
  const double unitsPerEm = hb_face_get_upem(face);
  hb_blob_t* os2 = hb_face_reference_table(face, HB_TAG('O', 'S', '/', '2'));
  unsigned length = 0;
  const char* data = hb_blob_get_data(os2, &length);
  if (data != nullptr && length >= kOs2WinAscentOffset + 4 && unitsPerEm > 0) {
    metrics.ascent = ReadBigEndian16(data + kOs2WinAscentOffset) / unitsPerEm;
    metrics.descent = ReadBigEndian16(data + kOs2WinAscentOffset + 2) / unitsPerEm;
  } else if (size != kProbeSize) {
    metrics = ProbeMetrics(description, kProbeSize);
  } else {
    PangoFontMetrics* pangoMetrics = pango_font_get_metrics(font.get(), nullptr);
    metrics.ascent = pango_font_metrics_get_ascent(pangoMetrics) / (kProbeSize * PANGO_SCALE);
    metrics.descent = pango_font_metrics_get_descent(pangoMetrics) / (kProbeSize * PANGO_SCALE);
    pango_font_metrics_unref(pangoMetrics);
  }
  hb_blob_destroy(os2);
  return metrics;
}

PangoAttrListPtr MakeAttributes(const LogFont& font) {
  PangoAttrListPtr attributes(pango_attr_list_new());
  pango_attr_list_insert(attributes.get(), pango_attr_font_features_new("-kern,-liga,-clig,-calt"));
  if (font.underline)
    pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (font.strikeOut) pango_attr_list_insert(attributes.get(), pango_attr_strikethrough_new(TRUE));
  return attributes;
}

// A text out draws one line: its line and paragraph breaks draw nothing, where the layout of
// one paragraph would show each as a return sign.
void DropLineBreaks(std::string& text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  for (const std::string_view mark : {"\u2028", "\u2029"}) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.erase(at, mark.size());
    }
  }
}

// Text up to its first zero byte, invalid UTF-8 replaced, on one line.
std::string Printable(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  DropLineBreaks(result);
  return result;
}

double LayoutWidth(PangoLayout* layout) {
  PangoRectangle logical{};
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

// Whether Pango draws the run as its glyphs alone, at the line's baseline.
bool PlainRun(const PangoGlyphItem& run) {
  if (run.item->analysis.level % 2 != 0) return false;  // right to left
  if (run.y_offset != 0 || run.start_x_offset != 0 || run.end_x_offset != 0) return false;
  const PangoGlyphString& glyphs = *run.glyphs;
  return std::none_of(
      glyphs.glyphs, glyphs.glyphs + glyphs.num_glyphs, [](const PangoGlyphInfo& info) {
        return info.glyph != PANGO_GLYPH_EMPTY && (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0;
      });
}

// The run's glyphs from x on the baseline at 0, and its text cluster by cluster; empty glyphs,
// which Pango draws as nothing, are left out of their clusters.
PendingPaint::TextGlyphs RunGlyphs(PangoGlyphItem& run, const char* text, int x) {
  PendingPaint::TextGlyphs piece;
  piece.font.reset(cairo_scaled_font_reference(
      pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run.item->analysis.font))));
  const PangoGlyphString& glyphs = *run.glyphs;
  std::vector<int> starts(static_cast<std::size_t>(glyphs.num_glyphs));
  for (int g = 0; g < glyphs.num_glyphs; ++g) {
    starts[static_cast<std::size_t>(g)] = x;
    x += glyphs.glyphs[g].geometry.width;
  }
  PangoGlyphItemIter cluster{};
  for (gboolean more = pango_glyph_item_iter_init_start(&cluster, &run, text); more;
       more = pango_glyph_item_iter_next_cluster(&cluster)) {
    int shown = 0;
    for (int g = cluster.start_glyph; g < cluster.end_glyph; ++g) {
      const PangoGlyphInfo& info = glyphs.glyphs[g];
      if (info.glyph != PANGO_GLYPH_EMPTY) {
        piece.glyphs.push_back(
            {info.glyph,
             static_cast<double>(starts[static_cast<std::size_t>(g)] + info.geometry.x_offset) /
                 PANGO_SCALE,
             static_cast<double>(info.geometry.y_offset) / PANGO_SCALE});
        ++shown;
      }
    }
    const int bytes = cluster.end_index - cluster.start_index;
    if (bytes == 0 && shown == 0) continue;
    piece.utf8.append(text + cluster.start_index, static_cast<std::size_t>(bytes));
    piece.clusters.push_back({bytes, shown});
  }
  return piece;
}

// The glyphs of the layout's one line from its baseline origin, or none when a run of it is
// not plain or has no Cairo font to show it.
std::optional<std::vector<PendingPaint::TextGlyphs>> LineGlyphs(PangoLayout* layout) {
  const char* text = pango_layout_get_text(layout);
  std::vector<PendingPaint::TextGlyphs> pieces;
  int x = 0;
  for (GSList* node = pango_layout_get_line_readonly(layout, 0)->runs; node != nullptr;
       node = node->next) {
    auto& run = *static_cast<PangoGlyphItem*>(node->data);
    if (!PlainRun(run)) return std::nullopt;
    pieces.push_back(RunGlyphs(run, text, x));
    cairo_scaled_font_t* font = pieces.back().font.get();
    if (font == nullptr || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
      return std::nullopt;
    }
    x += pango_glyph_string_get_width(run.glyphs);
  }
  return pieces;
}

}  // namespace

TextFont::TextFont(PangoFontDescriptionPtr description, PangoAttrListPtr attributes, int ascent,
                   int descent, bool lined)
    : RealizedFont(ascent, descent),
      description_(std::move(description)),
      attributes_(std::move(attributes)),
      lined_(lined) {}

Expected<std::shared_ptr<const TextFont>> TextFont::Make(const LogFont& font, int deviceHeight) {
  PangoFontDescriptionPtr description(pango_font_description_new());
  const std::string face =
      font.FaceName().empty() ? std::string(kDefaultFace) : std::string(font.FaceName());
  pango_font_description_set_family(description.get(), face.c_str());
  const int weight = font.weight == 0 ? FW_NORMAL : std::clamp(font.weight, 100, 1000);
  pango_font_description_set_weight(description.get(), static_cast<PangoWeight>(weight));
  pango_font_description_set_style(description.get(),
                                   font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

  const EmMetrics metrics =
      ProbeMetrics(description.get(), deviceHeight < 0 ? -deviceHeight : kProbeSize);
  const double cellPerEm = metrics.ascent + metrics.descent;
  double em = 0.0;
  if (deviceHeight < 0) {
    em = -deviceHeight;
  } else {
    em =
        (deviceHeight == 0 ? kDefaultCellHeight : deviceHeight) / (cellPerEm > 0 ? cellPerEm : 1.0);
  }
  pango_font_description_set_absolute_size(description.get(), em * PANGO_SCALE);
  const int ascent = static_cast<int>(std::lround(metrics.ascent * em));
  const int descent = static_cast<int>(std::lround(metrics.descent * em));
  return std::shared_ptr<const TextFont>(new TextFont(std::move(description), MakeAttributes(font),
                                                      ascent, descent,
                                                      font.underline || font.strikeOut));
}

GObjectPtr<PangoLayout> TextFont::Layout(std::string_view text) const {
  GObjectPtr<PangoLayout> layout(pango_layout_new(FontSystem::Instance().TextContext()));
  pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
  pango_layout_set_font_description(layout.get(), description_.get());
  pango_layout_set_attributes(layout.get(), attributes_.get());
  const std::string printable = Printable(text);
  pango_layout_set_text(layout.get(), printable.c_str(), static_cast<int>(printable.size()));
  return layout;
}

double TextFont::Width(std::string_view text) const { return Shape(text).width; }

const TextFont::Shaped& TextFont::Shape(std::string_view text) const {
  std::string key(text);
  if (const Shaped* kept = shaped_.Find(key)) return *kept;
  return shaped_.Insert(std::move(key), LayOut(text));
}

TextFont::Shaped TextFont::LayOut(std::string_view text) const {
  if (text.empty() || text.front() == '\0') return {0.0, std::vector<PendingPaint::TextGlyphs>{}};
  const auto layout = Layout(text);
  Shaped shaped{LayoutWidth(layout.get()), std::nullopt};
  if (!lined_) shaped.pieces = LineGlyphs(layout.get());
  return shaped;
}

void TextFont::Draw(cairo_t* cr, double x, double baseline, std::string_view text) const {
  if (text.empty() || text.front() == '\0') return;
  auto layout = Layout(text);
  cairo_move_to(cr, x, baseline);
  pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout.get(), 0));
}

}  // namespace qv::gdi
