#pragma once
// What a music object asks of the keys and clefs of its song: the MIDI pitch a written pitch
// sounds under the key in force, and the note pitch of a place on a stave under the clef in
// force. The clefs and key signatures answer; the context hands them to the objects.

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/notepitch.h"

namespace qv {

class ISong;
class Stave;

class IPitchMeasure {
 public:
  virtual ~IPitchMeasure() = default;

  // The pitch sounded under the stave's key signature at the tick; C major without a stave
  // or a key signature.
  [[nodiscard]] virtual int MidiPitchAt(const ISong& song, const Stave* stave, Tick tick,
                                        NotePitch pitch) const = 0;
  // The note pitch of the display position under the stave's clef at the tick, placed by the
  // positioning type; an error when no clef holds there.
  [[nodiscard]] virtual Expected<int> NotePitchAt(const ISong& song, const Stave& stave, Tick tick,
                                                  int positioningType,
                                                  int displayPosition) const = 0;
};

}  // namespace qv
