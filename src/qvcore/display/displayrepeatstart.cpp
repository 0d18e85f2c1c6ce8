/*
 * Draws a repeat start by asking the music object itself, through the general MusicObjectImpl
 * interface, so no typed model pointer is kept. DrawObject filters on visibility and passes the
 * stored position; Draw fetches the object afresh on each call.
 */
#include "qvcore/display/displayrepeatstart.h"

#include "qvcore/model/musicobjectimpl.h"

namespace qv {

DisplayRepeatStart::DisplayRepeatStart(const geom::Point<int>& position,
                                       const geom::Rect<int>& rect,
                                       const std::shared_ptr<MusicObjectImpl>& object,
                                       DisplayObjectType kind, const std::shared_ptr<Ruler>& ruler,
                                       Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick) {}

void DisplayRepeatStart::DrawObject(gdi::DeviceContext& dc) {
  if (HasVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplayRepeatStart::DrawObject(graphics::IRenderer& renderer) {
  if (!HasVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayRepeatStart::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) {
  // The local pointer keeps the object alive during the call. The null test matters to callers
  // that reach Draw directly, without the check in DrawObject.
  if (const auto object = GetObject()) object->Draw(dc, at, Self(), tick);
}

void DisplayRepeatStart::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                              const Tick& tick) const {
  if (const auto object = GetObject()) object->Draw(renderer, at, tick);
}

}  // namespace qv
