/*
 * Moves the record in args_ into the controls and back, and keeps octave, note, accidental radios,
 * MIDI value and drum in step while the user edits. A change of octave, note or radio recomputes
 * the MIDI text and then the drum; a change of the MIDI text respells octave and note; a chosen
 * drum sets MIDI text, octave, note and radios. These steps work on state_, and the record is
 * written only by Transfer. Setup reads the MIDI text and the drum items, so both must be in
 * state_ before it runs.
 */
#include "qvcore/dlg/editselectedform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "qvcore/dlg/combotexttransfer.h"
#include "qvcore/dlg/compositevalidator.h"
#include "qvcore/dlg/keypitchhelpers.h"
#include "qvcore/dlg/makeeditselectedargs.h"
#include "qvcore/dlg/pitchtexts.h"
#include "qvcore/dlg/rangevalidator.h"
#include "qvcore/dlg/regexvalidator.h"
#include "qvcore/dlg/stringlookupvalidator.h"
#include "qvcore/records/editselectedargs.h"

namespace qv::dlg {
namespace {

using Box = records::EditSelectedDlgArgs::Box;
using Self = EditSelectedForm;

// The radios have consecutive ids, 3353 to 3358, in the order None, Sharp, Flat, Natural, Double
// Sharp, Double Flat. Code here adds an index to kFirstAccidental, so neither ids nor order can
// change alone.
constexpr int kRadioCount = 6;
// Which checked radio counts first, by window index: Sharp, Flat, Natural, Double Sharp,
// Double Flat.
constexpr int kRadioPrecedence[] = {1, 2, 3, 4, 5};
constexpr int kSelectedDurationCrotchets = 16;

// One to three numbers joined by colons, each with an optional sign, or exactly "[multiple]":
// "2:+1:0" matches, "2:" does not.
constexpr const char* kBeatWhole = R"(^(([+-]\d+|\d+)(:([+-]\d+|\d+)){0,2}|\[multiple\])$)";
// Also takes unfinished texts that kBeatWhole refuses, such as the empty text, "+", "2:" and
// "[mul".
constexpr const char* kBeatKeys = R"(^(([+-]?(\d+(:[+-]|:[+-]\d+|:\d+|:){0,2})?)|(\[[a-z]*\]?))$)";

constexpr ControlRow kEditSelectedFormRows[] = {
    {Self::kBeat, ControlKind::ComboEdit, "Beat", "Position"},
    {Self::kDuration, ControlKind::ComboEdit, "Duration", "Position"},
    {3261, ControlKind::CheckBox, "Detach Beam", "Position"},
    {Self::kOctave, ControlKind::ComboEdit, "Octave", "Pitch"},
    {Self::kNote, ControlKind::ComboEdit, "Note", "Pitch"},
    {Self::kMidi, ControlKind::ComboEdit, "MIDI", "Pitch"},
    {Self::kDrumLabel, ControlKind::Label, "Drum", "Pitch"},
    {Self::kDrum, ControlKind::ComboEdit, "", "Pitch", kSameLine},
    {Self::kFirstAccidental, ControlKind::Radio, "None", "Accidental"},
    {3354, ControlKind::Radio, "Sharp", "Accidental"},
    {3355, ControlKind::Radio, "Flat", "Accidental"},
    {3356, ControlKind::Radio, "Natural", "Accidental"},
    {3357, ControlKind::Radio, "Double Sharp", "Accidental"},
    {3358, ControlKind::Radio, "Double Flat", "Accidental"},
    {3293, ControlKind::ComboList, "Patch", "Sound", kNewColumn},
    {Self::kTrack, ControlKind::ComboList, "Track", "Sound"},
    {Self::kStave, ControlKind::ComboList, "Stave", "Sound"},
    {Self::kVelocity, ControlKind::ComboEdit, "Velocity", "Sound"},
    {Self::kChannel, ControlKind::ComboEdit, "Channel", "Sound"},
    {3256, ControlKind::ComboList, "", "Accent"},
    {1017, ControlKind::ComboEdit, "Horizontal", "Offsets"},
    {1022, ControlKind::ComboEdit, "Play Start", "Offsets"},
    {1023, ControlKind::ComboEdit, "Duration", "Offsets"},
    {3362, ControlKind::CheckBox, "Select attached notes", "Options", kNewColumn},
    {3373, ControlKind::ThreeState, "Stem down", "Options"},
    {3376, ControlKind::ThreeState, "Head Flipped", "Options"},
    {Self::kDrumHead, ControlKind::ThreeState, "Drum Head", "Options"},
    {3383, ControlKind::ThreeState, "Triplet Note", "Options"},
    {3386, ControlKind::ThreeState, "Grace Note", "Options"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kEditSelectedFormTable{4016, "Edit Selected Notes", kEditSelectedFormRows};

// The list of each combo in record order.
constexpr std::pair<Box, int> kBoxes[] = {
    {Box::Duration, Self::kDuration}, {Box::Patch, 3293},       {Box::Track, Self::kTrack},
    {Box::Stave, Self::kStave},       {Box::Drum, Self::kDrum}, {Box::Accent, 3256},
    {Box::Channel, Self::kChannel},   {Box::Beat, Self::kBeat}, {Box::Velocity, Self::kVelocity},
    {Box::Octave, Self::kOctave},     {Box::Midi, Self::kMidi}, {Box::Note, Self::kNote},
    {Box::Horizontal, 1017},          {Box::PlayStart, 1022},   {Box::DurationOffset, 1023}};

// The sign alone decides: "+0" and "-3" are changes, "3" and the empty text are not.
bool IsRelative(const std::string& text) {
  return !text.empty() && (text.front() == '+' || text.front() == '-');
}

// The parameters are unsigned char because std::tolower is undefined for negative char values.
// Texts of different length compare unequal.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// With kAny one accepting validator is enough, so a list entry that is not a number passes beside
// numbers within the range.
std::shared_ptr<Validator> NumberOrEntry(int minimum, int maximum,
                                         const std::vector<std::string>& entries) {
  return std::make_shared<CompositeValidator>(
      std::vector<std::shared_ptr<Validator>>{std::make_shared<RangeValidator>(minimum, maximum),
                                              std::make_shared<StringLookupValidator>(entries)},
      CompositeValidator::kAny);
}

}  // namespace

// The record is held by reference and must outlive the form.
EditSelectedForm::EditSelectedForm(records::EditSelectedDlgArgs& args, int key, Tick crotchet)
    : Form(kEditSelectedFormTable), args_(args), key_(key), crotchet_(crotchet) {}

const DialogTable& EditSelectedForm::Controls() { return kEditSelectedFormTable; }

void EditSelectedForm::Transfer(Direction direction) {
  records::EditSelectedSettings& settings = args_.settings;
  TransferCheck(direction, 3261, settings.detachBeam);
  TransferRadio(direction, kFirstAccidental, settings.accidentIndex);
  TransferCheck(direction, 3362, settings.selectAttached);
  TransferOptional(direction, 3373, settings.isStemDown);
  TransferOptional(direction, 3376, settings.isHeadFlipped);
  TransferOptional(direction, kDrumHead, settings.isDrumNote);
  TransferOptional(direction, 3383, settings.isTriplet);
  TransferOptional(direction, 3386, settings.isGraceNote);
  // One table serves both directions; a combo left out of kBoxes would be neither filled nor read
  // back.
  for (const auto& [box, id] : kBoxes) {
    if (direction == Direction::Set) SetComboByText(state_, id, args_.boxes[box]);
    if (direction == Direction::Get) GetComboByText(state_, id, args_.boxes[box]);
  }
}

void EditSelectedForm::Setup() {
  // The drum shown at the start follows the MIDI text, whatever the record's drum box had
  // selected.
  DrumFromMidi();
  SetValidators();
  UpdateEnabling();
}

void EditSelectedForm::SetValidators() {
  SetValidator(kBeat,
               std::make_shared<RegexValidator>(kBeatWhole, kBeatKeys, "Invalid beat value"));
  // The lower limits are negative because a typed change such as "-20" goes through the same
  // validator as a plain value.
  SetValidator(kVelocity, NumberOrEntry(-127, 127, args_.boxes[Box::Velocity].strings));
  // The range scales with the song's resolution: with a crotchet of 192 ticks it runs from -3072
  // to 3072.
  SetValidator(kDuration, NumberOrEntry(-kSelectedDurationCrotchets * crotchet_,
                                        kSelectedDurationCrotchets * crotchet_,
                                        args_.boxes[Box::Duration].strings));
  SetValidator(kOctave, NumberOrEntry(-10, 10, args_.boxes[Box::Octave].strings));
  for (const auto& [box, id] :
       {std::pair{Box::Note, kNote}, {Box::Midi, kMidi}, {Box::Drum, kDrum}})
    SetValidator(id, NumberOrEntry(-128, 128, args_.boxes[box].strings));
}

void EditSelectedForm::OnControl(int id, ControlEvent event) {
  // Typed text is taken up when the focus leaves the field, a list choice at once; other events
  // leave the pitch fields as they are.
  const bool chosen = event == ControlEvent::SelectionChanged || event == ControlEvent::FocusLost;
  if ((id == kOctave || id == kNote) && chosen) {
    // Must come before RecomputeMidi, which reads both texts and should already see the "+0".
    if (event == ControlEvent::FocusLost) PitchTextLeft(id);
    RecomputeMidi();
    DrumFromMidi();
  }
  if (id == kMidi && chosen) {
    PitchFromMidi();
    // A signed text names no drum; calling DrumFromMidi here would move the drum list to
    // "[multiple]" instead of leaving it alone.
    if (!IsRelative(state_.Text(kMidi))) DrumFromMidi();
  }
  if (id == kDrum && chosen) PitchFromDrum();
  if (id >= kFirstAccidental && id < kFirstAccidental + kRadioCount &&
      event == ControlEvent::Clicked) {
    RecomputeMidi();
    DrumFromMidi();
  }
  // Runs after every event, since the states depend on the Drum Head box as well as on the octave
  // and note texts.
  UpdateEnabling();
}

std::optional<Refusal> EditSelectedForm::CheckClose() {
  // The lists below are altered only once the base class has refused nothing.
  if (std::optional<Refusal> refusal = Form::CheckClose()) return refusal;
  for (const int id : {kNote, kOctave}) {
    const std::string text = state_.Text(id);
    // An empty text would otherwise be added to the list as a blank entry.
    if (text.empty()) continue;
    std::vector<std::string>& items = state_[id].items;
    // Case is ignored so that a typed "c" selects an existing "C" instead of adding a second
    // entry.
    auto found = std::ranges::find_if(
        items, [&](const std::string& item) { return EqualIgnoringCase(item, text); });
    if (found == items.end()) {
      // push_back may move the items and invalidate found, so it is taken again from the new end.
      items.push_back(text);
      found = items.end() - 1;
    }
    state_.Select(id, static_cast<int>(found - items.begin()));
  }
  return std::nullopt;
}

int EditSelectedForm::AccidentalCode() const {
  // Index 0 is not in the list: the None radio and a group with nothing checked both end at
  // kAccidentalNone.
  for (const int index : kRadioPrecedence) {
    if (state_.IsChecked(kFirstAccidental + index)) return AccidentalCodeOfIndex(index);
  }
  return kAccidentalNone;
}

void EditSelectedForm::SetComboText(int id, const std::string& text) {
  // An equal text returns early and so keeps the current selection.
  if (state_.Text(id) == text) return;
  if (!SelectItem(state_, id, text)) {
    // Without a matching entry the old selection is dropped and the text stands by itself, as "+3"
    // may in the MIDI field.
    state_[id].selection = -1;
    state_.SetText(id, text);
  }
}

void EditSelectedForm::RecomputeMidi() {
  const std::string& octave = state_.Text(kOctave);
  const std::string& note = state_.Text(kNote);
  const PitchEntry pitch = PitchFromTexts(key_, octave, note, AccidentalCode());
  // Asked first, so a signed result wins even when one of the texts is "[multiple]". The format
  // keeps the sign: 12 becomes "+12" and 0 becomes "+0", which IsRelative still recognises as a
  // change.
  if (pitch.kind == PitchEntry::Kind::Offset) {
    SetComboText(kMidi, fmt::format("{:+}", pitch.value));
  } else if (octave == records::kMultipleValues || note == records::kMultipleValues) {
    SetComboText(kMidi, records::kMultipleValues);
  } else if (pitch.kind == PitchEntry::Kind::Absolute) {
    // When no branch applies, the MIDI text stays as it was.
    SetComboText(kMidi, fmt::format("{}", pitch.value));
  }
}

void EditSelectedForm::PitchFromMidi() {
  const std::string text = state_.Text(kMidi);
  if (text.empty()) return;
  if (text == records::kMultipleValues) {
    SetComboText(kOctave, records::kMultipleValues);
    SetComboText(kNote, records::kMultipleValues);
    return;
  }
  const PitchTexts spelt = PitchTextsFromText(key_, text);
  SetComboText(kOctave, spelt.octave);
  SetComboText(kNote, spelt.note);
  // A relative text yields an octave and a note change but no accidental, so the radios keep their
  // state.
  if (!spelt.absolute) return;
  const int checked = AccidentalIndexOfCode(spelt.accidental);
  // Visits the whole group, so a radio left on from the former pitch is cleared as the new one is
  // set.
  for (int index = 0; index < kRadioCount; ++index) {
    const int id = kFirstAccidental + index;
    if (state_.IsChecked(id) != (index == checked)) state_.SetChecked(id, index == checked);
  }
}

void EditSelectedForm::DrumFromMidi() {
  const std::string text = state_.Text(kMidi);
  const std::vector<std::string>& items = state_.Get(kDrum).items;
  // The text is tried as an entry's name before it is read as a number.
  const auto named = std::ranges::find_if(
      items, [&](const std::string& item) { return EqualIgnoringCase(item, text); });
  if (named != items.end()) {
    state_.Select(kDrum, static_cast<int>(named - items.begin()));
    return;
  }
  // A signed text is a change, not a drum.
  const std::optional<int> number = IsRelative(text) ? std::nullopt : LeadingNumber(text);
  // A drum's list position is its MIDI value: "36" selects the entry at index 36. A number beyond
  // the list falls through to "[multiple]".
  if (number && *number >= 0 && static_cast<std::size_t>(*number) < items.size()) {
    state_.Select(kDrum, *number);
    return;
  }
  // Added at the end, and only once, so the drums before it keep positions equal to their MIDI
  // values.
  if (std::ranges::find(items, records::kMultipleValues) == items.end())
    state_[kDrum].items.emplace_back(records::kMultipleValues);
  SelectItem(state_, kDrum, records::kMultipleValues);
}

void EditSelectedForm::PitchFromDrum() {
  const ControlState& drum = state_.Get(kDrum);
  // Must be tested before the selection is used, because "[multiple]" has a list position too:
  // after 128 drums it would pass for pitch 128.
  if (drum.text == records::kMultipleValues) {
    SetComboText(kMidi, records::kMultipleValues);
    SetComboText(kOctave, records::kMultipleValues);
    SetComboText(kNote, records::kMultipleValues);
    return;
  }
  // A selected entry counts by its position; without one, a typed "38" is read as the number
  // itself. If neither gives a value, nothing changes.
  const std::optional<int> index = drum.selection >= 0 ? drum.selection : LeadingNumber(drum.text);
  if (!index) return;
  SetComboText(kMidi, fmt::format("{}", *index));
  // Octave, note and radios are spelt from the same index as the MIDI text, so the fields agree
  // without a pass through RecomputeMidi.
  const PitchTexts spelt = PitchTextsFromPitch(key_, *index);
  SetComboText(kOctave, spelt.octave);
  SetComboText(kNote, spelt.note);
  state_.CheckRadio(kEditSelectedFormTable.RadioGroup(kFirstAccidental),
                    AccidentalIndexOfCode(spelt.accidental));
}

// A "[multiple]" left beside a relative partner is no change: "+0".
void EditSelectedForm::PitchTextLeft(int id) {
  // Expects kOctave or kNote; any other id would be paired with the octave. Octave "[multiple]"
  // beside note "+2" becomes "+0".
  const int other = id == kOctave ? kNote : kOctave;
  if (state_.Text(id) == records::kMultipleValues && IsRelative(state_.Text(other)))
    SetComboText(id, "+0");
}

void EditSelectedForm::UpdateEnabling() {
  // Compared with kUnchecked, so the undecided third state enables the drum list as well.
  const bool drum = state_.Get(kDrumHead).check != kUnchecked;
  state_.Enable(kDrum, drum);
  state_.Enable(kDrumLabel, drum);
  const auto absolute = [&](int id) {
    const std::string& text = state_.Text(id);
    return !IsRelative(text) && text != records::kMultipleValues;
  };
  // An accidental applies only to a definite pitch: "+1" or "[multiple]" in either field disables
  // the whole radio group.
  const bool radios = absolute(kOctave) && absolute(kNote);
  for (int index = 0; index < kRadioCount; ++index) state_.Enable(kFirstAccidental + index, radios);
}

}  // namespace qv::dlg
