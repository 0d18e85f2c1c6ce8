#pragma once
// What the program knows about keys: the fifteen key indexes with their accidental counts,
// names, tonics and order, transposition of keys, and the searches of a song's clef and
// key-signature list for the clef and key signature in force on a stave.

#include <array>
#include <cstdint>
#include <functional>
#include <gsl/pointers>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/model/keysigdetails.h"

namespace qv {
class Clef;
class KeySig;
class MusicObjectImpl;
class OrderedObjectList;
class Stave;
}  // namespace qv

namespace qv::bl {

class KeySigUtils {
 public:
  static constexpr std::int32_t kFirstKeyIndex = 1;
  static constexpr std::int32_t kLastKeyIndex = 15;
  static constexpr std::int32_t kCMajor = 8;
  static constexpr std::int32_t kInvalidKeyIndex = 0;

  // One semitone of the key entry table: the tonic letter and key on the sharp side and on
  // the flat side (key 0: that side has no key with this tonic). Letters count from the C of
  // the octave of semitone 0, so letter 7 is the C above.
  struct KeyEntry {
    std::int32_t semitone = 0;
    std::int32_t sharpLetter = 0;
    std::int32_t sharpKey = 0;
    std::int32_t flatLetter = 0;
    std::int32_t flatKey = 0;
    bool operator==(const KeyEntry&) const = default;
  };

  [[nodiscard]] static bool IsValidKeyIndex(std::int32_t keyIndex);
  // The key index itself when it is 1..15; any other value is logged and becomes C major (8).
  // Key indexes read from files or other outside sources pass through here.
  [[nodiscard]] static std::int32_t ValidKeyIndex(std::int32_t keyIndex);

  // Accidental count -7..+7; the largest int for an index outside 1..15.
  [[nodiscard]] static std::int32_t KeyIndexToSharps(std::int32_t keyIndex);
  // count + 8 for -7..+7; other counts wrap into 1..15.
  [[nodiscard]] static std::int32_t SharpsToKeyIndex(std::int32_t sharps);
  // True for C major and the sharp keys.
  [[nodiscard]] static bool UsesSharps(std::int32_t keyIndex);
  [[nodiscard]] static bool IsMinor(std::int32_t mode);
  // C major, the sharp keys by count, then the flat keys by count.
  [[nodiscard]] static std::array<std::int32_t, 15> GetKeyIndexOrder();

  // "C Major/A Minor" style names; "Invalid" outside 1..15.
  [[nodiscard]] static std::string KeySigNameFromIndex(std::int32_t keyIndex);
  [[nodiscard]] static std::string MajorKeyName(std::int32_t keyIndex);
  [[nodiscard]] static std::string MinorKeyName(std::int32_t keyIndex);
  // Exact match against the combined, then major, then minor names; "Invalid" gives 0 and any
  // other unknown text gives 8.
  [[nodiscard]] static std::int32_t KeySigIndexFromName(std::string_view name);

  // Pitch class and letter of the major key's tonic.
  [[nodiscard]] static std::int32_t TonicPitchClass(std::int32_t keyIndex);
  [[nodiscard]] static std::int32_t TonicStep(std::int32_t keyIndex);
  // Scale degree 0..6 of a letter in the key.
  [[nodiscard]] static std::int32_t RelativeStep(std::int32_t keyIndex, std::int32_t letter);
  // The entry of a semitone, -12..+24 in use; each 12 semitones move both letters by 7.
  [[nodiscard]] static KeyEntry KeyEntryForPitchClass(std::int32_t semitone);

  // The key moved by the delta's semitones, named with sharps or flats as the delta prefers
  // (the other side when the preferred one has no such key); the mode is kept.
  [[nodiscard]] static KeySigDetails TransposeKeySig(const KeySigDetails& details,
                                                     const DeltaKeySig& delta);
  static void TransposeKeyIndex(std::int32_t& keyIndex, const DeltaKeySig& delta);
  // The key moved by semitones, staying on the key's own side (sharps or flats) when it can.
  static void ShiftKeyIndex(std::int32_t& keyIndex, std::int32_t semitones);

  // Searches of the song's list of clefs and key signatures (ordered by tick). Nothing here
  // logs; failures are error values.
  using ObjectFilter = std::function<bool(const MusicObjectImpl*)>;
  using KeySigFinder = std::function<Expected<std::shared_ptr<KeySig>>(Tick)>;

  // The clefs (key signatures) the filter accepts, in list order.
  [[nodiscard]] static std::vector<std::shared_ptr<Clef>> CollectClefs(
      const OrderedObjectList& list, const ObjectFilter& accept);
  [[nodiscard]] static std::vector<std::shared_ptr<KeySig>> CollectKeySigs(
      const OrderedObjectList& list, const ObjectFilter& accept);

  // The clef in force on the stave at the tick (-1 reads as 0). Errors (code 0): the stave has
  // no clef, or its first clef is not at tick 0.
  [[nodiscard]] static Expected<std::shared_ptr<Clef>> ClefForTick(
      const OrderedObjectList& list, Tick tick, gsl::not_null<const Stave*> stave);
  // The key signature in force on the stave at the tick; empty when none.
  [[nodiscard]] static std::shared_ptr<KeySig> KeySigForTick(const OrderedObjectList& list,
                                                             Tick tick,
                                                             gsl::not_null<const Stave*> stave);

  // The space of the key signatures at the tick of the one the finder gives: the largest
  // over all staves of its accidentals (plus the cancelled ones with `cancel`), at least 1.
  [[nodiscard]] static Expected<TickAndSpace> GetSizeOfKeySig(const OrderedObjectList& list,
                                                              Tick tick, bool cancel,
                                                              const ObjectFilter& accept,
                                                              const KeySigFinder& finder);
  // ... for the last accepted key signature at or before the tick.
  [[nodiscard]] static Expected<TickAndSpace> GetSizeOfKeySigForTick(const OrderedObjectList& list,
                                                                     Tick tick, bool cancel,
                                                                     const ObjectFilter& accept);
  // ... for the first accepted key signature at or after the tick.
  [[nodiscard]] static std::optional<TickAndSpace> GetSizeOfNextKeySigForTick(
      const OrderedObjectList& list, Tick tick, bool cancel, const ObjectFilter& accept);
  // The first accepted clef at or after the tick, with space 1.
  [[nodiscard]] static std::optional<TickAndSpace> GetSizeOfNextClefForTick(
      const OrderedObjectList& list, Tick tick, const ObjectFilter& accept);
};

}  // namespace qv::bl
