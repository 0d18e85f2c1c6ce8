/*
 * Ties a numbered region to the multi-bar rest shape; the bar count itself is stored in the base
 * class.
 */
#include "qvcore/events/multibarrestregion.h"

#include <utility>

#include "qvcore/events/regionshapes.h"

namespace qv {

MultiBarRestRegion::MultiBarRestRegion(IQVContext* context, std::weak_ptr<ISong> song,
                                       INotifier* notifier, IUndoManager* undoManager,
                                       std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
                                       Tick tick, Tick endTick, int pitch, int numberToShow)
    : NumberedRegion(context, std::move(song), notifier, undoManager, std::move(track),
                     std::move(stave), tick, endTick, pitch,
                     static_cast<int>(ObjectType::MultiBarRest), numberToShow) {}

// The defaulted copy constructor brings the number along, so a snapshot holds it too.
std::shared_ptr<IUndoable> MultiBarRestRegion::Clone() const {
  return std::make_shared<MultiBarRestRegion>(*this);
}

// The number is read at each draw, so a changed count shows the next time the piece is drawn.
void MultiBarRestRegion::DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const {
  regionshapes::DrawMultiBarRest(renderer, *this, piece, GetNumberToShow());
}

}  // namespace qv
