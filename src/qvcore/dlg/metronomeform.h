#pragma once
// The Metronome Configuration dialog: when the metronome clicks, its down-beat and up-beat
// sounds, the count-in and the device. "Note" plays one sound as a test note; "Play" runs the
// clicks until pressed again ("Stop") or the dialog closes. While a test note plays, nothing
// else can be pressed, not even OK or Cancel.
//
// Window thread, but for the test note's completion, which clears an atomic flag the idle
// rules read.

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "qvcore/dlg/form.h"
#include "qvcore/dlg/imetronomesounds.h"
#include "qvcore/playback/mididevicelists.h"
#include "qvcore/records/metronomeargs.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::dlg {

class MetronomeForm final : public Form {
 public:
  static constexpr int kOnRecord = 3753;
  static constexpr int kOnPlay = 3752;
  static constexpr int kFirstDown = 3754;  // pitch, velocity, duration, channel, patch
  static constexpr int kFirstUp = 3759;
  static constexpr int kCountIn = 3776;
  static constexpr int kDevice = 3734;
  static constexpr int kDownNote = 3764;
  static constexpr int kUpNote = 3766;
  static constexpr int kPlay = 3767;

  // devices: the outputs by number and name, in the order of the device list. On OK the
  // number of the device chosen goes to choices[0]. The context (for the control flags) is
  // not owned.
  MetronomeForm(records::MetronomeArgs& args, IQVContext* context,
                std::vector<play::MidiDeviceInfo> devices, records::DeviceChoices& choices,
                std::unique_ptr<IMetronomeSounds> sounds);
  // Stops the clicks and waits for a test note still playing.
  ~MetronomeForm() override;
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;
  void OnIdle() override { UpdateEnabling(); }
  void OnClose() override;

  // The device the sounds play on: the player's device while all output goes to it, else the
  // device named in the list (0 when no name matches).
  [[nodiscard]] std::uint32_t SoundDevice() const;

 protected:
  void Transfer(Direction direction) override;
  void Setup() override { UpdateEnabling(); }

 private:
  // The five edits of a column as a sound, channel and patch counted from 0; nothing when one
  // holds no number.
  [[nodiscard]] std::optional<IMetronomeSounds::Sound> ReadSound(int firstId) const;
  void SetSoundValidators();
  void PlayTestNote(int firstId);
  void TogglePreview();
  void UpdateEnabling();

  records::MetronomeArgs& args_;
  IQVContext* context_;
  std::vector<play::MidiDeviceInfo> devices_;
  records::DeviceChoices& choices_;
  std::atomic<bool> testNoteBusy_{false};
  bool previewRunning_ = false;
  // Last, so it is destroyed, and its threads joined, before the flag they clear.
  std::unique_ptr<IMetronomeSounds> sounds_;
};

}  // namespace qv::dlg
