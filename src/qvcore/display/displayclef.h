#pragma once
// A clef change in the music (drawn at its own scale, an in-line clef usually smaller) or the
// clef in force repeated at the start of a system (always full size). The scale is passed to
// the drawing explicitly: fonts of the scaled line gap are made for the one drawing, and the
// context's line gap and the page window's fonts are never touched, so nothing notifies from
// inside a paint.

#include "qvcore/display/displayobject.h"

namespace qv {

class Clef;

class DisplayClef final : public DisplayObject {
 public:
  DisplayClef(const geom::Point<int>& position, const geom::Rect<int>& rect,
              const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
              const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  // The clef drawing in the track's colour, the renderer's current object set to this.
  void DrawObject(graphics::IRenderer& renderer) override;
  // The dotted inverting box of the clef's extents at the drag's snapped point.
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) override;
  void FastDrag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
                DisplayObjectType kind) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;

  // The line gap the glyph is drawn at: scaled by the clef's percentage for an in-line clef,
  // the page's own for the clef repeated at a system's start.
  [[nodiscard]] int DrawingLineGap() const;

 private:
  [[nodiscard]] const Clef* ClefOrLog() const;
  void DrawClef(graphics::IRenderer& renderer, const geom::Point<int>& at) const;

  const Clef* clef_;
};

}  // namespace qv
