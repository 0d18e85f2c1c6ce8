/*
 * Runs the Transpose dialog, in which the semitone amount and the target key describe the same
 * move and are kept in step. Setup fills the key list, then derives the shown key from the
 * semitones; later events lead OnControl to recompute the key from the semitones or the semitones
 * from the key. For a known key either path also updates the number of accidentals and the Sharp
 * or Flat button. On closing, the range checks come first, then the caller's own check on a copy
 * of the record.
 */
#include "qvcore/dlg/transposeform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>
#include <utility>

#include "qvcore/dlg/keypitchhelpers.h"
#include "qvcore/dlg/rangevalidator.h"
#include "qvcore/notes/keysigutils.h"

namespace qv::dlg {
namespace {

using bl::KeySigUtils;

constexpr const char* kUnknownKey = "[unknown]";
constexpr int kLowestTonic = -12;
constexpr int kHighestTonic = 24;
constexpr int kHelp = 9;

constexpr ControlRow kTransposeFormRows[] = {
    {TransposeForm::kOctaves, ControlKind::Edit, "Octaves"},
    {TransposeForm::kSemitonesLabel, ControlKind::Label, "Semitones"},
    {TransposeForm::kSemitones, ControlKind::Edit, "", "", kSameLine},
    {TransposeForm::kChromatic, ControlKind::Radio, "Chromatic", "Method"},
    {TransposeForm::kDiatonic, ControlKind::Radio, "Scalar/Diatonic", "Method"},
    {TransposeForm::kKeySignatures, ControlKind::CheckBox, "Transpose Key Signatures"},
    {-1, ControlKind::Label, "From", "Key Signature", kNewColumn},
    {TransposeForm::kCurrentKey, ControlKind::Static, "Key Signature", "Key Signature", kSameLine},
    {TransposeForm::kKeys, ControlKind::ComboList, "To", "Key Signature"},
    {-1, ControlKind::Label, "Number of Accidentals", "Key Signature"},
    {TransposeForm::kAccidentalCount, ControlKind::Static, "", "Key Signature", kSameLine},
    {TransposeForm::kSharp, ControlKind::Radio, "Sharp", "Accidentals"},
    {TransposeForm::kFlat, ControlKind::Radio, "Flat", "Accidentals"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
    {kHelp, ControlKind::Button, "Help"},
};
constexpr DialogTable kTransposeFormTable{4008, "Transpose", kTransposeFormRows};

// An optional sign and digits only; empty when it is anything else or too long to read.
std::optional<long long> SignedDigits(const std::string& text) {
  static const std::regex kPattern("^[+-]?[0-9]+$");
  // "+3" and "-11" pass; "", "+" and "3 " do not.
  if (!std::regex_match(text, kPattern)) return std::nullopt;
  return ReadWholeNumber(text);
}

}  // namespace

// currentKey goes through ValidKeyIndex once here, so the rules below use that result without
// checking it again.
TransposeForm::TransposeForm(records::TransposeArgs& args, int currentKey,
                             records::TransposeCheck check)
    : Form(kTransposeFormTable),
      args_(args),
      currentKey_(KeySigUtils::ValidKeyIndex(currentKey)),
      check_(std::move(check)) {}

const DialogTable& TransposeForm::Controls() { return kTransposeFormTable; }

void TransposeForm::Transfer(Direction direction) {
  TransferInt(direction, kOctaves, args_.octaves);
  TransferInt(direction, kSemitones, args_.semitones);
  TransferRadio(direction, kChromatic, args_.method);
  TransferCheck(direction, kKeySignatures, args_.transposeKeySignatures);
  TransferRadio(direction, kSharp, args_.accidentals);
  // The key goes back to the record but is not loaded from it, because Setup fills the list and
  // SemitoneRule picks the entry. Without a selection the text handed on is empty and the
  // selection stays negative.
  if (direction == Direction::Get) {
    const ControlState& keys = state_.Get(kKeys);
    args_.keySignature =
        records::ComboData::WithText(keys.items, keys.selection >= 0 ? keys.text : "");
    args_.keySignature.selection = keys.selection;
  }
}

// After the range checks, so the amounts read are whole numbers within their ranges.
std::optional<Refusal> TransposeForm::CheckClose() {
  if (auto refusal = Form::CheckClose()) return refusal;
  if (!check_) return std::nullopt;
  const auto octaves = ReadWholeNumber(state_.Text(kOctaves));
  const auto semitones = ReadWholeNumber(state_.Text(kSemitones));
  if (!octaves || !semitones) return std::nullopt;
  // A copy is filled from the controls, so a refusal by the check leaves the caller's record as it
  // was.
  records::TransposeArgs wanted = args_;
  wanted.octaves = static_cast<int>(*octaves);
  wanted.semitones = static_cast<int>(*semitones);
  // Same numbering as in TransposeArgs: 0 Chromatic, 1 Scalar/Diatonic.
  wanted.method = state_.IsChecked(kChromatic) ? 0 : 1;
  wanted.transposeKeySignatures = state_.IsChecked(kKeySignatures);
  wanted.accidentals = state_.IsChecked(kSharp) ? 0 : 1;
  const std::optional<std::string> refused = check_(wanted);
  if (!refused) return std::nullopt;
  return Refusal{{*refused}, true, kOctaves};
}

void TransposeForm::Setup() {
  ControlState& keys = state_[kKeys];
  keys.items.clear();
  for (const int key : KeySigUtils::GetKeyIndexOrder())
    keys.items.push_back(KeySigUtils::KeySigNameFromIndex(key));
  // ShowKey looks names up in this list, so the unknown entry has to be in it before SemitoneRule
  // runs below.
  keys.items.emplace_back(kUnknownKey);
  auto octaves = std::make_shared<RangeValidator>(-10, 10);
  octaves->SetErrorString("m_octave must be between -10 and 10.");
  SetValidator(kOctaves, std::move(octaves));
  auto semitones = std::make_shared<RangeValidator>(-11, 11);
  semitones->SetErrorString("Semitones must be between -11 and 11.");
  SetValidator(kSemitones, std::move(semitones));
  state_.SetText(kCurrentKey, KeySigUtils::KeySigNameFromIndex(currentKey_));
  state_.Show(kHelp, false);
  SemitoneRule();
  ModeRule();
}

void TransposeForm::OnControl(int id, ControlEvent event) {
  if (id == kSemitones && event == ControlEvent::FocusLost) SemitoneRule();
  if ((id == kSharp || id == kFlat) && event == ControlEvent::Clicked) SemitoneRule();
  if (id == kKeys && event == ControlEvent::SelectionChanged) KeyRule();
  if ((id == kChromatic || id == kDiatonic) && event == ControlEvent::Clicked) ModeRule();
}

// The key the current key moves to by the typed semitones. A text that is not a signed whole
// number, or a tonic beyond the key table (-12..24 from C), leaves the display as it is.
void TransposeForm::SemitoneRule() {
  const std::optional<long long> semitones = SignedDigits(state_.Text(kSemitones));
  if (!semitones) return;
  const long long tonic = *semitones + KeySigUtils::TonicPitchClass(currentKey_);
  // With a tonic pitch class of 2, typing 30 gives 32, which is above 24 and leaves the display
  // alone. The test runs on the long long, before the cast to int could cut a large number.
  if (tonic < kLowestTonic || tonic > kHighestTonic) return;
  // The Sharp or Flat choice is handed to the key lookup as a preference, which is why OnControl
  // runs this rule on a click on either button.
  const int preference = state_.IsChecked(kSharp) ? kAccidentalSharp : kAccidentalFlat;
  const int key = KeyForTonic(static_cast<int>(tonic), preference, 0).key;
  // 0 here stands for no key: the count is blanked and the Sharp and Flat buttons stay as they
  // are.
  if (key == 0) {
    ShowAccidentalCount("");
    ShowKey(kUnknownKey);
    return;
  }
  const int sharps = KeySigUtils::KeyIndexToSharps(key);
  ShowAccidentalCount(fmt::format("{}", std::abs(sharps)));
  ShowKey(KeySigUtils::KeySigNameFromIndex(key));
  SharpFlatRule(sharps);
}

// The semitones from the current key to the chosen one; the octaves stay.
void TransposeForm::KeyRule() {
  const ControlState& keys = state_.Get(kKeys);
  const std::string name = keys.text;
  // Neither the unknown entry nor an empty text names a key, so semitones and accidentals keep
  // their values.
  if (name == kUnknownKey || name.empty()) return;
  const int key = KeySigUtils::KeySigIndexFromName(name);
  const int sharps = KeySigUtils::KeyIndexToSharps(key);
  ShowAccidentalCount(fmt::format("{}", std::abs(sharps)));
  const std::string interval = fmt::format("{}", KeyInterval(currentKey_, key));
  if (state_.Text(kSemitones) != interval) state_.SetText(kSemitones, interval);
  SharpFlatRule(sharps);
}

// Makes the buttons agree with the key: -3 with Sharp checked switches to Flat, 0 with Flat
// checked switches to Sharp, since a key without accidentals counts as sharp here.
void TransposeForm::SharpFlatRule(int sharps) {
  const bool sharp = state_.IsChecked(kSharp);
  if (sharps < 0 && sharp) state_.CheckRadio({kSharp, kFlat}, 1);
  if (sharps >= 0 && !sharp) state_.CheckRadio({kSharp, kFlat}, 0);
}

// The same edit serves both methods; with Scalar/Diatonic its number is labelled as steps and a
// target key can't be chosen.
void TransposeForm::ModeRule() {
  const bool chromatic = state_.IsChecked(kChromatic);
  state_.SetText(kSemitonesLabel, chromatic ? "Semitones" : "Steps");
  state_.Enable(kKeys, chromatic);
}

void TransposeForm::ShowAccidentalCount(const std::string& text) {
  if (state_.Text(kAccidentalCount) != text) state_.SetText(kAccidentalCount, text);
}

void TransposeForm::ShowKey(const std::string& name) {
  const ControlState& keys = state_.Get(kKeys);
  // Matching text alone is not enough: without a selection the entry still has to be selected.
  if (keys.selection >= 0 && keys.text == name) return;
  const auto found = std::find(keys.items.begin(), keys.items.end(), name);
  // A name missing from the list leaves the previous selection.
  if (found != keys.items.end()) state_.Select(kKeys, static_cast<int>(found - keys.items.begin()));
}

}  // namespace qv::dlg
