/*
 * Passes drawing on to the time signature for both a device context and a renderer. The
 * constructor casts the object once and the Draw methods use that pointer, while visibility is
 * tested only in DrawObject, so a direct call to Draw skips that test.
 */
#include "qvcore/display/displaytimesig.h"

#include "qvcore/symbols/timesig.h"

namespace qv {

// The cast pointer does not own the time signature; a null object gives a null model_ too.
DisplayTimeSig::DisplayTimeSig(const geom::Point<int>& position, const geom::Rect<int>& rect,
                               const std::shared_ptr<MusicObjectImpl>& object,
                               DisplayObjectType kind, const std::shared_ptr<Ruler>& ruler,
                               Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      model_(dynamic_cast<const TimeSig*>(object.get())) {}

void DisplayTimeSig::DrawObject(gdi::DeviceContext& dc) {
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplayTimeSig::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayTimeSig::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick) {
  if (model_ != nullptr) model_->DrawSymbols(dc, at);
}

void DisplayTimeSig::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                          const Tick&) const {
  if (model_ != nullptr) model_->DrawSymbols(renderer, at);
}

}  // namespace qv
