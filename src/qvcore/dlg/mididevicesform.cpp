/*
 * Lets the user choose MIDI devices and routing options, and moves them between the controls and
 * the caller's args. Setup and a click on the send-all box run the same routing rule, so the
 * enabling matches the box from the start. The Default button fills the device boxes from the
 * system's default devices and leaves the check boxes alone. On closing, the names shown in the
 * boxes that are in use decide whether the user is asked a question first.
 */
#include "qvcore/dlg/mididevicesform.h"

#include <algorithm>
#include <string>
#include <vector>

#include "qvcore/dlg/deviceboxcombo.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/playback/mididevicelists.h"

namespace qv::dlg {
namespace {

constexpr std::uint32_t kOkOnly = 0;
constexpr std::uint32_t kYesNoWarning = 0x34;
constexpr int kYes = 6;
constexpr int kMixedDevicesText = 435;
constexpr const char* kNoDevicesText =
    "No MIDI devices were found. You may need to reconfigure your system";

constexpr ControlRow kMidiDevicesFormRows[] = {
    {MidiDevicesForm::kPlayer, ControlKind::ComboList, "Device", "Player"},
    {MidiDevicesForm::kAllToPlayer, ControlKind::CheckBox, "Send all output to Player Device",
     "Player"},
    {MidiDevicesForm::kPassThrough, ControlKind::ComboList, "Device", "Pass Through"},
    {MidiDevicesForm::kEcho, ControlKind::CheckBox, "Echo while recording", "Pass Through"},
    {MidiDevicesForm::kMetronome, ControlKind::ComboList, "Device", "Metronome"},
    {MidiDevicesForm::kMetronomeRecord, ControlKind::CheckBox, "Record", "Metronome"},
    {MidiDevicesForm::kMetronomePlay, ControlKind::CheckBox, "Play", "Metronome", kSameLine},
    {MidiDevicesForm::kNotePlayer, ControlKind::ComboList, "Note Player"},
    {MidiDevicesForm::kRecorder, ControlKind::ComboList, "Recorder"},
    {MidiDevicesForm::kDefault, ControlKind::Button, "Default"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kMidiDevicesFormTable{4020, "MIDI Devices", kMidiDevicesFormRows};

// The boxes that Default sets to the output device. The recorder is left out because it takes an
// input device.
constexpr int kOutputBoxes[] = {MidiDevicesForm::kPlayer, MidiDevicesForm::kPassThrough,
                                MidiDevicesForm::kMetronome, MidiDevicesForm::kNotePlayer};

}  // namespace

MidiDevicesForm::MidiDevicesForm(records::MidiDeviceArgs& args, const midi::IMidiSystem& system,
                                 gsl::not_null<IMessageBox*> messageBox)
    : Form(kMidiDevicesFormTable), args_(args), system_(system), messageBox_(messageBox) {}

const DialogTable& MidiDevicesForm::Controls() { return kMidiDevicesFormTable; }

void MidiDevicesForm::Transfer(Direction direction) {
  TransferCheck(direction, kAllToPlayer, args_.allMidiOutput);
  TransferCheck(direction, kEcho, args_.echoWhileRecording);
  TransferCheck(direction, kMetronomeRecord, args_.metronomeOnRecord);
  TransferCheck(direction, kMetronomePlay, args_.metronomeOnPlay);
  const std::pair<int, records::DeviceBox*> boxes[] = {
      {kPlayer, &args_.playerDevice},       {kPassThrough, &args_.passThroughDevice},
      {kMetronome, &args_.metronomeDevice}, {kNotePlayer, &args_.notePlayerDevice},
      {kRecorder, &args_.recorderDevice},
  };
  // TransferCombo works on ComboData while the args hold device boxes, so each box is converted to
  // a copy first. On Get the copy must be converted back, or the user's choice would be lost.
  for (const auto& [id, box] : boxes) {
    records::ComboData data = ToComboData(*box);
    TransferCombo(direction, id, data);
    if (direction == Direction::Get) FromComboData(data, *box);
  }
}

void MidiDevicesForm::Setup() { Route(); }

void MidiDevicesForm::OnControl(int id, ControlEvent event) {
  if (event != ControlEvent::Clicked) return;
  if (id == kAllToPlayer) Route();
  if (id == kDefault) ChooseDefaults();
}

// All output on the player's device leaves the other output devices unused.
void MidiDevicesForm::Route() {
  const bool own = !state_.IsChecked(kAllToPlayer);
  for (const int id : {kPassThrough, kMetronome, kNotePlayer}) state_.Enable(id, own);
}

void MidiDevicesForm::ChooseDefaults() {
  // Either device may be missing. With neither, one message stands for both and no box changes;
  // with one, the user is told which is missing and the other is still applied.
  const auto input = play::GetDefaultMidiInDevice(system_);
  const auto output = play::GetDefaultMidiOutDevice(system_);
  if (!input && !output) {
    Tell(kNoDevicesText, kOkOnly);
    return;
  }
  if (!output) Tell(play::kNoOutputText, kOkOnly);
  if (!input) Tell(play::kNoInputText, kOkOnly);
  if (output) {
    // The device number serves as the position in the list, so this relies on the boxes listing
    // the devices in number order.
    for (const int id : kOutputBoxes) state_.Select(id, static_cast<int>(output->number));
  }
  if (input) state_.Select(kRecorder, static_cast<int>(input->number));
}

// Mixing the mapper with direct devices may conflict while recording; the user decides.
std::optional<Refusal> MidiDevicesForm::CheckClose() {
  // With everything on the player's device there is one output in use, hence nothing to mix.
  if (state_.IsChecked(kAllToPlayer)) return std::nullopt;
  // The player counts in any case, pass-through while echo is on, and the metronome once, whether
  // it clicks on record, on play or on both.
  std::vector<std::string> names{state_.Text(kPlayer)};
  if (state_.IsChecked(kEcho)) names.push_back(state_.Text(kPassThrough));
  if (state_.IsChecked(kMetronomeRecord) || state_.IsChecked(kMetronomePlay))
    names.push_back(state_.Text(kMetronome));
  const auto isMapper = [](const std::string& name) { return name == kMapperName; };
  // A mix needs two names or more, at least one of them the mapper and at least one not. Player on
  // the mapper with echo to a direct device is a mix; both on the mapper is not, since all_of is
  // then true.
  const bool mixed = names.size() >= 2 && std::ranges::any_of(names, isMapper) &&
                     !std::ranges::all_of(names, isMapper);
  // The question is put only for a mix, because the test stops early otherwise. An answer other
  // than Yes refuses the close.
  if (!mixed || Tell(ResourceStrings::GetString(kMixedDevicesText), kYesNoWarning) == kYes)
    return std::nullopt;
  return Refusal{{}, true, kPlayer};
}

int MidiDevicesForm::Tell(const std::string& text, std::uint32_t styleWord) {
  return messageBox_->Show(
      nullptr, text, ResourceStrings::GetString(ResourceStrings::kMessageBoxCaption), styleWord);
}

}  // namespace qv::dlg
