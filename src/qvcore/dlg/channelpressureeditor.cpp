/*
 * Copies a channel-pressure event into a dialog record, asks the user, and writes the answer back
 * as one named operation. An unchanged answer counts as success but starts no operation.
 */
#include "qvcore/dlg/channelpressureeditor.h"

#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/events/channelpressure.h"

namespace qv::dlg {

bool ChannelPressureEditor::Edit(const std::shared_ptr<MusicObjectImpl>& object) {
  const auto event = std::dynamic_pointer_cast<ChannelPressure>(object);
  if (!event || IsPlaying()) return false;
  EventData data = TwoBytes(event->GetData());
  records::ChannelPressureArgs args{PositionText(event->GetTick()), ByteText(data[0]),
                                    TrackList(*event), NumberBase()};
  const Answer answer = Ask(&IEditorDialogs::RunChannelPressure, args);
  if (answer != Answer::Changed) return answer == Answer::Unchanged;
  const auto tick = PositionTick(args.position);
  // The position is checked before the operation starts, so a refused text leaves the event
  // untouched.
  if (!tick) return Refuse(tick.error());
  data[0] = ByteBack(args.pressure);
  StartOperation("Edit Channel Pressure");
  // Comes before the setters, while the event still holds its old values.
  event->BuildUndoObject();
  event->SetTick(*tick);
  event->SetTrackFromName(SelectedText(args.tracks));
  event->SetData(data);
  AnnounceChanged(*event);
  return true;
}

}  // namespace qv::dlg
