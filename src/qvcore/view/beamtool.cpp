/*
 * Hands a drag to ConnectorAttacher and a selection to ConnectorEdits, and sees to it that an
 * inverted tool turns the beam over.
 */
#include "qvcore/view/beamtool.h"

#include "qvcore/edits/connectoredits.h"
#include "qvcore/model/ibeam.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/notes/connectorattacher.h"

namespace qv {

bool BeamTool::CanStartFrom(const MusicObjectImpl& object) const { return object.CanBeam(); }

void BeamTool::Join(const std::shared_ptr<MusicObjectImpl>& start,
                    const std::shared_ptr<MusicObjectImpl>& end) {
  if (!ConnectorAttacher(*start).AddBeam(end, true, BeamWarnings())) return;
  // Runs after AddBeam has succeeded, so the beam the notes join already exists.
  if (const auto song = Song()) ConnectorEdits::TakeInNotesUnder(*song, *start);
  if (IsInverted() == 0) return;
  // The beam is read back from the start note and tested before use.
  if (const auto beam = start->GetBeam()) beam->SetOrientation(Flipped(beam->GetOrientation()));
}

bool BeamTool::ApplyToSelection() {
  if (const auto song = Song())
    ConnectorEdits::BeamSelectedNotes(*song, IsInverted(), BeamWarnings());
  return true;
}

}  // namespace qv
