/*
 * Adds a slur between two dragged notes through ConnectorAttacher, or leaves a whole selection to
 * ConnectorEdits, honouring the inverted state both ways.
 */
#include "qvcore/view/slurtool.h"

#include "qvcore/edits/connectoredits.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/notes/connectorattacher.h"

namespace qv {

// One free side is enough to start from; only an object with slurs on both sides is refused.
bool SlurTool::CanStartFrom(const MusicObjectImpl& object) const {
  return object.IsAttachable() && !(object.GetSlurLeft() && object.GetSlurRight());
}

void SlurTool::Join(const std::shared_ptr<MusicObjectImpl>& start,
                    const std::shared_ptr<MusicObjectImpl>& end) {
  // When AddSlur fails, a right slur the start already had must not be flipped.
  if (!ConnectorAttacher(*start).AddSlur(end, TieWarnings()) || IsInverted() == 0) return;
  if (const auto slur = start->GetSlurRight())
    slur->SetOrientation(Flipped(slur->GetOrientation()));
}

bool SlurTool::ApplyToSelection() {
  if (const auto song = Song())
    ConnectorEdits::SlurSelectedNotes(*song, IsInverted(), TieWarnings());
  return true;
}

}  // namespace qv
