#pragma once
// A region drawn as the octave-down line: the octave sign, a dashed line below and a hook up at
// each part's end.

#include <memory>

#include "qvcore/events/regionimpl.h"

namespace qv {

class LowOctaveRegion final : public RegionImpl {
 public:
  LowOctaveRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                  IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
                  Tick tick, Tick endTick, int pitch);
  LowOctaveRegion(const LowOctaveRegion& other) = default;

  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;

 private:
  void DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const override;
};

}  // namespace qv
