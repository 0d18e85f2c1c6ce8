/*
 * Runs the metronome and MIDI device dialogs over the shared control flags and the configuration.
 * Each dialog command copies the stored values into a record, lets the dialog edit that record and
 * writes back only when the dialog returns true. Roles are stored as device numbers while the
 * boxes show names, so FillBox turns a number into a row and DeviceNumber turns a chosen name back
 * into a number. The two click switches are bits of one mode flag, which both dialogs read and
 * write.
 */
#include "qvcore/frame/devicecommands.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/idevicedialogs.h"
#include "qvcore/frame/iframehost.h"
#include "qvcore/model/isong.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/records/metronomeargs.h"
#include "qvcore/records/midideviceargs.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/timesig.h"

namespace qv {
namespace {

constexpr int kNoOutputText = 432;
constexpr int kNoDeviceText = 24;
constexpr int kRecordBit = 1;
constexpr int kPlayBit = 2;
// The stored form of "no device": -1 held in an unsigned, which is its largest value.
constexpr unsigned kNoDevice = static_cast<unsigned>(-1);

// Bits other than the two click modes stay as they were.
int WithClickModes(int mode, bool onRecord, bool onPlay) {
  // Both click bits are cleared first and then set as asked. Mode 5 with onRecord false and onPlay
  // true becomes 4, then 4 | 2 = 6.
  return (mode & ~(kRecordBit | kPlayBit)) | (onRecord ? kRecordBit : 0) | (onPlay ? kPlayBit : 0);
}

// The selection is a row in names, not a device number: with devices numbered 4 and 7 and 7
// chosen, it is 1. When no device has the chosen number, selection and text keep the record's
// defaults.
records::DeviceBox FillBox(const std::vector<play::MidiDeviceInfo>& devices, unsigned chosen) {
  records::DeviceBox box;
  for (const auto& device : devices) {
    // The first match wins. The second test relies on a new box starting with a negative
    // selection.
    if (device.number == chosen && box.selection < 0) {
      // Taken before the name is added, so the size is the index this device's row is about to
      // get.
      box.selection = static_cast<int>(box.names.size());
      box.text = device.name;
    }
    box.names.push_back(device.name);
  }
  return box;
}

// A channel or patch as shown: one higher with the one-based preference.
struct Shown {
  bool oneBased;
  // In goes from stored to shown and Out goes back: with oneBased set, a stored 0 shows as 1 and a
  // shown 1 is stored as 0.
  [[nodiscard]] int In(int stored) const { return oneBased ? stored + 1 : stored; }
  [[nodiscard]] int Out(int shown) const { return oneBased ? shown - 1 : shown; }
};

void ReadMetronomeKeys(const IConfig& config, Shown channel, Shown patch,
                       records::MetronomeArgs& args) {
  args.countInBars = config.GetInt32("Metronome.CountIn", 0);
  args.downPitch = config.GetInt32("Metronome.DownPitch", 50);
  args.downVelocity = config.GetInt32("Metronome.DownVelocity", 120);
  args.downDuration = config.GetInt32("Metronome.DownDuration", 300);
  // The fallback is a stored value too, so it also passes through In: without the key, a one-based
  // user sees channel 1.
  args.downChannel = channel.In(config.GetInt32("Metronome.DownChannel", 0));
  args.downPatch = patch.In(config.GetInt32("Metronome.DownPatch", 0));
  args.upPitch = config.GetInt32("Metronome.UpPitch", 60);
  args.upVelocity = config.GetInt32("Metronome.UpVelocity", 100);
  args.upDuration = config.GetInt32("Metronome.UpDuration", 200);
  args.upChannel = channel.In(config.GetInt32("Metronome.UpChannel", 0));
  args.upPatch = patch.In(config.GetInt32("Metronome.UpPatch", 0));
}

// Mirror of ReadMetronomeKeys: the same keys, with Out undoing In. Both calls need the same two
// Shown values, or channels and patches would move by one each time the dialog is accepted.
void WriteMetronomeKeys(IConfig& config, Shown channel, Shown patch,
                        const records::MetronomeArgs& args) {
  config.SetInt32("Metronome.CountIn", args.countInBars);
  config.SetInt32("Metronome.DownPitch", args.downPitch);
  config.SetInt32("Metronome.DownVelocity", args.downVelocity);
  config.SetInt32("Metronome.DownDuration", args.downDuration);
  config.SetInt32("Metronome.DownChannel", channel.Out(args.downChannel));
  config.SetInt32("Metronome.DownPatch", patch.Out(args.downPatch));
  config.SetInt32("Metronome.UpPitch", args.upPitch);
  config.SetInt32("Metronome.UpVelocity", args.upVelocity);
  config.SetInt32("Metronome.UpDuration", args.upDuration);
  config.SetInt32("Metronome.UpChannel", channel.Out(args.upChannel));
  config.SetInt32("Metronome.UpPatch", patch.Out(args.upPatch));
}

}  // namespace

DeviceCommands::DeviceCommands(gsl::not_null<IQVContext*> context, gsl::not_null<IFrameHost*> host,
                               IDeviceDialogs* dialogs)
    : context_(context), host_(host), dialogs_(dialogs) {}

// The handlers capture this, so the object must stay alive and in place for as long as the router
// can call them.
void DeviceCommands::Register(CommandRouter& router) {
  router.SetHandler(cmd::Metronome, [this](int) { CMMetronome(); });
  router.SetHandler(cmd::MidiDevices, [this](int) { CMMidiDevices(); });
  router.SetHandler(cmd::ResetDevices, [this](int) { CMResetDevices(); });
}

std::vector<play::MidiDeviceInfo> DeviceCommands::OutputDevices() {
  const midi::IMidiSystem& system = play::MidiDeviceManager::Global()->System();
  // Ends before any name is asked for, so that callers can take an empty list to mean there is no
  // output.
  if (system.OutputCount() == 0) return {};
  return play::GetMidiOutDeviceNames(system);
}

std::vector<play::MidiDeviceInfo> DeviceCommands::InputDevices() {
  return play::GetMidiInDeviceNames(play::MidiDeviceManager::Global()->System());
}

unsigned DeviceCommands::DeviceNumber(const std::vector<play::MidiDeviceInfo>& devices,
                                      const std::string& text) {
  // The way back from a box to a role. The comparison is exact, case included, which fits text
  // that FillBox took from these same names.
  const auto found = std::find_if(devices.begin(), devices.end(),
                                  [&text](const auto& device) { return device.name == text; });
  return found == devices.end() ? kNoDevice : found->number;
}

int DeviceCommands::BeatsPerBar() const {
  const auto song = context_->GetSong();
  if (!song) return 4;
  for (const auto& [tick, object] : song->GetGlobalsList()) {
    // Null entries and other classes are passed over. An entry with the right class code must also
    // pass the cast below; if it does not, the search goes on to the next one.
    if (!object || object->GetObjectClass() != static_cast<int>(ObjectClass::TimeSig)) continue;
    if (const auto* timeSig = dynamic_cast<const TimeSig*>(object.get())) {
      return timeSig->GetNumerator();
    }
  }
  return 4;
}

void DeviceCommands::ShowNoDevices(int textNumber) const {
  context_->GetResourceStrings().MessageBoxIds(context_->GetFrameWindow(), textNumber,
                                               ResourceStrings::kMessageBoxCaption, kOkOnly);
}

void DeviceCommands::CMMetronome() {
  ControlFlags& flags = context_->GetControlFlags();
  IConfig& config = *context_->GetConfig();
  // Fixed before the dialog opens, so that reading and writing the keys use the same offsets.
  const Shown channel{flags.oneBasedChannels};
  const Shown patch{flags.oneBasedPatches};
  records::MetronomeArgs args;
  ReadMetronomeKeys(config, channel, patch, args);
  args.clickWhileRecording = (flags.metronomeMode & kRecordBit) != 0;
  args.clickWhilePlaying = (flags.metronomeMode & kPlayBit) != 0;
  const int beatsPerBar = BeatsPerBar();
  records::DeviceChoices choices{};
  // The device number travels in and out through this choice. Unlike CMMidiDevices, this command
  // does not turn the box's text back into a number.
  choices[0].device = flags.metronomeDevice;
  const auto outputs = OutputDevices();
  // Nothing is written before this point, so leaving here or at the next return changes neither
  // the flags nor the configuration.
  if (outputs.empty()) return ShowNoDevices(kNoOutputText);
  args.outputDevice = FillBox(outputs, flags.metronomeDevice);
  if (!dialogs_ || !dialogs_->RunMetronome(args, beatsPerBar, choices, outputs)) return;
  flags.metronomeDevice = choices[0].device;
  WriteMetronomeKeys(config, channel, patch, args);
  flags.metronomeMode =
      WithClickModes(flags.metronomeMode, args.clickWhileRecording, args.clickWhilePlaying);
}

void DeviceCommands::CMMidiDevices() {
  ControlFlags& flags = context_->GetControlFlags();
  std::vector<play::MidiDeviceInfo> outputs;
  std::vector<play::MidiDeviceInfo> inputs;
  {
    // Not over the dialog: the user works in it.
    const BusyCursor busy = Busy();
    outputs = OutputDevices();
    inputs = InputDevices();
  }
  // One kind of device is enough to go on; the boxes of the other kind then have no names.
  if (outputs.empty() && inputs.empty()) return ShowNoDevices(kNoDeviceText);
  records::MidiDeviceArgs args;
  args.allMidiOutput = flags.allMidiOutput;
  args.echoWhileRecording = flags.passThrough;
  args.metronomeOnRecord = (flags.metronomeMode & kRecordBit) != 0;
  args.metronomeOnPlay = (flags.metronomeMode & kPlayBit) != 0;
  args.playerDevice = FillBox(outputs, flags.playerDevice);
  args.passThroughDevice = FillBox(outputs, flags.passThroughDevice);
  args.metronomeDevice = FillBox(outputs, flags.metronomeDevice);
  args.notePlayerDevice = FillBox(outputs, flags.notePlayerDevice);
  // The one role that takes an input device. Its name must be looked up among the inputs again
  // when the dialog closes.
  args.recorderDevice = FillBox(inputs, flags.recorderDevice);
  if (!dialogs_ || !dialogs_->RunMidiDevices(args)) return;
  flags.allMidiOutput = args.allMidiOutput;
  flags.passThrough = args.echoWhileRecording;
  // Names are looked up in the lists that filled the boxes, not in fresh ones. Text that names no
  // listed device stores kNoDevice for that role, so a role whose device is absent can lose its
  // old number when the dialog is accepted.
  flags.playerDevice = DeviceNumber(outputs, args.playerDevice.text);
  flags.passThroughDevice = DeviceNumber(outputs, args.passThroughDevice.text);
  flags.metronomeDevice = DeviceNumber(outputs, args.metronomeDevice.text);
  flags.notePlayerDevice = DeviceNumber(outputs, args.notePlayerDevice.text);
  flags.recorderDevice = DeviceNumber(inputs, args.recorderDevice.text);
  flags.metronomeMode =
      WithClickModes(flags.metronomeMode, args.metronomeOnRecord, args.metronomeOnPlay);
}

void DeviceCommands::CMResetDevices() {
  IPlayWindowModel* model = host_->GetPlayWindowModel();
  // Without a play window there is no model to reset, and the wait cursor is not shown either.
  if (model == nullptr) return;
  const BusyCursor busy = Busy();
  model->ResetDevices();
}

// Callers must keep the result in a named variable, since a temporary would end the wait at once.
// The callback copies the dialogs pointer and does not hold this object; without dialogs there is
// no callback.
BusyCursor DeviceCommands::Busy() const {
  if (dialogs_ == nullptr) return BusyCursor(nullptr);
  return BusyCursor([dialogs = dialogs_](bool busy) { dialogs->ShowBusy(busy); });
}

}  // namespace qv
