#pragma once
// The marker of a raw MIDI event: a short label above a music symbol, drawn in device units so
// that it keeps its pixel size at every zoom while its place follows the music. It draws on
// the surface it is given, in that surface's own device space (screen, printer or file alike).

#include <string>

#include "qvcore/display/displayobject.h"

namespace qv {

class EventImpl;

class DisplayEvent : public DisplayObject {
 public:
  // Cell height of the label font and the label's and symbol's device offsets from the point.
  static constexpr int kLabelHeight = 10;
  static constexpr int kLabelRise = 10;
  static constexpr int kSymbolDrop = 7;

  DisplayEvent(const geom::Point<int>& position, const geom::Rect<int>& rect,
               const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
               const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;
  // The dotted inverting box of the event's extents at the drag's point, when its location is
  // valid.
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) override;

  // The controller number (the first data byte) in decimal; empty without data.
  [[nodiscard]] virtual std::string GetLabel() const;

 protected:
  [[nodiscard]] const EventImpl* Event() const { return event_; }

 private:
  const EventImpl* event_;
};

}  // namespace qv
