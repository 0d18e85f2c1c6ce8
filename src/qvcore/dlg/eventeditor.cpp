/*
 * Edits one control change event: its position, value, track and controller go into a record, a
 * modal dialog runs on it, and the answers are parsed before anything the user entered is written
 * to the event. The controller is offered by name, its index in the context's name list being the
 * number stored in the first data byte. The writes then follow as one operation: undo object
 * first, setters next, the change announcement last.
 */
#include "qvcore/dlg/eventeditor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/events/event.h"
#include "qvcore/model/isong.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {
namespace {

std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool EventEditor::Edit(const std::shared_ptr<MusicObjectImpl>& object) {
  const auto event = std::dynamic_pointer_cast<Event>(object);
  if (!event || IsPlaying()) return false;
  if (!event->GetTrack()) event->SetTrack(Song()->GetCurrentTrack().lock());
  EventData data = TwoBytes(event->GetData());
  const std::vector<std::string> names = Context().GetControlChangeList();
  records::MidiEventArgs args{
      PositionText(event->GetTick()), ByteText(data[1]), TrackList(*event), {}, NumberBase()};
  for (std::size_t i = 0; i < names.size(); ++i) args.events.Add(names[i], i == data[0]);
  const Answer answer = Ask(&IEditorDialogs::RunMidiEvent, args);
  // Unchanged reports success without opening an operation; any other answer but Changed reports
  // false.
  if (answer != Answer::Changed) return answer == Answer::Unchanged;
  const auto tick = PositionTick(args.position);
  if (!tick) return Refuse(tick.error());
  const auto value = ReadInt(args.value, NumberBase());
  if (!value) return Refuse(value.error());
  const std::string chosen = Lower(SelectedText(args.events));
  const auto found =
      std::ranges::find_if(names, [&](const std::string& name) { return Lower(name) == chosen; });
  // Without a match data[0] keeps the old controller number.
  if (found != names.end()) data[0] = static_cast<std::uint8_t>(found - names.begin());
  data[1] = static_cast<std::uint8_t>(*value & 0xFF);
  StartOperation(fmt::format("Move {}", event->GetTypeName()));
  event->BuildUndoObject();
  event->SetTick(*tick);
  event->SetTrackFromName(SelectedText(args.tracks));
  event->SetData(data);
  AnnounceChanged(*event);
  return true;
}

}  // namespace qv::dlg
