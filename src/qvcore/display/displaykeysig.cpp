/*
 * Passes the drawing of a key signature to its model on either surface. DrawObject tests
 * visibility and supplies the position with kNoTick, and Draw forwards to the model's DrawSymbols.
 */
#include "qvcore/display/displaykeysig.h"

#include "qvcore/symbols/keysig.h"

namespace qv {

DisplayKeySig::DisplayKeySig(const geom::Point<int>& position, const geom::Rect<int>& rect,
                             const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                             const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      model_(dynamic_cast<const KeySig*>(object.get())) {}

// A missing object passes this test too, so the null check in Draw is what stops the drawing then.
void DisplayKeySig::DrawObject(gdi::DeviceContext& dc) {
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplayKeySig::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayKeySig::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) {
  // The GDI call also hands over this display object, which the renderer call does not.
  if (model_ != nullptr) model_->DrawSymbols(dc, at, this, tick);
}

void DisplayKeySig::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                         const Tick& tick) const {
  if (model_ != nullptr) model_->DrawSymbols(renderer, at, tick);
}

}  // namespace qv
