/*
 * Sets up the pedal-down region: the constructor fixes the object type code and leaves place,
 * length and pitch to the base class.
 */
#include "qvcore/events/pedalregion.h"

#include <utility>

#include "qvcore/events/regionshapes.h"

namespace qv {

PedalRegion::PedalRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                         IUndoManager* undoManager, std::weak_ptr<Track> track,
                         std::weak_ptr<Stave> stave, Tick tick, Tick endTick, int pitch)
    : RegionImpl(context, std::move(song), notifier, undoManager, std::move(track),
                 std::move(stave), tick, endTick, pitch,
                 static_cast<int>(ObjectType::PedalRegion)) {}

std::shared_ptr<IUndoable> PedalRegion::Clone() const {
  return std::make_shared<PedalRegion>(*this);
}

// The Side argument is what sets this shape apart from the pedal-up one, as both use the same
// drawing function.
void PedalRegion::DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const {
  regionshapes::DrawPedalLine(renderer, *this, piece, regionshapes::Side::Below);
}

}  // namespace qv
