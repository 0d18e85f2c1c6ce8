#pragma once
// The Select dialog (resource 4037): a range of positions, a range of pitches, a track, a
// stave, a duration and a patch to select by; "[all]" in a list is no restriction. Each side
// of the pitch range keeps its octave, note, accidental and MIDI value in step, in C major;
// an octave of "[all]" disables that side's note and accidentals.

#include "qvcore/dlg/form.h"
#include "qvcore/records/selectargs.h"

namespace qv::dlg {

class SelectForm final : public Form {
 public:
  static constexpr int kLowBeat = 3465;
  static constexpr int kHighBeat = 3466;
  static constexpr int kLowOctave = 3432;
  static constexpr int kLowPitch = 3434;
  static constexpr int kLowMidi = 3441;
  static constexpr int kLowFlat = 3436;
  static constexpr int kHighOctave = 3445;
  static constexpr int kHighPitch = 3447;
  static constexpr int kHighMidi = 3454;
  static constexpr int kHighFlat = 3449;
  static constexpr int kDuration = 3459;
  static constexpr int kPatch = 3462;
  static constexpr int kTracks = 3472;
  static constexpr int kStaves = 3476;
  static constexpr int kAddToSelection = 1001;

  explicit SelectForm(records::SelectArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

  // The ids of one side of the pitch range.
  struct Side {
    int octave;
    int pitch;
    int midi;
    int firstRadio;
    int pitchLabel;
  };

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;

 private:
  [[nodiscard]] int AccidentalCode(const Side& side) const;
  void RecomputeMidi(const Side& side);
  void PitchFromMidi(const Side& side);
  void UpdateEnabling();

  records::SelectArgs& args_;
};

}  // namespace qv::dlg
