#pragma once
// A region drawn as the volta bracket: its number, the top line, the right drop at its end and,
// when chosen, a left drop.

#include <memory>

#include "qvcore/events/numberedregion.h"

namespace qv {

class RepeatRegion final : public NumberedRegion {
 public:
  RepeatRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
               IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
               Tick tick, Tick endTick, int pitch, int numberToShow);
  RepeatRegion(const RepeatRegion& other) = default;

  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;

  // "Preferences.ShowLeftDropOnRepeatMarkers".
  [[nodiscard]] bool ShowsLeftDrop() const;

 private:
  void DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const override;
};

}  // namespace qv
