/*
 * Turns the sets of values found in a selection into what the Edit Selected Notes dialog shows at
 * first. Each set with exactly one value yields that value; an empty set counts the same as
 * differing values. Lists and single-entry boxes then show the common text or the "[multiple]"
 * entry, and the three-state settings hold true, false or nothing. Two functions map accidental
 * codes to radio positions and back.
 */
#include "qvcore/dlg/makeeditselectedargs.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "qvcore/dlg/keypitchhelpers.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/model/selectionreadout.h"
#include "qvcore/notes/noteattributes.h"
#include "qvcore/records/editselectedargs.h"

namespace qv::dlg {
namespace {

using Box = records::EditSelectedDlgArgs::Box;

// Position is the radio index, value the accidental code. The orders differ: index 1 is sharp,
// code 3, and index 2 is flat, code 2.
constexpr int kCodesByIndex[] = {kAccidentalNone,    kAccidentalSharp,       kAccidentalFlat,
                                 kAccidentalNatural, kAccidentalDoubleSharp, kAccidentalDoubleFlat};
constexpr int kChannels = 16;
constexpr int kLowestOctave = 2;
constexpr int kHighestOctave = 11;
constexpr int kStepsPerOctave = 7;
constexpr int kDrumHead = 2;
constexpr int kGraceNote = 1;
constexpr int kStemDown = 0;
constexpr int kFirstAccent = 1;
constexpr int kLastAccent = 6;

template <typename Value>
const Value* CommonOf(const std::set<Value>& values) {
  // The pointer aims into the set, so it holds only while the set lives unchanged. Null stands for
  // both no value and several.
  return values.size() == 1 ? &*values.begin() : nullptr;
}

// The list shows the common text, or "[multiple]" added to it.
records::ComboData ListShowing(std::vector<std::string> items, const std::string* common) {
  // The common text must not point into items, which is moved away in the same call.
  if (common) return records::ComboData::WithText(std::move(items), *common);
  items.emplace_back(records::kMultipleValues);
  return records::ComboData::WithText(std::move(items), records::kMultipleValues);
}

// For boxes that offer no choices: the list holds just the text it shows.
records::ComboData OneEntry(const std::string* common) {
  const std::string text = common ? *common : std::string(records::kMultipleValues);
  return records::ComboData::WithText({text}, text);
}

template <typename Value>
std::optional<bool> CommonFlag(const std::set<Value>& values, const Value& checkedValue) {
  // For stems, {0} checked against 0 gives true, {1} gives false, and {0, 1} or an empty set gives
  // nothing. Value is deduced from both arguments, so the checked value must have the set's exact
  // element type.
  if (const Value* common = CommonOf(values)) return *common == checkedValue;
  return std::nullopt;
}

std::string Number(std::int32_t value) { return fmt::format("{}", value); }

std::vector<std::string> NumberTexts(int first, int last) {
  std::vector<std::string> texts;
  for (int value = first; value <= last; ++value) texts.push_back(Number(value));
  return texts;
}

}  // namespace

int AccidentalIndexOfCode(int code) {
  const auto* found = std::ranges::find(kCodesByIndex, code);
  // An unknown code gives index 0, which is None.
  return found == std::end(kCodesByIndex) ? 0 : static_cast<int>(found - std::begin(kCodesByIndex));
}

int AccidentalCodeOfIndex(int index) {
  // An index outside 0 to 5, such as -1, gives the code for None.
  return index >= 0 && index < static_cast<int>(std::size(kCodesByIndex)) ? kCodesByIndex[index]
                                                                          : kAccidentalNone;
}

records::EditSelectedDlgArgs MakeEditSelectedArgs(const SelectionReadout& readout,
                                                  const NoteDurationNames* durations,
                                                  const std::vector<std::string>& drums,
                                                  const std::vector<std::string>& patches,
                                                  const std::vector<std::string>& tracks,
                                                  const std::vector<std::string>& staves) {
  records::EditSelectedDlgArgs args;
  auto& boxes = args.boxes;
  const auto numberOf = [](const std::set<std::int32_t>& values) -> std::optional<std::string> {
    if (const auto* common = CommonOf(values)) return Number(*common);
    return std::nullopt;
  };
  // Points into the optional passed in, so that optional must live until the box has been made.
  const auto shown = [](const std::optional<std::string>& text) { return text ? &*text : nullptr; };
  const auto velocity = numberOf(readout.velocities);
  const auto midi = numberOf(readout.midiPitches);
  const auto playStart = numberOf(readout.playStartOffsets);
  const auto playDuration = numberOf(readout.playDurationOffsets);
  boxes[Box::Beat] = OneEntry(CommonOf(readout.positions));
  boxes[Box::Velocity] = OneEntry(shown(velocity));
  boxes[Box::Midi] = OneEntry(shown(midi));
  boxes[Box::Horizontal] = OneEntry(CommonOf(readout.xOffsets));
  boxes[Box::PlayStart] = OneEntry(shown(playStart));
  boxes[Box::DurationOffset] = OneEntry(shown(playDuration));

  // A copy, because the caller's names are const. The order becomes patches, the layer entry, then
  // "[multiple]" if it is needed.
  std::vector<std::string> patchItems = patches;
  patchItems.emplace_back(records::kUsePatchFromLayer);
  boxes[Box::Patch] = ListShowing(std::move(patchItems), CommonOf(readout.patchNames));

  std::vector<std::string> durationItems;
  // Stays without a value when there is no duration table or the durations differ, and the box
  // then shows "[multiple]". A common duration that no entry has gives an empty name instead, and
  // the box is asked to show that empty text.
  std::optional<std::string> durationName;
  if (durations) {
    for (const auto& entry : durations->GetEntries()) durationItems.push_back(entry.name);
    if (const auto* common = CommonOf(readout.durations))
      durationName = DurationName(*durations, *common);
  }
  boxes[Box::Duration] = ListShowing(std::move(durationItems), shown(durationName));

  boxes[Box::Track] = ListShowing(tracks, CommonOf(readout.trackNames));
  boxes[Box::Stave] = ListShowing(staves, CommonOf(readout.staveNames));
  // The settings start with the same texts as the boxes, so they too can hold "[multiple]".
  args.settings.track = boxes[Box::Track].selectionText;
  args.settings.stave = boxes[Box::Stave].selectionText;

  std::vector<std::string> channels = NumberTexts(1, kChannels);
  channels.emplace_back(records::kUseChannelFromLayer);
  boxes[Box::Channel] = ListShowing(std::move(channels), CommonOf(readout.channels));

  std::vector<std::string> octaves = NumberTexts(kLowestOctave, kHighestOctave);
  std::vector<std::string> letters;
  for (int letter = 0; letter < kStepsPerOctave; ++letter)
    letters.emplace_back(constants::NoteLetter(letter));
  // A spelt pitch is a pair of diatonic step and accidental code, compared as a whole: notes that
  // share a letter but not an octave show "[multiple]" in both boxes.
  if (const auto* pitch = CommonOf(readout.spelledPitches)) {
    // Step 37 is octave 37 / 7 = 5 and letter 37 % 7 = 2, an E.
    const std::string octave = Number(pitch->first / kStepsPerOctave);
    const std::string letter(constants::NoteLetter(pitch->first % kStepsPerOctave));
    boxes[Box::Octave] = ListShowing(std::move(octaves), &octave);
    boxes[Box::Note] = ListShowing(std::move(letters), &letter);
    args.settings.accidentIndex = AccidentalIndexOfCode(pitch->second);
  } else {
    boxes[Box::Octave] = ListShowing(std::move(octaves), nullptr);
    boxes[Box::Note] = ListShowing(std::move(letters), nullptr);
    // The radios have no position for differing values, so they show None.
    args.settings.accidentIndex = 0;
  }

  std::vector<std::string> drumItems;
  // The index is the MIDI pitch, so the entries must keep their places: an unnamed drum at 38 is
  // listed as "38" rather than left out.
  for (std::size_t index = 0; index < drums.size(); ++index)
    drumItems.push_back(drums[index].empty() ? Number(static_cast<std::int32_t>(index))
                                             : drums[index]);
  const auto* commonMidi = CommonOf(readout.midiPitches);
  // Differing pitches, or a common one beyond the drum list, lead to "[multiple]".
  const bool drumKnown =
      commonMidi && *commonMidi >= 0 && static_cast<std::size_t>(*commonMidi) < drumItems.size();
  // Taken as a copy, because the next line moves drumItems away.
  const std::string drumName = drumKnown ? drumItems[static_cast<std::size_t>(*commonMidi)] : "";
  boxes[Box::Drum] = ListShowing(std::move(drumItems), drumKnown ? &drumName : nullptr);

  std::vector<std::string> accents;
  for (int accent = kFirstAccent; accent <= kLastAccent; ++accent)
    accents.push_back(ArticulationName(static_cast<Articulation>(accent)));
  std::optional<std::string> accentName;
  // The name comes from the notes' own value, not from the list, whose entries cover 1 to 6.
  if (const auto* common = CommonOf(readout.accents))
    accentName = ArticulationName(static_cast<Articulation>(*common));
  boxes[Box::Accent] = ListShowing(std::move(accents), shown(accentName));

  args.settings.isStemDown = CommonFlag(readout.orientations, kStemDown);
  args.settings.isHeadFlipped = CommonFlag(readout.headFlipped, true);
  args.settings.isDrumNote = CommonFlag(readout.headTypes, kDrumHead);
  args.settings.isTriplet = CommonFlag(readout.tripletFlags, 1);
  args.settings.isGraceNote = CommonFlag(readout.graceTypes, kGraceNote);
  // These two are not read from the selection; they start switched off.
  args.settings.detachBeam = false;
  args.settings.selectAttached = false;
  return args;
}

}  // namespace qv::dlg
