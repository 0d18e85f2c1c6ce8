#pragma once
// A tie or slur on the page: a filled crescent between its ends, or on each of two systems the
// half that belongs there. Handles draw nothing; dragging one shows the two control lines of
// the reshaped curve, which the curve computes without changing.

#include <functional>

#include "qvcore/display/displayobject.h"
#include "qvcore/foundation/error.h"
#include "qvcore/notes/tieimpl.h"

namespace qv {

// What the tie and tuplet displays ask of the curve, whichever kind of connector it is.
struct CurveView {
  std::shared_ptr<ITieable> from;
  std::shared_ptr<ITieable> to;
  Expected<geom::Point<int>> start;
  Expected<geom::Point<int>> end;
  int height = 0;
  int thickness = 0;
  bool visible = true;
  std::shared_ptr<Track> track;
};

class DisplayTie : public DisplayObject {
 public:
  // Ties and slurs draw with this span of the circle, tuplet curves with 1.98.
  static constexpr double kCurveSpan = 1.8;

  DisplayTie(const geom::Point<int>& position, const geom::Rect<int>& rect,
             const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
             const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  // Dotted control lines from the start through the middle to the end of the curve reshaped
  // to the snapped point; the curve itself is not changed.
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

  // The chord this display object draws: the whole curve on one system, else its half on this
  // system. Empty when the song, an end or an end point is gone (logged).
  [[nodiscard]] std::optional<geom::Rect<int>> Chord(graphics::OutputDeviceType device) const;

 protected:
  [[nodiscard]] std::optional<CurveView> View(graphics::OutputDeviceType device) const;
  [[nodiscard]] int CurveSteps() const;
};

}  // namespace qv
