#pragma once
// A region drawn as the continued volta bracket: its number, a left drop and the top line, no right
// drop.

#include <memory>

#include "qvcore/events/numberedregion.h"

namespace qv {

class RepeatContinue final : public NumberedRegion {
 public:
  RepeatContinue(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                 IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
                 Tick tick, Tick endTick, int pitch, int numberToShow);
  RepeatContinue(const RepeatContinue& other) = default;

  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;

 private:
  void DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const override;
};

}  // namespace qv
