/*
 * Translates between key indexes, names, accidental counts and pitch classes, and finds the clefs
 * and key signatures that apply at a tick and the space they take. The conversions read two
 * constant tables: one row per key index, and one per semitone that links back to key indexes. The
 * lookups take signs sorted by tick from the ClefKeyIndex of the list. The key signature sizes
 * share one measuring function and differ in the finder they pass, which picks the tick to
 * measure.
 */
#include "qvcore/notes/keysigutils.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <vector>

#include "common/log.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/clefkeyindex.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"

namespace qv::bl {
namespace {

// A key index stands for a major key and its relative minor, so a row has a name for both together
// and one for each. The tonic is that of the major key: semitones above C, and a letter counted
// from C = 0.
struct KeyRow {
  std::string_view combinedName;
  std::string_view majorName;
  std::string_view minorName;
  std::int32_t tonicPitchClass;
  std::int32_t tonicLetter;
};

// Row i is key index i + 1.
constexpr std::array<KeyRow, 15> kKeys{{
    {"C flat Major/A flat Minor", "CFlat Major", "AFlat Minor", 11, 0},
    {"G flat Major/E flat Minor", "GFlat Major", "EFlat Minor", 6, 4},
    {"D flat Major/B flat Minor", "DFlat Major", "BFlat Minor", 1, 1},
    {"A flat Major/F Minor", "AFlat Major", "F Minor", 8, 5},
    {"E flat Major/C Minor", "EFlat Major", "C Minor", 3, 2},
    {"B flat Major/G Minor", "BFlat Major", "G Minor", 10, 6},
    {"F Major/D Minor", "F Major", "D Minor", 5, 3},
    {"C Major/A Minor", "C Major", "A Minor", 0, 0},
    {"G Major/E Minor", "G Major", "E Minor", 7, 4},
    {"D Major/B Minor", "D Major", "B Minor", 2, 1},
    {"A Major/F# Minor", "A Major", "FSharp Minor", 9, 5},
    {"E Major/C# Minor", "E Major", "CSharp Minor", 4, 2},
    {"B Major/G# Minor", "B Major", "GSharp Minor", 11, 6},
    {"F# Major/D# Minor", "FSharp Major", "DSharp Minor", 6, 3},
    {"C# Major/A# Minor", "CSharp Major", "ASharp Minor", 1, 0},
}};

constexpr std::string_view kInvalidName = "Invalid";

// Semitones 0..11 above C: tonic letters and keys on the sharp and on the flat side.
constexpr std::array<KeySigUtils::KeyEntry, 12> kKeyEntries{{
    {0, 0, 8, 0, 8},
    {1, 0, 15, 1, 3},
    {2, 1, 10, 1, 0},
    {3, 1, 0, 2, 5},
    {4, 2, 12, 2, 0},
    {5, 3, 0, 3, 7},
    {6, 3, 14, 4, 2},
    {7, 4, 9, 4, 0},
    {8, 4, 0, 5, 4},
    {9, 5, 11, 5, 0},
    {10, 5, 0, 6, 6},
    {11, 6, 13, 7, 1},
}};

// An invalid index is logged and read as C major, so the row taken is always one of the table.
const KeyRow& RowOf(std::int32_t keyIndex) {
  return kKeys[static_cast<std::size_t>(KeySigUtils::ValidKeyIndex(keyIndex) - 1)];
}

// A key of 0 means the pitch class has no key on that side, and the other side's is taken: three
// semitones above C with sharps preferred still gives 5, E flat major. Each table row has at least
// one of the two.
std::int32_t KeyOnSide(const KeySigUtils::KeyEntry& entry, bool sharps) {
  const std::int32_t preferred = sharps ? entry.sharpKey : entry.flatKey;
  return preferred != 0 ? preferred : (sharps ? entry.flatKey : entry.sharpKey);
}

// The sum is made in 64 bits so that a large shift cannot overflow. Its remainder may be negative,
// which KeyEntryForPitchClass brings back into 0..11. D major, 10, moved by -3 gives -1, then 11:
// key 13 on the sharp side, 1 on the flat side.
std::int32_t MovedKey(std::int32_t keyIndex, std::int32_t semitones, bool sharps) {
  const auto pitchClass = static_cast<std::int32_t>(
      (static_cast<std::int64_t>(semitones) + KeySigUtils::TonicPitchClass(keyIndex)) % 12);
  return KeyOnSide(KeySigUtils::KeyEntryForPitchClass(pitchClass), sharps);
}

template <typename T>
std::vector<std::shared_ptr<T>> Collect(const OrderedObjectList& list,
                                        const KeySigUtils::ObjectFilter& accept) {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& [key, object] : list) {
    auto* typed = dynamic_cast<T*>(object.get());
    if (typed && accept(typed)) found.push_back(std::shared_ptr<T>(object, typed));
  }
  return found;
}

// The shared object of one the index holds.
template <typename T>
std::shared_ptr<T> SharedSign(T* object) {
  return object == nullptr ? nullptr : std::static_pointer_cast<T>(object->shared_from_this());
}

// The last accepted object whose tick is at or before the tick; among equal ticks the last one.
template <typename T, typename Accept>
T* LastAtOrBefore(const std::vector<T*>& objects, Tick tick, const Accept& accept) {
  // Needs the signs sorted by tick. With signs at 0, 480, 480 and 960, tick 480 puts after on 960,
  // and the step back lands on the second 480. Rejected signs are passed over towards the front.
  auto after = std::upper_bound(objects.begin(), objects.end(), tick,
                                [](Tick t, const T* object) { return t < object->GetTick(); });
  while (after != objects.begin()) {
    --after;
    if (accept(*after)) return *after;
  }
  return nullptr;
}

// The first accepted object whose tick is at or after the tick.
template <typename T, typename Accept>
T* FirstAtOrAfter(const std::vector<T*>& objects, Tick tick, const Accept& accept) {
  auto found = std::lower_bound(objects.begin(), objects.end(), tick,
                                [](const T* object, Tick t) { return object->GetTick() < t; });
  for (; found != objects.end(); ++found) {
    if (accept(*found)) return *found;
  }
  return nullptr;
}

constexpr auto kAnySign = [](const MusicObjectImpl*) { return true; };

// The number of sharps or flats a key signature draws.
std::int32_t AccidentalsDrawn(const KeySig& keySig) {
  // Validated first, since KeyIndexToSharps answers an invalid index with the largest integer. Key
  // 5 gives -3, so 3 flats.
  const std::int32_t key = KeySigUtils::ValidKeyIndex(keySig.GetKeySigDetails().keySigType);
  return std::abs(KeySigUtils::KeyIndexToSharps(key));
}

}  // namespace

bool KeySigUtils::IsValidKeyIndex(std::int32_t keyIndex) {
  return keyIndex >= kFirstKeyIndex && keyIndex <= kLastKeyIndex;
}

std::int32_t KeySigUtils::ValidKeyIndex(std::int32_t keyIndex) {
  if (IsValidKeyIndex(keyIndex)) return keyIndex;
  QV_LOG_ERROR("invalid key index {}, using C major", keyIndex);
  return kCMajor;
}

// Negative counts are flats. The largest integer marks an invalid index, as no real count can
// equal it.
std::int32_t KeySigUtils::KeyIndexToSharps(std::int32_t keyIndex) {
  if (!IsValidKeyIndex(keyIndex)) return std::numeric_limits<std::int32_t>::max();
  return keyIndex - kCMajor;
}

// Counts beyond seven are folded into 1..15: 8 gives 15 % 15 + 1 = 1. The 64-bit sum cannot
// overflow, and the unsigned remainder cannot be negative.
std::int32_t KeySigUtils::SharpsToKeyIndex(std::int32_t sharps) {
  if (sharps >= -7 && sharps <= 7) return sharps + kCMajor;
  const auto sum = static_cast<std::uint64_t>(static_cast<std::int64_t>(sharps) + 7);
  return static_cast<std::int32_t>(sum % 15) + 1;
}

// C major, with no accidentals, counts as a sharp key.
bool KeySigUtils::UsesSharps(std::int32_t keyIndex) { return KeyIndexToSharps(keyIndex) >= 0; }

bool KeySigUtils::IsMinor(std::int32_t mode) { return mode == 1; }

// C major first, then one to seven sharps, then one to seven flats.
std::array<std::int32_t, 15> KeySigUtils::GetKeyIndexOrder() {
  return {8, 9, 10, 11, 12, 13, 14, 15, 7, 6, 5, 4, 3, 2, 1};
}

std::string KeySigUtils::KeySigNameFromIndex(std::int32_t keyIndex) {
  if (!IsValidKeyIndex(keyIndex)) return std::string(kInvalidName);
  return std::string(RowOf(keyIndex).combinedName);
}

std::string KeySigUtils::MajorKeyName(std::int32_t keyIndex) {
  if (!IsValidKeyIndex(keyIndex)) return std::string(kInvalidName);
  return std::string(RowOf(keyIndex).majorName);
}

std::string KeySigUtils::MinorKeyName(std::int32_t keyIndex) {
  if (!IsValidKeyIndex(keyIndex)) return std::string(kInvalidName);
  return std::string(RowOf(keyIndex).minorName);
}

// Matches the exact spelling in any of the three name columns. An unknown name becomes C major,
// while "Invalid" gives back the invalid index.
std::int32_t KeySigUtils::KeySigIndexFromName(std::string_view name) {
  for (auto column : {&KeyRow::combinedName, &KeyRow::majorName, &KeyRow::minorName}) {
    for (std::size_t row = 0; row < kKeys.size(); ++row) {
      if (kKeys[row].*column == name) return static_cast<std::int32_t>(row) + 1;
    }
  }
  return name == kInvalidName ? kInvalidKeyIndex : kCMajor;
}

std::int32_t KeySigUtils::TonicPitchClass(std::int32_t keyIndex) {
  return RowOf(keyIndex).tonicPitchClass;
}

std::int32_t KeySigUtils::TonicStep(std::int32_t keyIndex) { return RowOf(keyIndex).tonicLetter; }

// The tonic is step 0. In D major the letter C gives (0 - 1 + 7) % 7 = 6; the added 7 keeps
// letters below the tonic from going negative.
std::int32_t KeySigUtils::RelativeStep(std::int32_t keyIndex, std::int32_t letter) {
  return (letter - TonicStep(keyIndex) + 7) % 7;
}

// Semitones outside 0..11 carry their octave into the letters, seven to an octave: -1 gives pitch
// class 11 in octave -1, so sharp letter 6 becomes -1 and flat letter 7 becomes 0. The keys do not
// depend on the octave.
KeySigUtils::KeyEntry KeySigUtils::KeyEntryForPitchClass(std::int32_t semitone) {
  const std::int32_t pitchClass = ((semitone % 12) + 12) % 12;
  const std::int32_t octaves = (semitone - pitchClass) / 12;
  KeyEntry entry = kKeyEntries[static_cast<std::size_t>(pitchClass)];
  entry.semitone = semitone;
  entry.sharpLetter += 7 * octaves;
  entry.flatLetter += 7 * octaves;
  return entry;
}

// The mode passes through unchanged, since a major key and its relative minor move together under
// one index.
KeySigDetails KeySigUtils::TransposeKeySig(const KeySigDetails& details, const DeltaKeySig& delta) {
  return {MovedKey(details.keySigType, delta.semitones, delta.preferSharps), details.keySigMode};
}

void KeySigUtils::TransposeKeyIndex(std::int32_t& keyIndex, const DeltaKeySig& delta) {
  keyIndex = MovedKey(keyIndex, delta.semitones, delta.preferSharps);
}

// Stays on the side of the current key where it can: A flat major, 4, down two semitones gives G
// flat, 2, while A major, 11, down three gives F sharp, 14.
void KeySigUtils::ShiftKeyIndex(std::int32_t& keyIndex, std::int32_t semitones) {
  keyIndex = MovedKey(keyIndex, semitones, UsesSharps(ValidKeyIndex(keyIndex)));
}

std::vector<std::shared_ptr<Clef>> KeySigUtils::CollectClefs(const OrderedObjectList& list,
                                                             const ObjectFilter& accept) {
  return Collect<Clef>(list, accept);
}

std::vector<std::shared_ptr<KeySig>> KeySigUtils::CollectKeySigs(const OrderedObjectList& list,
                                                                 const ObjectFilter& accept) {
  return Collect<KeySig>(list, accept);
}

// The last clef on the stave at or before the tick, with -1 read as 0. The first clef must stand
// at tick 0, so that a later tick has one to find; without it the call fails.
Expected<std::shared_ptr<Clef>> KeySigUtils::ClefForTick(const OrderedObjectList& list, Tick tick,
                                                         gsl::not_null<const Stave*> stave) {
  CountWork(Work::ClefsLookedUp);
  if (tick == -1) tick = 0;
  const auto index = ClefKeyIndex::Of(list);
  const auto& clefs = index->ClefsOn(stave);
  if (clefs.empty()) {
    return std::unexpected(Error::Make(
        fmt::format("Expected to find clef for tick {} in KeySigUtils::ClefForTick, but clefs "
                    "is empty",
                    tick),
        0));
  }
  if (clefs.front()->GetTick() != 0) {
    return std::unexpected(Error::Make(
        fmt::format("Expected to find clef for tick {} in KeySigUtils::ClefForTick, but first "
                    "clefs is not at tick 0",
                    tick),
        0));
  }
  return SharedSign(LastAtOrBefore(clefs, tick, kAnySign));
}

// Unlike ClefForTick, finding no sign is no failure but gives an empty pointer.
std::shared_ptr<KeySig> KeySigUtils::KeySigForTick(const OrderedObjectList& list, Tick tick,
                                                   gsl::not_null<const Stave*> stave) {
  const auto index = ClefKeyIndex::Of(list);
  return SharedSign(LastAtOrBefore(index->KeySigsOn(stave), tick, kAnySign));
}

// Measures the signatures at the tick of the one the finder picks, and returns that tick with the
// widest space, counted in accidentals. Fails when the finder has none or accept takes none at its
// tick.
Expected<TickAndSpace> KeySigUtils::GetSizeOfKeySig(const OrderedObjectList& list, Tick tick,
                                                    bool cancel, const ObjectFilter& accept,
                                                    const KeySigFinder& finder) {
  const auto found = finder(tick);
  if (!found || !*found) {
    return std::unexpected(Error::Make(fmt::format(
        "Expected to find keySig for tick {} in KeySigUtils::GetSizeOfKeySig, but found none",
        tick)));
  }
  const Tick at = (*found)->GetTick();
  const auto index = ClefKeyIndex::Of(list);
  const auto& keySigs = index->KeySigs();
  const auto first =
      std::lower_bound(keySigs.begin(), keySigs.end(), at,
                       [](const KeySig* keySig, Tick t) { return keySig->GetTick() < t; });
  const auto last = std::upper_bound(
      first, keySigs.end(), at, [](Tick t, const KeySig* keySig) { return t < keySig->GetTick(); });
  std::vector<KeySig*> sameTick;
  std::copy_if(first, last, std::back_inserter(sameTick),
               [&](const KeySig* keySig) { return keySig->GetTick() == at && accept(keySig); });
  if (sameTick.empty()) {
    return std::unexpected(
        Error::Make(fmt::format("expected keysig to get size of at tick {}", at)));
  }
  std::int32_t widest = 0;
  for (const KeySig* keySig : sameTick) {
    std::int32_t space = AccidentalsDrawn(*keySig);
    const auto stave = keySig->GetStave();
    // With cancel, the accidentals of the signature before on the same stave are counted too: D
    // major after E flat major takes 2 + 3 = 5.
    if (cancel && stave) {
      if (const auto previous = KeySigForTick(list, at - 1, stave.get())) {
        space += AccidentalsDrawn(*previous);
      }
    }
    // C major draws nothing but still takes one space.
    widest = std::max({widest, space, 1});
  }
  return TickAndSpace{at, widest};
}

// Measures from the last accepted signature at or before the tick. The finder applies accept
// itself, so the one it picks also passes the filter when measured.
Expected<TickAndSpace> KeySigUtils::GetSizeOfKeySigForTick(const OrderedObjectList& list, Tick tick,
                                                           bool cancel,
                                                           const ObjectFilter& accept) {
  const KeySigFinder lastBefore = [&](Tick t) -> Expected<std::shared_ptr<KeySig>> {
    if (auto keySig = SharedSign(LastAtOrBefore(ClefKeyIndex::Of(list)->KeySigs(), t, accept))) {
      return keySig;
    }
    return std::unexpected(Error::Make(fmt::format("No keysig found for tick {}", t)));
  };
  return GetSizeOfKeySig(list, tick, cancel, accept, lastBefore);
}

// A signature standing on the tick itself counts as next. Having none is an ordinary outcome here,
// so an error becomes an empty result and its text is dropped.
std::optional<TickAndSpace> KeySigUtils::GetSizeOfNextKeySigForTick(const OrderedObjectList& list,
                                                                    Tick tick, bool cancel,
                                                                    const ObjectFilter& accept) {
  const KeySigFinder firstAfter = [&](Tick t) -> Expected<std::shared_ptr<KeySig>> {
    if (auto keySig = SharedSign(FirstAtOrAfter(ClefKeyIndex::Of(list)->KeySigs(), t, accept))) {
      return keySig;
    }
    return std::unexpected(Error::Make(""));
  };
  const auto size = GetSizeOfKeySig(list, tick, cancel, accept, firstAfter);
  if (!size) return std::nullopt;
  return *size;
}

// A clef takes one space whatever its kind, and one standing on the tick itself counts as next.
std::optional<TickAndSpace> KeySigUtils::GetSizeOfNextClefForTick(const OrderedObjectList& list,
                                                                  Tick tick,
                                                                  const ObjectFilter& accept) {
  const auto* clef = FirstAtOrAfter(ClefKeyIndex::Of(list)->Clefs(), tick, accept);
  if (!clef) return std::nullopt;
  return TickAndSpace{clef->GetTick(), 1};
}

}  // namespace qv::bl
