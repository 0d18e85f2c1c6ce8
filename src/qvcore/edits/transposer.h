#pragma once
// Transposing the selected objects: chromatically within the key (optionally moving the key
// signatures too, which respells the notes in the new key) or by scale steps.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "qvcore/foundation/types.h"
#include "qvcore/model/keysigdetails.h"
#include "qvcore/model/notepitch.h"

namespace qv {

class ISong;
struct ScorePitchLimits;

class Transposer {
 public:
  static constexpr int kChromatic = 0;

  // The key index (1..15) in force at a tick.
  using KeyAt = std::function<std::int32_t(Tick)>;

  // One operation "Transpose" over the selected music objects that stand on a stave and whose
  // track (if any) is editable; objects without a pitch stay. With transposeKeys the selected
  // key signatures move too. Nothing for an amount of 0. A note moved by semitones is moved from
  // the key it sounds (an accidental earlier in its bar included) and sounds the moved key;
  // in the bars where notes moved, every note that would read another key than it is to sound
  // is given an accidental of its own.
  static void Transpose(ISong& song, const DeltaKeySig& delta, bool transposeKeys,
                        int transposeType);
  // How many of the notes Transpose would move that it would put outside the limits; the
  // song stays as it is.
  [[nodiscard]] static std::size_t NotesPutOutside(const ISong& song, const DeltaKeySig& delta,
                                                   bool transposeKeys, int transposeType,
                                                   const ScorePitchLimits& limits);

  // The new pitch of one note pitch at a tick.
  [[nodiscard]] static NotePitch TransposePitch(const NotePitch& pitch, Tick tick,
                                                const DeltaKeySig& delta, bool transposeKeys,
                                                int transposeType, const KeyAt& keyAt);
  // The accidental (3 sharp, 2 flat, 1 none) the key signature gives a letter (0 = C .. 6 = B).
  [[nodiscard]] static std::int32_t SignatureAccidental(std::int32_t keyIndex, std::int32_t letter);
  // The letter (0 = C .. 6 = B) of the major key's tonic.
  [[nodiscard]] static std::int32_t TonicLetter(std::int32_t keyIndex);
};

}  // namespace qv
