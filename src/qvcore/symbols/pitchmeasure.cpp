/*
 * Converts pitches for a stave at a tick by looking up the key signature or clef that applies
 * there and handing it to PitchUtils.
 */
#include "qvcore/symbols/pitchmeasure.h"

#include "qvcore/model/isong.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"

namespace qv {

int PitchMeasure::MidiPitchAt(const ISong& song, const Stave* stave, Tick tick,
                              NotePitch pitch) const {
  // Stays at its default value without a stave or a key signature, so the conversion still has a
  // key to work with.
  KeySigDetails key;
  if (stave != nullptr) {
    if (auto keySig = bl::KeySigUtils::KeySigForTick(song.GetKeySigList(), tick, stave)) {
      key = keySig->GetKeySigDetails();
    }
  }
  return PitchUtils::MidiPitchForNotePitch(key, pitch);
}

Expected<int> PitchMeasure::NotePitchAt(const ISong& song, const Stave& stave, Tick tick,
                                        int positioningType, int displayPosition) const {
  const auto clef = bl::KeySigUtils::ClefForTick(song.GetKeySigList(), tick, &stave);
  // A missing clef has no such fallback: the lookup's error goes to the caller.
  if (!clef) return std::unexpected(clef.error());
  return PitchUtils::DisplayPitchToNotePitch((*clef)->GetClefType(), positioningType,
                                             displayPosition);
}

}  // namespace qv
