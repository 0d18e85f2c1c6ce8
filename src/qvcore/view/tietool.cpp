/*
 * Adds a tie between two dragged notes through ConnectorAttacher, or leaves a whole selection to
 * ConnectorEdits, honouring the inverted state both ways.
 */
#include "qvcore/view/tietool.h"

#include "qvcore/edits/connectoredits.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/notes/connectorattacher.h"

namespace qv {

// An object tied on one side can still start a tie; ties on both sides rule it out.
bool TieTool::CanStartFrom(const MusicObjectImpl& object) const {
  return object.IsAttachable() && !(object.GetTieLeft() && object.GetTieRight());
}

void TieTool::Join(const std::shared_ptr<MusicObjectImpl>& start,
                   const std::shared_ptr<MusicObjectImpl>& end) {
  // A failed AddTie returns here, so a right tie the start already had keeps its orientation.
  if (!ConnectorAttacher(*start).AddTie(end, TieWarnings()) || IsInverted() == 0) return;
  if (const auto tie = start->GetTieRight()) tie->SetOrientation(Flipped(tie->GetOrientation()));
}

bool TieTool::ApplyToSelection() {
  if (const auto song = Song())
    ConnectorEdits::TieSelectedNotes(*song, IsInverted(), TieWarnings());
  return true;
}

}  // namespace qv
