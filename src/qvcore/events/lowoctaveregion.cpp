/*
 * Sets up the octave-down region: the constructor fixes the object type code, and the base class
 * holds the rest of the state.
 */
#include "qvcore/events/lowoctaveregion.h"

#include <utility>

#include "qvcore/events/regionshapes.h"

namespace qv {

LowOctaveRegion::LowOctaveRegion(IQVContext* context, std::weak_ptr<ISong> song,
                                 INotifier* notifier, IUndoManager* undoManager,
                                 std::weak_ptr<Track> track, std::weak_ptr<Stave> stave, Tick tick,
                                 Tick endTick, int pitch)
    : RegionImpl(context, std::move(song), notifier, undoManager, std::move(track),
                 std::move(stave), tick, endTick, pitch, static_cast<int>(ObjectType::LowOctave)) {}

std::shared_ptr<IUndoable> LowOctaveRegion::Clone() const {
  return std::make_shared<LowOctaveRegion>(*this);
}

// Called for one piece of the region at a time; the line hangs on the Below side of it.
void LowOctaveRegion::DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const {
  regionshapes::DrawOctaveLine(renderer, *this, piece, regionshapes::Side::Below);
}

}  // namespace qv
