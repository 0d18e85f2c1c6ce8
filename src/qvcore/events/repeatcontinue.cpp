/*
 * Draws a numbered region as a bracket that stays open at its right end and copies it for undo;
 * the number and the position live in the base.
 */
#include "qvcore/events/repeatcontinue.h"

#include <utility>

#include "qvcore/events/regionshapes.h"

namespace qv {

RepeatContinue::RepeatContinue(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                               IUndoManager* undoManager, std::weak_ptr<Track> track,
                               std::weak_ptr<Stave> stave, Tick tick, Tick endTick, int pitch,
                               int numberToShow)
    : NumberedRegion(context, std::move(song), notifier, undoManager, std::move(track),
                     std::move(stave), tick, endTick, pitch,
                     static_cast<int>(ObjectType::RepeatContinue), numberToShow) {}

std::shared_ptr<IUndoable> RepeatContinue::Clone() const {
  return std::make_shared<RepeatContinue>(*this);
}

void RepeatContinue::DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const {
  // The pair is {left, right}: the left drop falls on a first piece, and a last piece ends without
  // one.
  regionshapes::DrawBracket(renderer, *this, piece, GetNumberToShow(), {true, false});
}

}  // namespace qv
