/*
 * Turns a SysEx event into dialog text and back. Position and bytes become text, the dialog edits
 * that copy, and the event is written after a changed answer whose position converts to a tick.
 */
#include "qvcore/dlg/sysexeditor.h"

#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/dlg/sysexmessage.h"
#include "qvcore/events/sysex.h"

namespace qv::dlg {

bool SysExEditor::Edit(const std::shared_ptr<MusicObjectImpl>& object) {
  const auto event = std::dynamic_pointer_cast<SysEx>(object);
  if (!event || IsPlaying()) return false;
  records::SysExArgs args{PositionText(event->GetTick()), sysex::EditorText(event->GetData()),
                          TrackList(*event)};
  const Answer answer = Ask(&IEditorDialogs::RunSysEx, args);
  // An unchanged answer counts as success though nothing is written; the remaining answers give
  // false.
  if (answer != Answer::Changed) return answer == Answer::Unchanged;
  const auto tick = PositionTick(args.position);
  if (!tick) return Refuse(tick.error());
  const EventData data = sysex::ParseText(args.message);
  StartOperation("Edit System Exclusive");
  event->BuildUndoObject();
  event->SetTick(*tick);
  event->SetTrackFromName(SelectedText(args.tracks));
  event->SetData(data);
  AnnounceChanged(*event);
  return true;
}

}  // namespace qv::dlg
