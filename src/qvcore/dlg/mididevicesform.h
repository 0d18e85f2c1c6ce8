#pragma once
// The MIDI Devices dialog: the output devices of the player, pass-through, metronome and note
// player, the recorder's input and three routing options. "Default" picks the system's default
// devices; OK asks before mixing the MIDI mapper with direct devices. Window thread only.

#include <gsl/pointers>

#include "platform/midi/imidisystem.h"
#include "qvcore/dlg/form.h"
#include "qvcore/records/midideviceargs.h"

namespace qv {
class IMessageBox;
}  // namespace qv

namespace qv::dlg {

class MidiDevicesForm final : public Form {
 public:
  static constexpr int kAllToPlayer = 3721;
  static constexpr int kEcho = 3725;
  static constexpr int kMetronomeRecord = 3728;
  static constexpr int kMetronomePlay = 3729;
  static constexpr int kPlayer = 3720;
  static constexpr int kPassThrough = 3724;
  static constexpr int kMetronome = 3727;
  static constexpr int kNotePlayer = 3731;
  static constexpr int kRecorder = 3732;
  static constexpr int kDefault = 3733;

  // The name of the mapper the question is about, as the device lists give it, compared byte
  // for byte.
  static constexpr const char* kMapperName = midi::kMidiMapperName;

  // The system gives the default devices; the boxes the dialog shows go through messageBox.
  // Neither is owned.
  MidiDevicesForm(records::MidiDeviceArgs& args, const midi::IMidiSystem& system,
                  gsl::not_null<IMessageBox*> messageBox);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  void Route();
  void ChooseDefaults();
  int Tell(const std::string& text, std::uint32_t styleWord);

  records::MidiDeviceArgs& args_;
  const midi::IMidiSystem& system_;
  gsl::not_null<IMessageBox*> messageBox_;
};

}  // namespace qv::dlg
