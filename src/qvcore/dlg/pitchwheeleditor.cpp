/*
 * Runs one edit of a pitch-wheel event: its values go into the dialog's arguments, and a changed
 * answer is written back as one undoable operation.
 */
#include "qvcore/dlg/pitchwheeleditor.h"

#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/events/pitchwheel.h"

namespace qv::dlg {

bool PitchWheelEditor::Edit(const std::shared_ptr<MusicObjectImpl>& object) {
  const auto event = std::dynamic_pointer_cast<PitchWheel>(object);
  if (!event || IsPlaying()) return false;
  EventData data = TwoBytes(event->GetData());
  records::PitchWheelArgs args{PositionText(event->GetTick()), ByteText(data[0]), ByteText(data[1]),
                               TrackList(*event), NumberBase()};
  const Answer answer = Ask(&IEditorDialogs::RunPitchWheel, args);
  // An unchanged answer counts as success, though nothing is written.
  if (answer != Answer::Changed) return answer == Answer::Unchanged;
  // The position is parsed before the operation starts, so a refused one leaves the event
  // untouched.
  const auto tick = PositionTick(args.position);
  if (!tick) return Refuse(tick.error());
  data[0] = ByteBack(args.data1);
  data[1] = ByteBack(args.data2);
  StartOperation("Edit Pitch Wheel");
  // The undo object must be built before the setters run, while the event still holds its old
  // values.
  event->BuildUndoObject();
  event->SetTick(*tick);
  event->SetTrackFromName(SelectedText(args.tracks));
  event->SetData(data);
  AnnounceChanged(*event);
  return true;
}

}  // namespace qv::dlg
