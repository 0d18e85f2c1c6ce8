#pragma once
// The Edit Selected Notes dialog (resource 4016): every list starts at the value the selected
// notes share or at "[multiple]", which leaves that property alone; a leading "+" or "-" on
// beat, channel, octave or note makes the change relative. Octave, note, accidental, MIDI
// value and drum follow each other, spelt in the dialog's key (index 1..15, 8 is C major).

#include "qvcore/dlg/form.h"
#include "qvcore/foundation/types.h"
#include "qvcore/records/editselecteddlgargs.h"

namespace qv::dlg {

class EditSelectedForm final : public Form {
 public:
  static constexpr int kBeat = 3300;
  static constexpr int kVelocity = 3281;
  static constexpr int kChannel = 3286;
  static constexpr int kOctave = 3344;
  static constexpr int kNote = 3342;
  static constexpr int kMidi = 3368;
  static constexpr int kDrum = 3369;
  static constexpr int kDrumLabel = 3392;
  static constexpr int kFirstAccidental = 3353;
  static constexpr int kDrumHead = 3381;
  static constexpr int kDuration = 3255;
  static constexpr int kTrack = 3333;
  static constexpr int kStave = 3338;

  // crotchet: the song's crotchet duration, for the range of a typed duration.
  EditSelectedForm(records::EditSelectedDlgArgs& args, int key, Tick crotchet);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;
  // Refuses the first text its field's validator refuses, as leaving that field does, so the
  // dialog stays open with everything typed; then makes the typed octave and note texts their
  // lists' selections.
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  void SetValidators();
  [[nodiscard]] int AccidentalCode() const;
  void RecomputeMidi();
  void PitchFromMidi();
  void DrumFromMidi();
  void PitchFromDrum();
  void PitchTextLeft(int id);
  void SetComboText(int id, const std::string& text);
  void UpdateEnabling();

  records::EditSelectedDlgArgs& args_;
  int key_;
  Tick crotchet_;
};

}  // namespace qv::dlg
