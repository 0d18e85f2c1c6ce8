/*
 * Moves one note's properties between the record and the dialog and keeps the pitch controls in
 * step while it is open. The octave, note and accidental controls are combined into a pitch by
 * ShownPitch, and RecomputeMidi carries it to the MIDI text and the drum list; a MIDI number or
 * drum name goes the other way and is spelt in the note's key. The opened pitch and step are
 * remembered when the dialog is filled, because the MIDI number shown and the check at OK compare
 * against them.
 */
#include "qvcore/dlg/editnoteform.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "qvcore/dlg/compositevalidator.h"
#include "qvcore/dlg/doublerangevalidator.h"
#include "qvcore/dlg/keypitchhelpers.h"
#include "qvcore/dlg/pitchtexts.h"
#include "qvcore/dlg/rangevalidator.h"
#include "qvcore/dlg/stringlookupvalidator.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"

namespace qv::dlg {
namespace {

constexpr int kDuration = 1012;
constexpr int kMidiLabel = 3346;
constexpr int kDrumLabel = 3392;
constexpr int kVelocity = 3281;
constexpr int kHorizontalOffset = 3321;
constexpr int kPlayStartOffset = 3320;
constexpr int kDurationOffset = 3327;
constexpr int kHighestMidiPitch = 127;
// A typed duration may reach this many crotchets: with a crotchet of 192 ticks the limit is 3072.
constexpr int kDurationCrotchets = 16;

// The accidental radios in window order and the code each stands for.
constexpr int kRadioCodes[] = {kAccidentalNone,    kAccidentalSharp,       kAccidentalFlat,
                               kAccidentalNatural, kAccidentalDoubleSharp, kAccidentalDoubleFlat};

constexpr ControlRow kEditNoteFormRows[] = {
    {3300, ControlKind::Edit, "Beat", "Position"},
    {kDuration, ControlKind::ComboEdit, "Duration", "Position"},
    {kPlayStartOffset, ControlKind::Edit, "Play Start Offset", "Position"},
    {kDurationOffset, ControlKind::Edit, "Duration Offset", "Position"},
    {kHorizontalOffset, ControlKind::Edit, "Horizontal Offset", "Position"},
    {EditNoteForm::kOctave, ControlKind::ComboList, "Octave", "Pitch"},
    {EditNoteForm::kNote, ControlKind::ComboList, "Note", "Pitch"},
    {kMidiLabel, ControlKind::Label, "MIDI", "Pitch"},
    {EditNoteForm::kMidi, ControlKind::Edit, "", "Pitch", kSameLine},
    {kDrumLabel, ControlKind::Label, "Drum", "Pitch"},
    {EditNoteForm::kDrum, ControlKind::ComboList, "", "Pitch", kSameLine},
    {EditNoteForm::kFirstAccidental, ControlKind::Radio, "None", "Accidental"},
    {3354, ControlKind::Radio, "Sharp", "Accidental"},
    {3355, ControlKind::Radio, "Flat", "Accidental"},
    {3356, ControlKind::Radio, "Natural", "Accidental"},
    {3357, ControlKind::Radio, "Double Sharp", "Accidental"},
    {3358, ControlKind::Radio, "Double Flat", "Accidental"},
    {1011, ControlKind::ComboList, "Patch", "Sound", kNewColumn},
    {1010, ControlKind::ComboList, "Track", "Sound"},
    {1009, ControlKind::ComboList, "Stave", "Sound"},
    {kVelocity, ControlKind::Edit, "Velocity", "Sound"},
    {3391, ControlKind::Edit, "After Touch", "Sound"},
    {3286, ControlKind::ComboList, "", "Channel"},
    {1013, ControlKind::ComboList, "", "Accent"},
    {EditNoteForm::kDetachBeam, ControlKind::CheckBox, "Detach Beam", "Options", kNewColumn},
    {3362, ControlKind::CheckBox, "Select Attached", "Options"},
    {3373, ControlKind::CheckBox, "Stem Down", "Options"},
    {3376, ControlKind::CheckBox, "Head Flipped", "Options"},
    {EditNoteForm::kDrumHead, ControlKind::CheckBox, "Drum Head", "Options"},
    {3386, ControlKind::CheckBox, "Grace Note", "Options"},
    {3383, ControlKind::CheckBox, "Triplet Note", "Options"},
    {3385, ControlKind::CheckBox, "Hide Tail", "Options"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kEditNoteFormTable{4015, "Edit Note", kEditNoteFormRows};

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// Gives no step when the octave text has no leading number or the letter index is negative, so
// callers can tell an unnamed pitch from step 0.
std::optional<std::int64_t> StepOfTexts(std::string_view octaveText, int letter) {
  const std::optional<int> octave = LeadingNumber(octaveText);
  if (!octave || letter < 0) return std::nullopt;
  return PitchUtils::StepInOctave(*octave, letter);
}

}  // namespace

EditNoteForm::EditNoteForm(records::EditNoteArgs& args, int key, Tick crotchet, bool hasLink,
                           bool hasBeam, ScorePitchLimits limits)
    : Form(kEditNoteFormTable),
      args_(args),
      key_(key),
      crotchet_(crotchet),
      hasLink_(hasLink),
      hasBeam_(hasBeam),
      limits_(limits) {}

const DialogTable& EditNoteForm::Controls() { return kEditNoteFormTable; }

// Runs both ways; the part after the early return is for filling only, and its order matters.
// ShowOpeningMidi reads the octave, note and accidental just written, ApplyDrumHead recomputes
// with the opening number, and ChosenStep comes last because it compares the MIDI text with those
// controls.
void EditNoteForm::Transfer(Direction direction) {
  TransferText(direction, 3300, args_.position);
  TransferInt(direction, kPlayStartOffset, args_.playTickOffset);
  TransferInt(direction, kDurationOffset, args_.playDurationOffset);
  TransferDouble(direction, kHorizontalOffset, args_.xAdjust);
  TransferCombo(direction, kDrum, args_.drums);
  TransferCheck(direction, kDetachBeam, args_.detachBeam);
  // The value passes through an int so that it can be clamped before the cast to 16 unsigned bits:
  // -1 becomes 0 instead of wrapping to 65535, and 200 becomes 127.
  int velocity = args_.velocity;
  TransferInt(direction, kVelocity, velocity);
  if (direction == Direction::Get)
    args_.velocity = static_cast<std::uint16_t>(std::clamp(velocity, 0, 127));
  TransferCombo(direction, 3286, args_.channels);
  TransferCombo(direction, kDuration, args_.durations);
  TransferCombo(direction, 1011, args_.patches);
  TransferCombo(direction, 1010, args_.tracks);
  TransferCombo(direction, 1009, args_.staves);
  TransferCombo(direction, 1013, args_.accents);
  TransferCombo(direction, kOctave, args_.octaves);
  TransferCombo(direction, kNote, args_.notes);
  TransferInt(direction, kMidi, args_.midiPitch);
  if (direction == Direction::Get)
    args_.midiPitch = std::clamp(args_.midiPitch, 0, kHighestMidiPitch);
  TransferRadio(direction, kFirstAccidental, args_.accidentalIndex);
  TransferCheck(direction, 3362, args_.selectAttached);
  TransferCheck(direction, 3373, args_.stemDown);
  TransferCheck(direction, 3376, args_.headFlipped);
  TransferCheck(direction, kDrumHead, args_.drumHead);
  TransferCheck(direction, 3386, args_.graceNote);
  TransferCheck(direction, 3383, args_.tripletNote);
  TransferCheck(direction, 3385, args_.hideTail);
  TransferText(direction, 3391, args_.afterTouch);
  if (direction != Direction::Set) return;
  ShowOpeningMidi();
  ApplyDrumHead();
  SetValidators();
  openedStep_ = ChosenStep();
}

void EditNoteForm::SetValidators() {
  auto midi = std::make_shared<RangeValidator>(LowestMidi(), HighestMidi());
  midi->SetRequired(true);
  SetValidator(kMidi, midi);
  auto velocity = std::make_shared<RangeValidator>(0, 127);
  velocity->SetRequired(true);
  SetValidator(kVelocity, velocity);
  // Either check is enough: a number from 0 to the crotchet limit, or one of the names in the
  // duration list.
  SetValidator(kDuration,
               std::make_shared<CompositeValidator>(
                   std::vector<std::shared_ptr<Validator>>{
                       std::make_shared<RangeValidator>(0, kDurationCrotchets * crotchet_),
                       std::make_shared<StringLookupValidator>(args_.durations.strings)},
                   CompositeValidator::kAny));
  SetValidator(kHorizontalOffset, std::make_shared<DoubleRangeValidator>(-100.0, 100.0));
  SetValidator(kPlayStartOffset, std::make_shared<RangeValidator>(-100, 100));
  SetValidator(kDurationOffset, std::make_shared<RangeValidator>(-100, 100));
}

// The MIDI numbers of the lowest and highest steps a score keeps, written plain.
int EditNoteForm::LowestMidi() const {
  // C major and no accidental add no sharp or flat, so the step alone sets the number.
  return PitchUtils::MidiPitchForNotePitch(bl::KeySigUtils::kCMajor,
                                           NotePitch{limits_.lowest, kAccidentalNone});
}

int EditNoteForm::HighestMidi() const {
  // The top step of the limits may lie above the MIDI range, so the smaller of the two numbers
  // bounds what can be typed.
  return std::min(kHighestMidiPitch,
                  PitchUtils::MidiPitchForNotePitch(bl::KeySigUtils::kCMajor,
                                                    NotePitch{limits_.highest, kAccidentalNone}));
}

void EditNoteForm::Setup() { state_.Enable(kDetachBeam, hasBeam_); }

// Every field with a validator is checked, so a value typed without leaving its field cannot
// pass; the horizontal offset is asked first.
std::optional<Refusal> EditNoteForm::CheckClose() {
  if (std::optional<Refusal> refusal = CheckWithValidator(kHorizontalOffset)) return refusal;
  if (std::optional<Refusal> refusal = Form::CheckClose()) return refusal;
  // A note that already lies outside may keep its pitch.
  const std::optional<std::int64_t> step = ChosenStep();
  // An unnamed pitch passes here as well; only a step that is both changed and outside goes on to
  // the refusal.
  if (!step || step == openedStep_ || limits_.Contains(*step)) return std::nullopt;
  // The refusal points at whichever of the two controls is on view, since ApplyDrumHead hides the
  // other.
  return Refusal{{limits_.NoteOutside(*step)}, true, state_.IsChecked(kDrumHead) ? kDrum : kMidi};
}

// The octave list has no octave below 1: a MIDI number typed below it leaves the controls on
// another pitch, and the number is what the user asked for.
std::optional<std::int64_t> EditNoteForm::ChosenStep() const {
  const std::string& midi = state_.Text(kMidi);
  const PitchEntry shown = ShownPitch();
  const std::optional<int> typed = LeadingNumber(midi);
  // While number and controls agree, the controls decide, because one number can be written on two
  // steps, such as B sharp and C. When they differ the number is spelt in the key, and a text that
  // is not an absolute pitch falls through to the controls.
  if (typed && (shown.kind != PitchEntry::Kind::Absolute || shown.value != *typed)) {
    const PitchTexts spelt = PitchTextsFromText(key_, midi);
    if (spelt.absolute) return StepOfTexts(spelt.octave, spelt.letter);
  }
  const std::string& note = state_.Text(kNote);
  return StepOfTexts(state_.Text(kOctave),
                     PitchUtils::NoteLetterIndex(std::string_view(note).substr(0, 1)));
}

void EditNoteForm::OnControl(int id, ControlEvent event) {
  const bool chosen = event == ControlEvent::SelectionChanged || event == ControlEvent::FocusLost;
  // The number is taken when the edit is left and not at each keystroke, so typing 127 does not
  // send the controls to 1 and 12 on the way.
  if (id == kMidi && event == ControlEvent::FocusLost) MidiTextLeft();
  if ((id == kOctave || id == kNote) && chosen) RecomputeMidi();
  // The drum list is indexed by MIDI number, so item 38 is pitch 38; a negative selection means
  // none is chosen.
  if (id == kDrum && event == ControlEvent::SelectionChanged && state_.Selection(kDrum) >= 0)
    PitchControlsFromMidi(state_.Selection(kDrum));
  if (id == kDrum && event == ControlEvent::FocusLost) DrumEntryLeft();
  // The six accidental radios have the ids 3353 to 3358, and this test relies on their staying
  // consecutive.
  if (id >= kFirstAccidental && id < kFirstAccidental + 6 && event == ControlEvent::Clicked)
    RecomputeMidi();
  if (id == kDrumHead && event == ControlEvent::Clicked) ApplyDrumHead();
}

int EditNoteForm::AccidentalCode() const {
  const int index = state_.CheckedRadio(kEditNoteFormTable.RadioGroup(kFirstAccidental));
  // With no radio checked the note counts as having no accidental.
  return index < 0 ? kAccidentalNone : kRadioCodes[index];
}

void EditNoteForm::CheckAccidental(int code) {
  const auto* found = std::find(std::begin(kRadioCodes), std::end(kRadioCodes), code);
  // A code without a radio falls back to index 0, None.
  const int index = found == std::end(kRadioCodes) ? 0 : static_cast<int>(found - kRadioCodes);
  state_.CheckRadio(kEditNoteFormTable.RadioGroup(kFirstAccidental), index);
}

void EditNoteForm::SelectDrum(int midiPitch) {
  if (state_.Selection(kDrum) != midiPitch) state_.Select(kDrum, midiPitch);
}

void EditNoteForm::ShowOpeningMidi() {
  // Must be taken before RecomputeMidi, which compares the shown pitch with it.
  openedPitch_ = ShownPitch();
  // A pitch outside 0..127 is not kept, so the controls alone then give the number.
  if (args_.midiPitch >= 0 && args_.midiPitch <= kHighestMidiPitch) openingMidi_ = args_.midiPitch;
  RecomputeMidi();
}

PitchEntry EditNoteForm::ShownPitch() const {
  return PitchFromTexts(key_, state_.Text(kOctave), state_.Text(kNote), AccidentalCode());
}

// Controls that name no absolute pitch leave the MIDI text and the drum choice as they are. If
// they name 65 but the record opened with 66, 66 is shown; another note uses its own value, and
// coming back to the opened pitch shows 66 again.
void EditNoteForm::RecomputeMidi() {
  const PitchEntry pitch = ShownPitch();
  if (pitch.kind != PitchEntry::Kind::Absolute) return;
  // The note as it opened sounds what an earlier sign of its bar may set: the key alone may
  // differ.
  const int midi = openingMidi_ && pitch == openedPitch_ ? *openingMidi_ : pitch.value;
  SelectDrum(midi);
  const std::string text = fmt::format("{}", midi);
  if (state_.Text(kMidi) != text) state_.SetText(kMidi, text);
}

void EditNoteForm::SelectOctave(const std::string& octave, bool writeWhenMissing) {
  const std::vector<std::string>& items = state_.Get(kOctave).items;
  // An item may hold more than the octave number, so the start of its text is compared and the
  // first match is taken.
  const auto found = std::find_if(items.begin(), items.end(), [&](const std::string& item) {
    return StartsWith(item, octave);
  });
  if (found != items.end()) {
    state_.Select(kOctave, static_cast<int>(found - items.begin()));
  } else if (writeWhenMissing) {
    // Only the drum path asks for this. After a typed number the control keeps its old octave, and
    // ChosenStep notices that the two disagree.
    state_.SetText(kOctave, octave);
  }
}

// The number is written as given; the octave, letter and accidental are its spelling in the key.
void EditNoteForm::PitchControlsFromMidi(int midiPitch) {
  const std::string text = fmt::format("{}", midiPitch);
  if (state_.Text(kMidi) != text) state_.SetText(kMidi, text);
  const PitchTexts spelt = PitchTextsFromPitch(key_, midiPitch);
  SelectOctave(spelt.octave, true);
  state_.Select(kNote, spelt.letter);
  CheckAccidental(spelt.accidental);
}

void EditNoteForm::MidiTextLeft() {
  const std::string& text = state_.Text(kMidi);
  // An emptied edit changes nothing; the other controls keep the last pitch.
  if (text.empty()) return;
  const PitchTexts spelt = PitchTextsFromText(key_, text);
  if (!spelt.absolute) return;  // a signed text names no octave or note
  SelectOctave(spelt.octave, false);
  state_.Select(kNote, spelt.letter);
  CheckAccidental(spelt.accidental);
  SelectDrum(LeadingNumber(text).value_or(0));
}

void EditNoteForm::DrumEntryLeft() {
  const ControlState& drum = state_.Get(kDrum);
  // The text must equal a name exactly; its position in the list is the MIDI number, and other
  // text is ignored.
  const auto found = std::find(drum.items.begin(), drum.items.end(), drum.text);
  if (found != drum.items.end())
    PitchControlsFromMidi(static_cast<int>(found - drum.items.begin()));
}

void EditNoteForm::ApplyDrumHead() {
  const bool drum = state_.IsChecked(kDrumHead);
  state_.Show(kDrum, drum);
  state_.Show(kDrumLabel, drum);
  state_.Show(kMidi, !drum);
  state_.Show(kMidiLabel, !drum);
  // Brings the control just shown up to the pitch that the octave, note and accidental name,
  // whichever way the swap went.
  RecomputeMidi();
}

}  // namespace qv::dlg
