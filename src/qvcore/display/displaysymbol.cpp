/*
 * Passes the drawing of a symbol on to its model for both surfaces. DrawObject tests visibility
 * and starts from the stored position with kNoTick; Draw forwards whatever position and tick it is
 * given, and does nothing without a model.
 */
#include "qvcore/display/displaysymbol.h"

#include "qvcore/symbols/symbol.h"

namespace qv {

DisplaySymbol::DisplaySymbol(const geom::Point<int>& position, const geom::Rect<int>& rect,
                             const std::shared_ptr<MusicObjectImpl>& object,
                             DisplayObjectType kind, const std::shared_ptr<Ruler>& ruler,
                             Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      model_(dynamic_cast<const Symbol*>(object.get())) {}

void DisplaySymbol::DrawObject(gdi::DeviceContext& dc) {
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplaySymbol::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplaySymbol::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) {
  // The device-context call also hands over this display object through Self(); the renderer call
  // has no such argument.
  if (model_ != nullptr) model_->Draw(dc, at, Self(), tick);
}

void DisplaySymbol::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                         const Tick& tick) const {
  if (model_ != nullptr) model_->Draw(renderer, at, tick);
}

}  // namespace qv
