#pragma once
// A beam on the page: the stems of its notes up to the beam line and the full and partial
// bands between them, or, for notes at one x, one stem through the chord. The end handles
// (BeamLeft, BeamRight) draw nothing; dragging any part shows the beam's outline at the mouse.

#include <vector>

#include "qvcore/display/displayobject.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class Beam;
class Note;

class DisplayBeam final : public DisplayObject {
 public:
  // What a beam draws, on either surface.
  class Painter {
   public:
    virtual ~Painter() = default;
    virtual void Bands(geom::Rect<int> line, int count, int xFrom, int xTo) = 0;
    virtual void Stem(geom::Rect<int> line, geom::Point<int> note) = 0;
    virtual void StemAndTail(const Note& note, geom::Point<int> head) = 0;
    virtual void Line(geom::Point<int> from, geom::Point<int> to, int width) = 0;
  };

  DisplayBeam(const geom::Point<int>& position, const geom::Rect<int>& rect,
              const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
              const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  // The outline of the beam with the dragged end (or the whole beam) at the snapped point.
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

  // The drawing of the beam through a painter at the given (grace-halved) line gap and head
  // width; positions are always found at the page's own gap.
  void Paint(Painter& painter, graphics::OutputDeviceType device) const;

  // The five points of the drag outline: the beam line from xL to xR at the new heights and
  // back half a line gap towards the notes.
  [[nodiscard]] static std::vector<geom::Point<int>> DragOutline(int xL, int xR, int left,
                                                                 int right, int lineGap, bool up);

 private:
  void PaintChord(Painter& painter, graphics::OutputDeviceType device, int lg, int hw) const;
  void PaintWalk(Painter& painter, graphics::OutputDeviceType device, int lg, int hw) const;

  Beam* beam_;
};

}  // namespace qv
