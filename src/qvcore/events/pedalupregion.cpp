/*
 * Sets up the pedal-up region, which differs from the pedal-down one in its type code and in the
 * side its line is drawn on.
 */
#include "qvcore/events/pedalupregion.h"

#include <utility>

#include "qvcore/events/regionshapes.h"

namespace qv {

PedalUpRegion::PedalUpRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                             IUndoManager* undoManager, std::weak_ptr<Track> track,
                             std::weak_ptr<Stave> stave, Tick tick, Tick endTick, int pitch)
    : RegionImpl(context, std::move(song), notifier, undoManager, std::move(track),
                 std::move(stave), tick, endTick, pitch,
                 static_cast<int>(ObjectType::PedalUpRegion)) {}

std::shared_ptr<IUndoable> PedalUpRegion::Clone() const {
  return std::make_shared<PedalUpRegion>(*this);
}

// Above puts the line over the stave position, with the hook turned down to it.
void PedalUpRegion::DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const {
  regionshapes::DrawPedalLine(renderer, *this, piece, regionshapes::Side::Above);
}

}  // namespace qv
