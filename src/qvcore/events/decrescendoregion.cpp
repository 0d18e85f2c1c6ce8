/*
 * Supplies what sets a decrescendo apart from its base region: the object type, a copy of its own
 * class for undo, and a closing hairpin for the piece it is asked to draw; the rest is left to
 * RegionImpl.
 */
#include "qvcore/events/decrescendoregion.h"

#include <utility>

#include "qvcore/events/regionshapes.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

DecrescendoRegion::DecrescendoRegion(IQVContext* context, std::weak_ptr<ISong> song,
                                     INotifier* notifier, IUndoManager* undoManager,
                                     std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
                                     Tick tick, Tick endTick, int pitch)
    : RegionImpl(context, std::move(song), notifier, undoManager, std::move(track),
                 std::move(stave), tick, endTick, pitch,
                 static_cast<int>(ObjectType::Decrescendo)) {}

std::shared_ptr<IUndoable> DecrescendoRegion::Clone() const {
  return std::make_shared<DecrescendoRegion>(*this);
}

void DecrescendoRegion::DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const {
  // The gap is read from the display settings at each call and not kept in the region, so a
  // changed setting shows at the next draw.
  regionshapes::DrawHairpin(renderer, *this, piece, regionshapes::Hairpin::Closing,
                            GetContext()->GetDisplaySettings().diminuendoGap);
}

}  // namespace qv
