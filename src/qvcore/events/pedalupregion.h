#pragma once
// A region drawn as the pedal-up line: the pedal sign, a line above the stave position and a hook
// down at its end.

#include <memory>

#include "qvcore/events/regionimpl.h"

namespace qv {

class PedalUpRegion final : public RegionImpl {
 public:
  PedalUpRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
                Tick tick, Tick endTick, int pitch);
  PedalUpRegion(const PedalUpRegion& other) = default;

  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;

 private:
  void DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const override;
};

}  // namespace qv
