#pragma once
// A region drawn as the crescendo hairpin, closed at the left and open at the right.

#include <memory>

#include "qvcore/events/regionimpl.h"

namespace qv {

class CrescendoRegion final : public RegionImpl {
 public:
  CrescendoRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                  IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
                  Tick tick, Tick endTick, int pitch);
  CrescendoRegion(const CrescendoRegion& other) = default;

  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;

 private:
  void DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const override;
};

}  // namespace qv
