/*
 * Edits the metronome's settings and lets the user hear them before OK. The transfer moves the
 * fields and the device to and from the record, while the three sound buttons read the edits
 * directly, so they play what is typed and not what is stored. Two flags, testNoteBusy_ and
 * previewRunning_, keep a test note and the preview from running together and decide which buttons
 * are enabled. A test note ends on its own thread, which clears its flag.
 */
#include "qvcore/dlg/metronomeform.h"

#include <algorithm>
#include <utility>

#include "qvcore/dlg/deviceboxcombo.h"
#include "qvcore/dlg/valueranges.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {
namespace {

constexpr const char* kOn = "On";
constexpr const char* kDown = "Down";
constexpr const char* kUp = "Up";
constexpr int kLastChannel = 15;
constexpr int kLastDataValue = 127;

constexpr ControlRow kMetronomeFormRows[] = {
    {MetronomeForm::kOnRecord, ControlKind::CheckBox, "Record", kOn},
    {MetronomeForm::kOnPlay, ControlKind::CheckBox, "Play", kOn},
    {MetronomeForm::kCountIn, ControlKind::Edit, "Count in (bars)"},
    {MetronomeForm::kDevice, ControlKind::ComboList, "Device"},
    {MetronomeForm::kPlay, ControlKind::Button, "Play"},
    {MetronomeForm::kFirstDown, ControlKind::Edit, "Pitch", kDown, kNewColumn},
    {MetronomeForm::kFirstDown + 1, ControlKind::Edit, "Velocity", kDown},
    {MetronomeForm::kFirstDown + 2, ControlKind::Edit, "Duration", kDown},
    {MetronomeForm::kFirstDown + 3, ControlKind::Edit, "Channel", kDown},
    {MetronomeForm::kFirstDown + 4, ControlKind::Edit, "Patch", kDown},
    {MetronomeForm::kDownNote, ControlKind::Button, "Note", kDown},
    {MetronomeForm::kFirstUp, ControlKind::Edit, "Pitch", kUp, kNewColumn},
    {MetronomeForm::kFirstUp + 1, ControlKind::Edit, "Velocity", kUp},
    {MetronomeForm::kFirstUp + 2, ControlKind::Edit, "Duration", kUp},
    {MetronomeForm::kFirstUp + 3, ControlKind::Edit, "Channel", kUp},
    {MetronomeForm::kFirstUp + 4, ControlKind::Edit, "Patch", kUp},
    {MetronomeForm::kUpNote, ControlKind::Button, "Note", kUp},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kMetronomeFormTable{4024, "Metronome Configuration", kMetronomeFormRows};

}  // namespace

MetronomeForm::MetronomeForm(records::MetronomeArgs& args, IQVContext* context,
                             std::vector<play::MidiDeviceInfo> devices,
                             records::DeviceChoices& choices,
                             std::unique_ptr<IMetronomeSounds> sounds)
    : Form(kMetronomeFormTable),
      args_(args),
      context_(context),
      devices_(std::move(devices)),
      choices_(choices),
      sounds_(std::move(sounds)) {
  // Reads the control flags through context_, so the context must not be null when the form is
  // built.
  SetSoundValidators();
}

MetronomeForm::~MetronomeForm() {
  if (previewRunning_) sounds_->StopPreview();
  // Done here, while the other members still live: destroying the sounds waits for a test note,
  // whose completion writes testNoteBusy_.
  sounds_.reset();
}

const DialogTable& MetronomeForm::Controls() { return kMetronomeFormTable; }

void MetronomeForm::Transfer(Direction direction) {
  TransferCheck(direction, kOnRecord, args_.clickWhileRecording);
  TransferCheck(direction, kOnPlay, args_.clickWhilePlaying);
  // The order within each half must match the rows of a column: pitch, velocity, duration,
  // channel, patch. For i = 3, kFirstUp + 3 goes with fields[8], the up channel.
  int* const fields[] = {&args_.downPitch,   &args_.downVelocity, &args_.downDuration,
                         &args_.downChannel, &args_.downPatch,    &args_.upPitch,
                         &args_.upVelocity,  &args_.upDuration,   &args_.upChannel,
                         &args_.upPatch};
  for (int i = 0; i < 5; ++i) {
    TransferInt(direction, kFirstDown + i, *fields[i]);
    TransferInt(direction, kFirstUp + i, *fields[5 + i]);
  }
  TransferInt(direction, kCountIn, args_.countInBars);
  records::ComboData devices = ToComboData(args_.outputDevice);
  TransferCombo(direction, kDevice, devices);
  // Other directions end here, as the combo data is a local copy that only Get has to store.
  if (direction != Direction::Get) return;
  FromComboData(devices, args_.outputDevice);
  const auto chosen =
      std::ranges::find(devices_, args_.outputDevice.text, &play::MidiDeviceInfo::name);
  // A name that no listed device has leaves the earlier choice in place.
  if (chosen != devices_.end()) choices_[0].device = chosen->number;
}

// The key, velocity, channel and patch of each column go to MIDI as they stand.
void MetronomeForm::SetSoundValidators() {
  const ControlFlags& flags = context_->GetControlFlags();
  const ValueRange channel = valuerange::Channel(flags.oneBasedChannels ? 1 : 0);
  const ValueRange patch = valuerange::Patch(flags.oneBasedPatches ? 1 : 0);
  // Offset 2, the duration, gets no validator here.
  for (const int first : {kFirstDown, kFirstUp}) {
    SetValidator(first, NumberInRange(valuerange::kMidiData));
    SetValidator(first + 1, NumberInRange(valuerange::kMidiData));
    SetValidator(first + 3, NumberInRange(channel));
    SetValidator(first + 4, NumberInRange(patch));
  }
}

void MetronomeForm::OnControl(int id, ControlEvent event) {
  if (event == ControlEvent::Clicked) {
    if (id == kDownNote) PlayTestNote(kFirstDown);
    if (id == kUpNote) PlayTestNote(kFirstUp);
    if (id == kPlay) TogglePreview();
  }
  // Runs after every event, not just clicks, so the buttons also catch up with a test note that
  // has ended in the meantime.
  UpdateEnabling();
}

void MetronomeForm::OnClose() {
  // The flag keeps the destructor from stopping the preview a second time; the destructor covers a
  // form destroyed without this call.
  if (!previewRunning_) return;
  sounds_->StopPreview();
  previewRunning_ = false;
}

std::uint32_t MetronomeForm::SoundDevice() const {
  const ControlFlags& flags = context_->GetControlFlags();
  // With this flag set the player's device is used, whatever the list shows.
  if (flags.allMidiOutput) return flags.playerDevice;
  const auto named = std::ranges::find(devices_, state_.Text(kDevice), &play::MidiDeviceInfo::name);
  // A name not among the devices falls back to device 0.
  return named == devices_.end() ? 0 : named->number;
}

std::optional<IMetronomeSounds::Sound> MetronomeForm::ReadSound(int firstId) const {
  int values[5] = {};
  for (int i = 0; i < 5; ++i) {
    const std::optional<long long> value = ReadWholeNumber(state_.Text(firstId + i));
    if (!value) return std::nullopt;
    // Limits the number to -128..1048576 before the cast, so it fits an int and the subtractions
    // below cannot overflow.
    values[i] = static_cast<int>(std::clamp<long long>(*value, -kLastDataValue - 1, 1 << 20));
  }
  const ControlFlags& flags = context_->GetControlFlags();
  // Edits may count from 1, while the sound counts from 0: a channel typed as 10 becomes 9.
  const int channel = values[3] - (flags.oneBasedChannels ? 1 : 0);
  const int patch = values[4] - (flags.oneBasedPatches ? 1 : 0);
  // The fields are filled in the order channel, patch, pitch, velocity, duration, not in the order
  // of the edits. Values out of range are limited, so a velocity of 200 plays as 127.
  return IMetronomeSounds::Sound{
      static_cast<std::uint16_t>(std::clamp(channel, 0, kLastChannel)),
      static_cast<std::uint16_t>(std::clamp(patch, 0, kLastDataValue)),
      std::clamp(values[0], 0, kLastDataValue),
      static_cast<std::uint16_t>(std::clamp(values[1], 0, kLastDataValue)), std::max(values[2], 0)};
}

// A field that holds no number plays nothing.
void MetronomeForm::PlayTestNote(int firstId) {
  if (testNoteBusy_ || previewRunning_) return;
  const std::optional<IMetronomeSounds::Sound> sound = ReadSound(firstId);
  if (!sound) return;
  // Set before the call, because the note's thread may run the completion before PlayTestNote
  // returns; set afterwards, the flag could stay on for good.
  testNoteBusy_ = true;
  // The completion runs on the note's thread and only clears the flag. It touches no control; the
  // buttons change at the next UpdateEnabling.
  sounds_->PlayTestNote(SoundDevice(), *sound, [this] { testNoteBusy_ = false; });
}

void MetronomeForm::TogglePreview() {
  if (testNoteBusy_) return;
  if (previewRunning_) {
    sounds_->StopPreview();
    previewRunning_ = false;
    return;
  }
  const auto down = ReadSound(kFirstDown);
  const auto up = ReadSound(kFirstUp);
  // The preview needs both columns: one field without a number and it does not start.
  if (!down || !up) return;
  previewRunning_ = true;
  sounds_->StartPreview(SoundDevice(), *down, *up);
}

void MetronomeForm::UpdateEnabling() {
  // Read once, so that all the controls below agree even if the note's thread clears the flag
  // meanwhile.
  const bool busy = testNoteBusy_;
  state_.Enable(kDownNote, !busy && !previewRunning_);
  state_.Enable(kUpNote, !busy && !previewRunning_);
  state_.Enable(kPlay, !busy);
  state_.SetText(kPlay, previewRunning_ ? "Stop" : "Play");
  // OK and Cancel wait for a test note but stay enabled during the preview, which OnClose stops.
  state_.Enable(1, !busy);
  state_.Enable(2, !busy);
}

}  // namespace qv::dlg
