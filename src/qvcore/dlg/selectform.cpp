/*
 * Edits the criteria for selecting notes and keeps two descriptions of each pitch limit in step. A
 * change of octave, note or accidental goes through RecomputeMidi, and a change of the MIDI value
 * goes through PitchFromMidi, which spells it back into the other controls. Both work on the
 * dialog state and take a Side, so the low and high limits share one implementation. The record is
 * held by reference, so it must outlive the form, and is filled or read in Transfer.
 */
#include "qvcore/dlg/selectform.h"

#include <fmt/format.h>

#include <memory>

#include "qvcore/dlg/combotexttransfer.h"
#include "qvcore/dlg/compositevalidator.h"
#include "qvcore/dlg/keypitchhelpers.h"
#include "qvcore/dlg/pitchtexts.h"
#include "qvcore/dlg/rangevalidator.h"
#include "qvcore/dlg/regexvalidator.h"
#include "qvcore/dlg/stringlookupvalidator.h"
#include "qvcore/notes/keysigutils.h"

namespace qv::dlg {
namespace {

constexpr int kHighestMidiText = 128;
// The initialisers follow the field order of Side: octave, pitch, MIDI value, first radio, pitch
// label.
constexpr SelectForm::Side kLowSide{SelectForm::kLowOctave, SelectForm::kLowPitch,
                                    SelectForm::kLowMidi, SelectForm::kLowFlat, 3443};
constexpr SelectForm::Side kHighSide{SelectForm::kHighOctave, SelectForm::kHighPitch,
                                     SelectForm::kHighMidi, SelectForm::kHighFlat, 3456};

// The radios in window order: Fl, Sh, Nat, Dbl Fl, Dbl Sh, and the code each stands for.
constexpr int kSelectRadioCodes[] = {kAccidentalFlat, kAccidentalSharp, kAccidentalNatural,
                                     kAccidentalDoubleFlat, kAccidentalDoubleSharp};
// The order in which a checked radio counts, by window index.
constexpr int kSelectRadioPrecedence[] = {1, 0, 2, 4, 3};

// Empty, or one to three colon-separated numbers; while typing a trailing colon may stand.
constexpr const char* kSelectBeatWhole = R"(^(\d+(:\d+){0,2})?$)";
constexpr const char* kSelectBeatKeys = R"(^(\d+(:\d+|:){0,2})?$)";

constexpr ControlRow kSelectFormRows[] = {
    {SelectForm::kLowBeat, ControlKind::Edit, "Lowest", "Beat"},
    {SelectForm::kHighBeat, ControlKind::Edit, "Highest", "Beat"},
    {SelectForm::kLowOctave, ControlKind::ComboList, "Octave", "Lowest"},
    {3443, ControlKind::Label, "Pitch", "Lowest"},
    {SelectForm::kLowPitch, ControlKind::ComboList, "", "Lowest", kSameLine},
    {SelectForm::kLowFlat, ControlKind::Radio, "Fl", "Lowest"},
    {3437, ControlKind::Radio, "Sh", "Lowest", kSameLine},
    {3438, ControlKind::Radio, "Nat", "Lowest", kSameLine},
    {3439, ControlKind::Radio, "Dbl Fl", "Lowest", kSameLine},
    {3440, ControlKind::Radio, "Dbl Sh", "Lowest", kSameLine},
    {SelectForm::kLowMidi, ControlKind::ComboEdit, "MIDI Value", "Lowest"},
    {SelectForm::kHighOctave, ControlKind::ComboList, "Octave", "Highest"},
    {3456, ControlKind::Label, "Pitch", "Highest"},
    {SelectForm::kHighPitch, ControlKind::ComboList, "", "Highest", kSameLine},
    {SelectForm::kHighFlat, ControlKind::Radio, "Fl", "Highest"},
    {3450, ControlKind::Radio, "Sh", "Highest", kSameLine},
    {3451, ControlKind::Radio, "Nat", "Highest", kSameLine},
    {3452, ControlKind::Radio, "Dbl Fl", "Highest", kSameLine},
    {3453, ControlKind::Radio, "Dbl Sh", "Highest", kSameLine},
    {SelectForm::kHighMidi, ControlKind::ComboEdit, "MIDI Value", "Highest"},
    {SelectForm::kDuration, ControlKind::ComboList, "Duration", "Note", kNewColumn},
    {SelectForm::kPatch, ControlKind::ComboList, "Patch", "Note"},
    {SelectForm::kTracks, ControlKind::ComboList, "", "Tracks"},
    {SelectForm::kStaves, ControlKind::ComboList, "", "Staves"},
    {SelectForm::kAddToSelection, ControlKind::CheckBox, "Add to existing selection"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kSelectFormTable{4037, "Select", kSelectFormRows};

}  // namespace

SelectForm::SelectForm(records::SelectArgs& args) : Form(kSelectFormTable), args_(args) {}

const DialogTable& SelectForm::Controls() { return kSelectFormTable; }

void SelectForm::Transfer(Direction direction) {
  TransferText(direction, kLowBeat, args_.settings.lowBeat);
  TransferText(direction, kHighBeat, args_.settings.highBeat);
  TransferRadio(direction, kLowFlat, args_.settings.lowAccidental);
  TransferRadio(direction, kHighFlat, args_.settings.highAccidental);
  TransferCheck(direction, kAddToSelection, args_.settings.addToExistingSelection);
  const std::pair<int, records::ComboData*> boxes[] = {
      {kLowOctave, &args_.lowOctave}, {kLowPitch, &args_.lowPitch},
      {kLowMidi, &args_.lowMidi},     {kHighOctave, &args_.highOctave},
      {kHighPitch, &args_.highPitch}, {kHighMidi, &args_.highMidi},
      {kDuration, &args_.duration},   {kPatch, &args_.patch},
      {kTracks, &args_.tracks},       {kStaves, &args_.staves}};
  // The pointers let one loop serve all the lists; each list is matched with its own control id,
  // so a new list needs a pair here and a row in the table.
  for (const auto& [id, box] : boxes) {
    if (direction == Direction::Set) SetComboByText(state_, id, *box);
    if (direction == Direction::Get) GetComboByText(state_, id, *box);
  }
}

void SelectForm::Setup() {
  for (const Side& side : {kLowSide, kHighSide}) {
    // Passing either check is enough, so an entry of the list that is no number, such as "[all]",
    // is accepted beside the numbers.
    SetValidator(side.midi, std::make_shared<CompositeValidator>(
                                std::vector<std::shared_ptr<Validator>>{
                                    std::make_shared<RangeValidator>(0, kHighestMidiText),
                                    std::make_shared<StringLookupValidator>(args_.lowMidi.strings)},
                                CompositeValidator::kAny));
  }
  SetValidator(kLowBeat, std::make_shared<RegexValidator>(kSelectBeatWhole, kSelectBeatKeys,
                                                          "Invalid low beat value"));
  SetValidator(kHighBeat, std::make_shared<RegexValidator>(kSelectBeatWhole, kSelectBeatKeys,
                                                           "Invalid high beat value"));
  // The MIDI value decides when the dialog opens: if it is usable, the octave, note and accidental
  // are overwritten with its spelling. The validators must be in place by now, because
  // PitchFromMidi consults them, and the enabling comes last because it reads the resulting
  // octave.
  PitchFromMidi(kLowSide);
  PitchFromMidi(kHighSide);
  UpdateEnabling();
}

// Each control drives only the opposite description: the MIDI box does not recompute itself, and
// the octave, note and radios are not respelt after their own change.
void SelectForm::OnControl(int id, ControlEvent event) {
  const bool chosen = event == ControlEvent::SelectionChanged || event == ControlEvent::FocusLost;
  for (const Side& side : {kLowSide, kHighSide}) {
    // Relies on the five radios of a side having consecutive ids: 3436 to 3440 for the low side,
    // 3449 to 3453 for the high side.
    const bool radio = id >= side.firstRadio && id < side.firstRadio + 5;
    if (radio && event == ControlEvent::Clicked) RecomputeMidi(side);
    if ((id == side.octave || id == side.pitch) && chosen) RecomputeMidi(side);
    if (id == side.midi && chosen) PitchFromMidi(side);
  }
  UpdateEnabling();
}

// Each precedence entry is an offset from the side's first radio and also an index into the code
// table. Offset 1 is tried first, so on the low side radio 3437 gives the sharp code even if
// another is checked. With none checked the result is kAccidentalNone.
int SelectForm::AccidentalCode(const Side& side) const {
  for (const int index : kSelectRadioPrecedence) {
    if (state_.IsChecked(side.firstRadio + index)) return kSelectRadioCodes[index];
  }
  return kAccidentalNone;
}

void SelectForm::RecomputeMidi(const Side& side) {
  const std::string& octave = state_.Text(side.octave);
  const std::string& note = state_.Text(side.pitch);
  std::string text = records::kAllValues;
  // "[all]" in either the octave or the note makes the MIDI value "[all]" as well.
  if (octave != records::kAllValues && note != records::kAllValues) {
    const PitchEntry pitch =
        PitchFromTexts(bl::KeySigUtils::kCMajor, octave, note, AccidentalCode(side));
    // Texts that do not form an absolute pitch leave the MIDI value as it was.
    if (pitch.kind != PitchEntry::Kind::Absolute) return;
    text = fmt::format("{}", pitch.value);
  }
  if (state_.Text(side.midi) == text) return;
  // The MIDI box also takes free text, so a value missing from its list is written as text, with
  // the list selection cleared so that no old row stays chosen.
  if (!SelectItem(state_, side.midi, text)) {
    state_[side.midi].selection = -1;
    state_.SetText(side.midi, text);
  }
}

void SelectForm::PitchFromMidi(const Side& side) {
  const std::string text = state_.Text(side.midi);
  if (text.empty()) return;
  // An empty or refused text, such as a half-typed one, leaves the octave, note and accidental
  // untouched.
  if (Validator* validator = ValidatorOf(side.midi); validator && !validator->Check(text)) return;
  // The radios keep their state here; UpdateEnabling disables them because of the octave.
  if (text == records::kAllValues) {
    SelectItem(state_, side.octave, records::kAllValues);
    SelectItem(state_, side.pitch, records::kAllValues);
    return;
  }
  const PitchTexts spelt = PitchTextsFromText(bl::KeySigUtils::kCMajor, text);
  // An octave that the list does not hold clears the selection instead of leaving the previous
  // octave showing.
  if (!SelectItem(state_, side.octave, spelt.octave)) state_.Select(side.octave, -1);
  // The letter is used directly as a row number, so the note list must keep the order of those
  // numbers.
  state_.Select(side.pitch, spelt.letter);
  const std::vector<int> group = kSelectFormTable.RadioGroup(side.firstRadio);
  for (std::size_t index = 0; index < group.size(); ++index) {
    // Group members and codes are paired by index, so the radio rows must stay in the order of
    // kSelectRadioCodes. An accidental that matches no code leaves all five radios clear.
    const bool checked = kSelectRadioCodes[index] == spelt.accidental;
    if (state_.IsChecked(group[index]) != checked) state_.SetChecked(group[index], checked);
  }
}

// Only the octave decides: a note of "[all]" under a real octave leaves the note list and radios
// enabled, so that a note can still be chosen.
void SelectForm::UpdateEnabling() {
  for (const Side& side : {kLowSide, kHighSide}) {
    const bool pitched = state_.Text(side.octave) != records::kAllValues;
    state_.Enable(side.pitch, pitched);
    state_.Enable(side.pitchLabel, pitched);
    for (int radio = side.firstRadio; radio < side.firstRadio + 5; ++radio)
      state_.Enable(radio, pitched);
  }
}

}  // namespace qv::dlg
