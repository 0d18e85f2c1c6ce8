/*
 * Marks a symbol's drag when it starts and, at an accepted drop, writes the new tick, pitch and
 * stave into the symbol.
 */
#include "qvcore/symbols/pendingmove.h"

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

void PendingMove::Start(const std::shared_ptr<ISong>& song, const IQVContext& context) {
  if (song && !symboldrawing::IsPlaying(context)) Begin();
}

void PendingMove::MoveTo(MusicObjectImpl& symbol, const std::shared_ptr<ISong>& song,
                         const CursorPos& position, std::string_view typeName) {
  // Accept opens the undo operation before the setters run, so anything they record falls under
  // it.
  const auto stave =
      Accept(song, symboldrawing::IsPlaying(*symbol.GetContext()), position, typeName);
  if (!stave) return;
  symbol.SetTick(position.location.tick);
  symbol.SetPitch(position.location.pitch);
  symbol.SetStave(stave);
  symbol.AnnounceChanged();
}

}  // namespace qv
