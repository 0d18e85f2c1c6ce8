/*
 * Turns a snapped cursor position into a drawing point: the position's tick picks the system,
 * PitchUtils gives the y for the stave and pitch there, and the object is drawn at once on the
 * given device context.
 */
#include "qvcore/view/dragger.h"

#include "common/log.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stavepitch.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

std::optional<geom::Point<int>> Dragger::DragWithPitch(gdi::DeviceContext& dc, IQVContext& context,
                                                       const std::weak_ptr<ISong>& song,
                                                       const CursorPos& position,
                                                       int positioningType,
                                                       const MusicObjectImpl& object) {
  const CursorLocation& location = position.location;
  if (!location.isValid) return std::nullopt;
  // The song only acts as a guard here; nothing below reads it.
  if (!LockSongOrLog(song)) return std::nullopt;
  const Layout& layout = LayoutOf(context);
  const auto ruler = layout.GetRulerFromTick(location.tick);
  if (!ruler) return std::nullopt;
  const int y = PitchUtils::GetYFromStaveAndPitchForType(
      layout, *ruler, positioningType, StavePitch(location.stave.lock(), location.pitch),
      context.GetLineGap());
  // Only y is replaced: with pt (120, 87) and a computed y of 90, the object is drawn at (120,
  // 90).
  const geom::Point<int> at{position.pt.x, y};
  QV_LOG_TRACE("pt ({}, {}) where ({}, {})", position.pt.x, position.pt.y, at.x, at.y);
  object.Draw(dc, at, nullptr, kNoTick);
  return at;
}

}  // namespace qv
