/*
 * Measures the keys of the whole song once, then walks the note list and picks out the track's
 * notes, so pitches come in list order with repeats kept, and the range is taken from that same
 * list.
 */
#include "qvcore/notes/soundingpitches.h"

#include <algorithm>

#include "qvcore/model/isong.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/symbols/keysig.h"

namespace qv::bl::ObjectListUtils {
namespace {

// A note without a stave, or one for which no key signature is found, is read in C major.
int KeyIndexAt(const OrderedObjectList& keySigs, Tick tick, const Stave* stave) {
  if (!stave) return KeySigUtils::kCMajor;
  const auto keySig = KeySigUtils::KeySigForTick(keySigs, tick, stave);
  return keySig ? keySig->GetKeySigDetails().keySigType : KeySigUtils::kCMajor;
}

}  // namespace

std::vector<int> CollectSoundingPitches(const ISong& song, const std::shared_ptr<Track>& track) {
  // What each note sounds, an accidental earlier in its bar counted.
  const SoundingKeys::Keys keys = SoundingKeys::Of(song).MeasureWithTiedNotes();
  std::vector<int> pitches;
  for (const auto& [key, element] : song.GetNoteList()) {
    const auto* note = dynamic_cast<const Note*>(element.get());
    if (!note || note->GetTrack() != track) continue;
    const auto heard = keys.find(note->GetId());
    if (heard != keys.end()) {
      // The measured key already holds the track's offset, so none is added here.
      pitches.push_back(heard->second);
      continue;
    }
    // A note the measure gave no key is worked out from its own step and accidental and the key
    // signature at its tick; accidentals earlier in the bar are not passed in.
    const auto stave = note->GetStave();
    const int keyIndex = KeyIndexAt(song.GetKeySigList(), note->GetTick(), stave.get());
    const int offset = track ? track->GetPitchOffset() : 0;
    pitches.push_back(offset + PitchUtils::MidiPitchForNotePitch(
                                   keyIndex, NotePitch{note->GetPitch(), note->GetAccidental()}));
  }
  return pitches;
}

std::optional<std::pair<int, int>> PitchRange(const ISong& song,
                                              const std::shared_ptr<Track>& track) {
  const auto pitches = CollectSoundingPitches(song, track);
  // The iterators below may be dereferenced only when there is at least one pitch.
  if (pitches.empty()) return std::nullopt;
  const auto [lowest, highest] = std::ranges::minmax_element(pitches);
  // Highest comes first: pitches 60, 67, 64 give {67, 60}.
  return std::pair{*highest, *lowest};
}

}  // namespace qv::bl::ObjectListUtils
