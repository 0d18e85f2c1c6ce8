/*
 * Converts between MIDI pitches, spelt notes and key indexes by calling PitchUtils and
 * KeySigUtils, adding the step arithmetic and the range limits around them.
 */
#include "qvcore/dlg/keypitchhelpers.h"

#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"

namespace qv::dlg {

int MidiPitchForKeyAndNote(int key, int octave, int letter, int accidental) {
  return PitchUtils::MidiPitchForNotePitch(key, NotePitch{letter + 7 * octave, accidental});
}

SpelledPitch SpellMidiPitchInKey(int key, int midiPitch) {
  const NotePitch spelt = PitchUtils::SpellPitchInKey(key, midiPitch);
  return {spelt.accidental, spelt.step % 7, spelt.step / 7};
}

int KeyInterval(int keyFrom, int keyTo) {
  int interval =
      bl::KeySigUtils::TonicPitchClass(keyTo) - bl::KeySigUtils::TonicPitchClass(keyFrom);
  // Takes the shorter way round the octave: from class 0 to class 11 the difference 11 becomes -1,
  // while 6 and -6 stay as they are.
  if (interval > 6) interval -= 12;
  if (interval < -6) interval += 12;
  return interval;
}

KeyChoice KeyForTonic(int semitones, int preference, int carried) {
  // The carried value comes back unchanged on both paths.
  if (semitones < -12 || semitones > 24) return {0, carried};
  const auto entry = bl::KeySigUtils::KeyEntryForPitchClass(semitones);
  return {preference == kAccidentalSharp ? entry.sharpKey : entry.flatKey, carried};
}

std::string DurationName(const NoteDurationNames& names, Tick duration) {
  return names.NameOfDuration(duration);
}

}  // namespace qv::dlg
