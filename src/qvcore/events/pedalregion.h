#pragma once
// A region drawn as the pedal-down line: the pedal sign, a line below the stave position and a hook
// up at its end.

#include <memory>

#include "qvcore/events/regionimpl.h"

namespace qv {

class PedalRegion final : public RegionImpl {
 public:
  PedalRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
              IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
              Tick tick, Tick endTick, int pitch);
  PedalRegion(const PedalRegion& other) = default;

  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;

 private:
  void DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const override;
};

}  // namespace qv
