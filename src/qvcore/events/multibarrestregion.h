#pragma once
// A region drawn as the multi-bar rest: the bar with its end strokes and the number of bars above;
// on paper only when its stave is the only one printed.

#include <memory>

#include "qvcore/events/numberedregion.h"

namespace qv {

class MultiBarRestRegion final : public NumberedRegion {
 public:
  MultiBarRestRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                     IUndoManager* undoManager, std::weak_ptr<Track> track,
                     std::weak_ptr<Stave> stave, Tick tick, Tick endTick, int pitch,
                     int numberToShow);
  MultiBarRestRegion(const MultiBarRestRegion& other) = default;

  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;

 private:
  void DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const override;
};

}  // namespace qv
