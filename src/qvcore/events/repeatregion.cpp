/*
 * Draws a numbered region as a bracket closed on the right, with the left drop decided by a
 * setting held in the context.
 */
#include "qvcore/events/repeatregion.h"

#include <utility>

#include "qvcore/events/regionshapes.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

RepeatRegion::RepeatRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                           IUndoManager* undoManager, std::weak_ptr<Track> track,
                           std::weak_ptr<Stave> stave, Tick tick, Tick endTick, int pitch,
                           int numberToShow)
    : NumberedRegion(context, std::move(song), notifier, undoManager, std::move(track),
                     std::move(stave), tick, endTick, pitch,
                     static_cast<int>(ObjectType::RepeatRegion), numberToShow) {}

std::shared_ptr<IUndoable> RepeatRegion::Clone() const {
  return std::make_shared<RepeatRegion>(*this);
}

void RepeatRegion::DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const {
  // The setting is asked for at each draw, so a change shows the next time a piece is drawn; the
  // right drop is unconditional.
  regionshapes::DrawBracket(renderer, *this, piece, GetNumberToShow(), {ShowsLeftDrop(), true});
}

bool RepeatRegion::ShowsLeftDrop() const {
  // Needs a context that is not null, as the pointer is followed unchecked.
  return GetContext()->GetControlFlags().showLeftDropOnRepeatMarkers;
}

}  // namespace qv
