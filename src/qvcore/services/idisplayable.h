#pragma once
// The drawable and hit-testable view of one music object, or of one piece of it, on the shown
// or printed page. The display list, the page window, the tools and printing see every display
// object through this interface; the display-object factory makes them.

#include <memory>

#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"
#include "qvcore/services/displayobjecttype.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv::graphics {
class IRenderer;
}  // namespace qv::graphics

namespace qv {

class MusicObjectImpl;
class Ruler;
struct CursorPos;

class IDisplayable {
 public:
  virtual ~IDisplayable() = default;

  // The music object shown; empty for a drawing that belongs to no object.
  [[nodiscard]] virtual std::shared_ptr<MusicObjectImpl> GetObject() const = 0;
  [[nodiscard]] virtual DisplayObjectType GetDisplayType() const = 0;
  // The anchor point in page units: hit tests, handles, rubber bands and outlines use it.
  [[nodiscard]] virtual geom::Point<int> GetPosition() const = 0;
  // The bounding rectangle in page units: tested against the update region, invalidated,
  // outlined by the extents overlay.
  [[nodiscard]] virtual geom::Rect<int> GetRect() const = 0;
  // The tick given at creation (a bar line's tick for bar lines and bar numbers), -1 for none.
  [[nodiscard]] virtual Tick GetTick() const = 0;
  // The system that held the object's tick when it was made; may be empty.
  [[nodiscard]] virtual std::shared_ptr<Ruler> GetRuler() const = 0;

  virtual void DrawObject(gdi::DeviceContext& dc) = 0;
  virtual void DrawObject(graphics::IRenderer& renderer) = 0;
  // One step of dragging this object alone; kind is that of the grabbed display object.
  virtual void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
                    DisplayObjectType kind) = 0;
  // The inverting outline at a dragged position while several objects are dragged.
  virtual void FastDrag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
                        DisplayObjectType kind) = 0;
  // The debug overlay: flags bit 1 main, 2 extra, 4 part kinds.
  virtual void DrawExtents(gdi::DeviceContext& dc, int flags) = 0;
  // Whether the pick box (page units, bounds included) holds the anchor point of a hittable
  // object.
  [[nodiscard]] virtual bool HitTest(const geom::Rect<int>& box) const = 0;
  // The class's own drawing at a point.
  virtual void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) = 0;
  virtual void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                    const Tick& tick) const = 0;
  virtual void LButtonDblClk(geom::Point<int> at, DisplayObjectType kind) = 0;
  virtual void LButtonDown(geom::Point<int> at, DisplayObjectType kind) = 0;
  // Shows the selection handle again when kind is a main kind.
  virtual void Redisplay(DisplayObjectType kind) = 0;
  virtual void RButtonDblClk(geom::Point<int> at, DisplayObjectType kind) = 0;
};

}  // namespace qv
