#pragma once
// A region drawn as the decrescendo hairpin, open at the left and closed at the right.

#include <memory>

#include "qvcore/events/regionimpl.h"

namespace qv {

class DecrescendoRegion final : public RegionImpl {
 public:
  DecrescendoRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                    IUndoManager* undoManager, std::weak_ptr<Track> track,
                    std::weak_ptr<Stave> stave, Tick tick, Tick endTick, int pitch);
  DecrescendoRegion(const DecrescendoRegion& other) = default;

  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;

 private:
  void DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const override;
};

}  // namespace qv
