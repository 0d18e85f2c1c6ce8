#include "qvcore/edits/transposer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "common/log.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/symbols/keysig.h"

namespace qv {

namespace {

constexpr int kTransposeName = 382;
constexpr std::int32_t kLetters = 7;
constexpr std::int32_t kCMajor = bl::KeySigUtils::kCMajor;
// Tonic letters of key indexes 1..15 repeat with period seven from C.
constexpr std::array<std::int32_t, kLetters> kTonicCycle{0, 4, 1, 5, 2, 6, 3};
// The order in which key signatures add sharps (F C G D A E B) and flats (B E A D G C F).
constexpr std::array<std::int32_t, kLetters> kSharpOrder{3, 0, 4, 1, 5, 2, 6};
constexpr std::array<std::int32_t, kLetters> kFlatOrder{6, 2, 5, 1, 4, 0, 3};

std::int32_t Letter(std::int32_t step) { return ((step % kLetters) + kLetters) % kLetters; }

std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// The letters the tonic moves from one key to the other, in the octave and direction of the
// interval itself: of the letter distances that name the new tonic, the one nearest to
// semitones x 7 / 12. An octave is seven letters, a fifth up four, a fourth down three.
std::int32_t LetterShift(std::int32_t fromKey, std::int32_t toKey, std::int32_t semitones) {
  const std::int32_t letters =
      Letter(Transposer::TonicLetter(toKey) - Transposer::TonicLetter(fromKey));
  // In twelfths of a letter; adding half an octave (42) before the division rounds to nearest.
  const std::int64_t octaves =
      FloorDivide(std::int64_t{7} * semitones - std::int64_t{12} * letters + 42, 84);
  return static_cast<std::int32_t>(letters + kLetters * octaves);
}

AccidentalCode Altered(AccidentalCode code, int semitones) {
  for (; semitones > 0; --semitones) code = RaiseAccidental(code);
  for (; semitones < 0; ++semitones) code = LowerAccidental(code);
  return code;
}

// Moves the note with the key: same degree of the new key, written accidentals adjusted by
// how the two signatures differ at the old and new letter.
NotePitch TransposeWithKey(const NotePitch& pitch, std::int32_t key, const DeltaKeySig& delta) {
  const std::int32_t newKey = bl::KeySigUtils::TransposeKeySig({key, 0}, delta).keySigType;
  const std::int32_t shift = LetterShift(key, newKey, delta.semitones);
  AccidentalCode accidental = pitch.accidental;
  if (accidental != accidental::kFromKey) {
    const std::int32_t letter = Letter(pitch.step);
    const int change =
        AccidentalAlteration(Transposer::SignatureAccidental(newKey, Letter(letter + shift))) -
        AccidentalAlteration(Transposer::SignatureAccidental(key, letter));
    accidental = Altered(accidental, change);
  }
  return {pitch.step + shift, accidental};
}

bool IsTransposable(const MusicObjectImpl& object) {
  const auto track = object.GetTrack();
  if (track && !track->IsEditable()) return false;
  return object.GetStave() != nullptr && object.GetPitch() != NotePitch::kNoPitch;
}

// What a transposition moved: each note, with the key it is to sound when it moved by
// semitones, and the bars of the staves they stand in.
struct Moved {
  std::vector<std::pair<ObjectId, std::optional<std::int32_t>>> notes;
  std::set<SoundingKeys::StaveBar> bars;
};

// What the notes sounded when the transposition opened: the keys the song keeps for the
// operation, and apart those of the notes that continue a tie chain (the chain's).
struct Heard {
  const SoundingKeys::Keys& keys;
  SoundingKeys::Keys chains;

  [[nodiscard]] std::optional<std::int32_t> Of(ObjectId id) const {
    if (const auto key = keys.find(id); key != keys.end()) return key->second;
    if (const auto key = chains.find(id); key != chains.end()) return key->second;
    return std::nullopt;
  }
};

SoundingKeys Sounding(const ISong& song) {
  return SoundingKeys(song, song.GetCrotchetDuration(),
                      bl::TimeSigUtils::DefaultMeter(song.GetContext()));
}

// The keys the notes keep in the bars where notes moved: a note moved by semitones its new key,
// one moved by scale steps what its new pitch reads, every other note its old key.
SoundingKeys::Keys KeysToKeep(const SoundingKeys& sounding, const Heard& heard,
                              const Moved& moved) {
  SoundingKeys::Keys keep = sounding.Within(heard.keys, moved.bars);
  if (!heard.chains.empty()) {
    SoundingKeys::Keys chains = sounding.Within(heard.chains, moved.bars);
    keep.merge(chains);
  }
  for (const auto& [id, key] : moved.notes) {
    if (key) {
      keep.insert_or_assign(id, *key);
    } else {
      keep.erase(id);
    }
  }
  return keep;
}

// The key index in force at a tick on the object's stave.
Transposer::KeyAt KeyOnStaveOf(const ISong& song, const MusicObjectImpl& object) {
  return [&song, stave = object.GetStave()](Tick at) {
    const auto keySig = bl::KeySigUtils::KeySigForTick(song.GetKeySigList(), at, stave.get());
    return keySig ? keySig->GetKeySigDetails().keySigType : kCMajor;
  };
}

// Where a selected object moves to: a note moved by semitones alone moves from the key it
// sounds (`heard`, which an accidental earlier in its bar may give it) and is spelt in its
// key; anything else by the transposition rule.
NotePitch MovedPitch(const ISong& song, const MusicObjectImpl& object,
                     std::optional<std::int32_t> heard, const DeltaKeySig& delta,
                     bool transposeKeys, int transposeType) {
  const Transposer::KeyAt keyAt = KeyOnStaveOf(song, object);
  if (heard && transposeType == Transposer::kChromatic && !transposeKeys) {
    const std::int32_t offset = object.GetTrack()->GetPitchOffset();
    return PitchUtils::SpellPitchInKey(keyAt(object.GetTick()), *heard - offset + delta.semitones);
  }
  return Transposer::TransposePitch({object.GetPitch(), object.GetAccidental()}, object.GetTick(),
                                    delta, transposeKeys, transposeType, keyAt);
}

}  // namespace

std::int32_t Transposer::TonicLetter(std::int32_t keyIndex) {
  const std::int32_t valid = bl::KeySigUtils::ValidKeyIndex(keyIndex);
  return kTonicCycle[static_cast<std::size_t>((valid - 1) % kLetters)];
}

std::int32_t Transposer::SignatureAccidental(std::int32_t keyIndex, std::int32_t letter) {
  const std::int32_t count = bl::KeySigUtils::ValidKeyIndex(keyIndex) - kCMajor;
  const auto& order = count > 0 ? kSharpOrder : kFlatOrder;
  const auto altered = order.begin() + std::abs(count);
  if (std::find(order.begin(), altered, Letter(letter)) == altered) return accidental::kFromKey;
  return count > 0 ? accidental::kSharp : accidental::kFlat;
}

NotePitch Transposer::TransposePitch(const NotePitch& pitch, Tick tick, const DeltaKeySig& delta,
                                     bool transposeKeys, int transposeType, const KeyAt& keyAt) {
  if (transposeType != kChromatic) return {pitch.step + delta.semitones, pitch.accidental};
  const std::int32_t key = keyAt(tick);
  if (transposeKeys) return TransposeWithKey(pitch, key, delta);
  return PitchUtils::ShiftNotePitch(key, pitch, delta.semitones);
}

void Transposer::Transpose(ISong& song, const DeltaKeySig& delta, bool transposeKeys,
                           int transposeType) {
  if (delta.semitones == 0) return;
  song.StartNewOperation(ResourceStrings::GetString(kTransposeName), kUndoableOperation);
  const SelectedObjects objects = SelectionEdits::Snapshot(song);
  song.ExpectRecords(objects.size(), UndoKind::Changed);
  const SoundingKeys before = Sounding(song);
  // Measured once before anything changes: what keeps the notes' sounds reads the same keys.
  SoundingKeys::Keys chains;
  const Heard heard{song.HearAll(before.Measure(chains)), std::move(chains)};
  Moved moved;
  moved.notes.reserve(objects.size());
  for (const auto& selected : objects) {
    const auto object = std::dynamic_pointer_cast<MusicObjectImpl>(selected);
    if (!object || !IsTransposable(*object)) continue;
    RunningOperation::StopPoint();
    object->BuildUndoObject();
    const auto key = heard.Of(object->GetId());
    object->SetPitchAndAccidental(
        MovedPitch(song, *object, key, delta, transposeKeys, transposeType));
    // A sign it hid as one the bar showed already may be needed now.
    const auto note = std::dynamic_pointer_cast<Note>(object);
    if (note && note->GetAccidental() != accidental::kFromKey) note->SetShowAccidental(true);
    moved.notes.emplace_back(object->GetId(), key && transposeType == kChromatic
                                                  ? std::optional(*key + delta.semitones)
                                                  : std::nullopt);
    moved.bars.insert({object->GetStave().get(), before.BarOf(object->GetTick())});
  }
  if (transposeKeys) {
    for (const auto& selected : objects) {
      if (const auto keySig = std::dynamic_pointer_cast<KeySig>(selected)) {
        keySig->BuildUndoObject();
        keySig->TransposeKey(delta, transposeKeys, transposeType);
      }
    }
  }
  const SoundingKeys after = Sounding(song);
  if (const int changed = after.Keep(KeysToKeep(after, heard, moved)); changed > 0) {
    QV_LOG_DEBUG("{} notes given the accidental of their key", changed);
  }
  SelectionEdits::AutoBeam(song);
}

std::size_t Transposer::NotesPutOutside(const ISong& song, const DeltaKeySig& delta,
                                        bool transposeKeys, int transposeType,
                                        const ScorePitchLimits& limits) {
  if (delta.semitones == 0) return 0;
  std::size_t outside = 0;
  const SoundingKeys::Keys heard = Sounding(song).MeasureWithTiedNotes();
  for (const auto& selected : SelectionEdits::Snapshot(song)) {
    const auto object = std::dynamic_pointer_cast<MusicObjectImpl>(selected);
    if (!object || !object->IsNote() || !IsTransposable(*object)) continue;
    const auto key = heard.find(object->GetId());
    const NotePitch moved =
        MovedPitch(song, *object, key != heard.end() ? std::optional(key->second) : std::nullopt,
                   delta, transposeKeys, transposeType);
    if (!limits.Contains(moved.step)) ++outside;
  }
  return outside;
}

}  // namespace qv
