#pragma once
// A guitar tab's grid (kind GuitarTab) or its chord title (kind GuitarTabName), drawn from the
// definition the tab names, in its track's colour; and the grid box at the pointer while the
// tab is dragged.

#include <cstdint>
#include <functional>

#include "qvcore/display/displayobject.h"

namespace qv {

class GuitarTab;
class GuitarTabDefinition;

class DisplayGuitarTab final : public DisplayObject {
 public:
  // The face of the grid characters.
  static constexpr const char* kGridFace = "QVW Guitar Tabs";

  DisplayGuitarTab(const geom::Point<int>& position, const geom::Rect<int>& rect,
                   const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                   const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) override;

  // The font's code of a tab-file byte: the ASCII marks ("o", "x", "*", digits ...) stand
  // above 0x80 in the font, so that no text drawn in its face meets a grid mark; every other
  // byte is its own code.
  [[nodiscard]] static std::uint8_t FontCode(std::uint8_t character);

  // One grid character at a point.
  using CellWriter = std::function<void(geom::Point<int>, std::uint8_t)>;
  // The header rows and the mark rows from one cell below the anchor (the title's baseline),
  // cells line gap / 3 high and four thirds of that apart, the six strings centred on the
  // anchor.
  static void DrawGrid(const GuitarTabDefinition& definition, geom::Point<int> at, int lineGap,
                       const CellWriter& write);
  // The grid font's height for the line gap: a cell's height and two.
  [[nodiscard]] static int GridFontHeight(int lineGap);

 private:
  // The definition to draw, when the song is there, tabs are shown and the name is known.
  [[nodiscard]] std::shared_ptr<GuitarTabDefinition> DefinitionToDraw() const;
  [[nodiscard]] bool ShowsGrid() const;

  const GuitarTab* model_;
};

}  // namespace qv
