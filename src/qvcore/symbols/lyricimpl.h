#pragma once
// The base of the two text objects, lyric and free text: the text, its font (shared by copies
// and undo snapshots) and its alignment, their setters and property entries, the measuring of
// the text's rectangle and its drawing on both back ends. The font's height is turned into page
// units by the font-height function before every use, so a text keeps its size on the page.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/sharedfont.h"
#include "qvcore/model/ilyric.h"
#include "qvcore/services/textalign.h"
#include "qvcore/symbols/textmetrics.h"

namespace qv {

// 0 Left, 1 Centred, 2 Right: which point of the text stands at its anchor.
namespace alignment {
inline constexpr int kLeft = 0;
inline constexpr int kCentred = 1;
inline constexpr int kRight = 2;
}  // namespace alignment

// The lines of a text, one a verse: split at its line breaks (CR LF, CR, LF, U+2028, U+2029),
// those before the first line and after the last dropped; never empty.
[[nodiscard]] std::vector<std::string_view> TextLines(std::string_view text);

// "Left", "Centred", and "Right" for every other value.
[[nodiscard]] std::string AlignmentName(int alignment);
// The device context's alignment flags: centre for 1, right for 2, left for any other value.
[[nodiscard]] unsigned AlignmentToTextAlign(int alignment);
// The renderer's baseline alignment of the same choice.
[[nodiscard]] graphics::TextAlign AlignmentToRendererAlign(int alignment);

class LyricImpl : public ILyric {
 public:
  // A font without data is replaced by the context's default text font.
  LyricImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
            IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
            Tick tick, int pitch, int xAdjust, int objectType, std::string text,
            const SharedFont& font, int alignment);
  LyricImpl(const LyricImpl& other) = default;

  [[nodiscard]] std::string GetText() const { return text_; }
  [[nodiscard]] virtual SharedFont GetFont() const { return font_; }
  [[nodiscard]] int GetAlignment() const { return alignment_; }

  // The setter pattern: nothing on a locked track or an equal value (fonts compare their
  // numbers and their faces without case); else undo snapshot, store, announce.
  void SetText(const std::string& text) override;
  void SetFont(const LogFont& font) override;
  void SetFont(const SharedFont& font);
  void SetAlignment(std::int32_t alignment) override;

  // The base entries, "text", "font" (the face) and "alignment" (its name).
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  // The rectangle of the text drawn, relative to its anchor on the baseline.
  [[nodiscard]] virtual geom::Rect<int> GetTextExtent() const;
  // The text extent with a line gap more on every side.
  [[nodiscard]] geom::Rect<int> GetExtents() const override;

  void CopyFrom(const IPersistable& source) override;

 protected:
  // The rectangle of `text` in this object's font and alignment, with xAdjust: its lines one
  // under the other, each aligned at the anchor.
  [[nodiscard]] geom::Rect<int> ExtentOf(std::string_view text) const;
  // Writes `text` at the point moved by xAdjust, each line a cell height under the one before:
  // on a device context in its current colour, through a renderer in opaque black.
  void DrawLine(gdi::DeviceContext& dc, geom::Point<int> at, std::string_view text) const;
  void DrawLine(graphics::IRenderer& renderer, geom::Point<int> at, const std::string& text) const;
  // The font with its height in page units.
  [[nodiscard]] LogFont PageFont() const;

 private:
  // The left of a line of the width, by the alignment, with xAdjust.
  [[nodiscard]] int AlignedLeft(int width) const;
  // A line of a text and its baseline below the first line's.
  struct PlacedLine {
    std::string_view text;
    int baseline;
  };
  // The lines of the text, their baselines the tallest cell of the lines apart.
  [[nodiscard]] std::vector<PlacedLine> PlaceLines(std::string_view text) const;

  std::string text_;
  SharedFont font_;
  int alignment_;
};

}  // namespace qv
