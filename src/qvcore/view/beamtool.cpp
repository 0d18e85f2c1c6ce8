#include "qvcore/view/beamtool.h"

#include <algorithm>

#include "qvcore/edits/connectoredits.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/notes/ibeam.h"

namespace qv {

bool BeamTool::CanStartFrom(const MusicObjectImpl& object) const { return object.CanBeam(); }

void BeamTool::Join(const std::shared_ptr<MusicObjectImpl>& start,
                    const std::shared_ptr<MusicObjectImpl>& end) {
  if (!start->AddBeam(end, true, BeamWarnings())) return;
  TakeInNotesUnder(*start, *end);
  if (IsInverted() == 0) return;
  if (const auto beam = start->GetBeam()) beam->SetOrientation(Flipped(beam->GetOrientation()));
}

bool BeamTool::ApplyToSelection() {
  if (const auto song = Song())
    ConnectorEdits::BeamSelectedNotes(*song, IsInverted(), BeamWarnings());
  return true;
}

// The notes of the stave and track between the two ends (chord notes at the ends too) join the
// new beam, so no note under it keeps a stem and tail of its own. A note that cannot join (a
// crotchet, one of another beam) is passed over without a warning.
void BeamTool::TakeInNotesUnder(MusicObjectImpl& start, const MusicObjectImpl& end) const {
  const auto song = Song();
  if (!song) return;
  SelectedObjects under;
  bl::ObjectListUtils::CollectNotesWithin(song->GetNoteList(), start.GetTrack(), start.GetStave(),
                                          std::min(start.GetTick(), end.GetTick()),
                                          std::max(start.GetTick(), end.GetTick()), under);
  const LinkWarningFn passOver = [](int) { return false; };
  for (const auto& object : under) {
    const auto note = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    if (!note || note->GetBeam() || !note->CanBeam()) continue;
    (void)start.AddBeam(note, true, passOver);
  }
}

}  // namespace qv
