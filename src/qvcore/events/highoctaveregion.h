#pragma once
// A region drawn as the octave-up line: the octave sign, a dashed line above and a hook down at
// each part's end.

#include <memory>

#include "qvcore/events/regionimpl.h"

namespace qv {

class HighOctaveRegion final : public RegionImpl {
 public:
  HighOctaveRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                   IUndoManager* undoManager, std::weak_ptr<Track> track,
                   std::weak_ptr<Stave> stave, Tick tick, Tick endTick, int pitch);
  HighOctaveRegion(const HighOctaveRegion& other) = default;

  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;

 private:
  void DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const override;
};

}  // namespace qv
