#pragma once
// The Edit Note dialog: every editable property of one note. Its four pitch controls (octave,
// note letter with accidental, MIDI number, drum name) follow each other; "Drum Head" swaps
// the MIDI edit for the drum list; "Detach Beam" is enabled only for a beamed note. Pitches
// are named in the key in force at the note (key index 1..15, 8 is C major). OK is refused
// while the chosen pitch moves the note outside the pitches a score keeps.

#include <cstdint>
#include <optional>

#include "qvcore/dlg/form.h"
#include "qvcore/dlg/pitchtexts.h"
#include "qvcore/foundation/types.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/records/editnoteargs.h"

namespace qv::dlg {

class EditNoteForm final : public Form {
 public:
  static constexpr int kOctave = 3344;
  static constexpr int kNote = 3342;
  static constexpr int kMidi = 3368;
  static constexpr int kDrum = 3369;
  static constexpr int kDrumHead = 3381;
  static constexpr int kDetachBeam = 3261;
  static constexpr int kFirstAccidental = 3353;

  // crotchet: the song's crotchet duration, for the typed-duration range.
  EditNoteForm(records::EditNoteArgs& args, int key, Tick crotchet, bool hasLink, bool hasBeam,
               ScorePitchLimits limits = {});
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  void SetValidators();
  [[nodiscard]] int LowestMidi() const;
  [[nodiscard]] int HighestMidi() const;
  [[nodiscard]] int AccidentalCode() const;
  void CheckAccidental(int code);
  void ShowOpeningMidi();
  // The pitch the octave, note and accidental controls name.
  [[nodiscard]] PitchEntry ShownPitch() const;
  void RecomputeMidi();
  void PitchControlsFromMidi(int midiPitch);
  void MidiTextLeft();
  void DrumEntryLeft();
  void ApplyDrumHead();
  void SelectDrum(int midiPitch);
  void SelectOctave(const std::string& octave, bool writeWhenMissing);
  // The step the user chose: the octave and note controls, or a typed MIDI number they cannot
  // show; none while neither names a pitch.
  [[nodiscard]] std::optional<std::int64_t> ChosenStep() const;

  records::EditNoteArgs& args_;
  int key_;
  Tick crotchet_;
  bool hasLink_;
  bool hasBeam_;
  ScorePitchLimits limits_;
  std::optional<std::int64_t> openedStep_;
  // The controls' pitch as the note opened and the key it sounds then.
  PitchEntry openedPitch_;
  std::optional<int> openingMidi_;
};

}  // namespace qv::dlg
