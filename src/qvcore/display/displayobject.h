#pragma once
// The base of every display class: a music object's kind, anchor point, rectangle, system and
// tick, fixed at creation (a changed music object gets new display objects). It draws through
// the music object's own drawing in the colour of its track, hit-tests its anchor point,
// outlines itself for the extents overlay and draws the inverting drag outline. Always made as
// a shared object by the display-object factory, as drawing hands out a pointer to itself.

#include <functional>
#include <memory>

#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/services/idisplayable.h"

namespace qv {

class IQVContext;

class DisplayObject : public std::enable_shared_from_this<DisplayObject>, public IDisplayable {
 public:
  DisplayObject(const geom::Point<int>& position, const geom::Rect<int>& rect,
                const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                const std::shared_ptr<Ruler>& ruler, Tick tick);

  [[nodiscard]] std::shared_ptr<MusicObjectImpl> GetObject() const override { return object_; }
  [[nodiscard]] DisplayObjectType GetDisplayType() const override { return kind_; }
  [[nodiscard]] geom::Point<int> GetPosition() const override { return position_; }
  [[nodiscard]] geom::Rect<int> GetRect() const override { return rect_; }
  [[nodiscard]] Tick GetTick() const override { return tick_; }
  [[nodiscard]] std::shared_ptr<Ruler> GetRuler() const override { return ruler_; }

  // Nothing for a hidden object; else the music object's drawing at the anchor point and tick,
  // in its track's colour for the surface when it has a track.
  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  // The music object's Drag, when the position's location is valid.
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) override;
  // A head-sized dotted box at the anchor moved as far as the mouse (snapped when snapping),
  // unless the drag would leave the object where it is.
  void FastDrag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
                DisplayObjectType kind) override;
  // The rectangle and the kind's name in the family's colour, when flags hold the family's
  // bit (1 main, 2 extra, 4 part).
  void DrawExtents(gdi::DeviceContext& dc, int flags) override;
  // Never for an extra kind; else the anchor inside the box and the track (if any) editable.
  [[nodiscard]] bool HitTest(const geom::Rect<int>& box) const override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;
  void LButtonDblClk(geom::Point<int> at, DisplayObjectType kind) override;
  void LButtonDown(geom::Point<int> at, DisplayObjectType kind) override;
  // Shows the selection handle at the anchor point again for a main kind.
  void Redisplay(DisplayObjectType kind) override;
  void RButtonDblClk(geom::Point<int> at, DisplayObjectType kind) override;

 protected:
  // The display object as the music object's drawing receives it.
  [[nodiscard]] std::shared_ptr<IDisplayable> Self() { return shared_from_this(); }
  [[nodiscard]] std::shared_ptr<const IDisplayable> Self() const { return shared_from_this(); }
  // The music object's context; null without a music object.
  [[nodiscard]] IQVContext* Context() const;
  // Whether there is a music object and it is visible.
  [[nodiscard]] bool HasVisibleObject() const;
  // Whether a device context draws through a canvas: always without a context, else as the
  // control flags say.
  [[nodiscard]] bool UsesNewGraphics() const;
  // No music object, or a visible one.
  [[nodiscard]] bool HasNoOrVisibleObject() const;
  // Calls `draw` with the track colour as the device context's text colour, solid brush and
  // one-unit pen for the surface when the object has a track; restores them afterwards.
  void WithTrackColour(gdi::DeviceContext& dc, const std::function<void()>& draw);
  // Calls `draw` with the renderer's current object set to this display object.
  void AsCurrentObject(graphics::IRenderer& renderer, const std::function<void()>& draw) const;

 private:
  geom::Point<int> position_;
  geom::Rect<int> rect_;
  std::shared_ptr<MusicObjectImpl> object_;
  DisplayObjectType kind_;
  std::shared_ptr<Ruler> ruler_;
  Tick tick_;
};

}  // namespace qv
