/*
 * Draws a tempo mark through its model and decides whether a box hits it. Drawing goes from
 * DrawObject, which checks visibility, to Draw, which ignores the tick; hit testing uses the
 * stored rectangle and the track's editability.
 */
#include "qvcore/display/displaytempo.h"

#include <algorithm>

#include "qvcore/model/track.h"
#include "qvcore/symbols/tempo.h"

namespace qv {

DisplayTempo::DisplayTempo(const geom::Point<int>& position, const geom::Rect<int>& rect,
                           const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                           const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      model_(dynamic_cast<const Tempo*>(object.get())) {}

bool DisplayTempo::HitTest(const geom::Rect<int>& box) const {
  const geom::Rect<int> mark = GetRect();
  // Taking the smaller and larger of each pair lets either rectangle have swapped corners.
  // Touching edges count: a box from 10 to 20 meets a mark from 20 to 40, since 10 <= 40 and 20 <=
  // 20.
  const bool meets = std::min(box.left, box.right) <= std::max(mark.left, mark.right) &&
                     std::min(mark.left, mark.right) <= std::max(box.left, box.right) &&
                     std::min(box.top, box.bottom) <= std::max(mark.top, mark.bottom) &&
                     std::min(mark.top, mark.bottom) <= std::max(box.top, box.bottom);
  if (!meets) return false;
  const auto track = GetObject() ? GetObject()->GetTrack() : nullptr;
  // A mark without a track can be hit; one on a track that is not editable cannot.
  return !track || track->IsEditable();
}

void DisplayTempo::DrawObject(gdi::DeviceContext& dc) {
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplayTempo::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayTempo::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick) {
  if (model_ != nullptr) model_->DrawSymbols(dc, at);
}

void DisplayTempo::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                        const Tick&) const {
  if (model_ != nullptr) model_->DrawSymbols(renderer, at);
}

}  // namespace qv
