#pragma once
// The small score the file tests share: two staves (treble with three flats, bass in C), two
// tracks, 3/4 at tempo 120 with an end of song at tick 1920, a custom space and a pad; on the
// first track four notes joined by a tie, a slur, a hidden tuplet and a beam, the first with
// two aftertouch points; on the second track a flat bass note and an ornament.

#include <memory>

#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/slur.h"
#include "qvcore/notes/tie.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/symbols/ornament.h"

namespace qv::test {

struct ScoreSong {
  std::shared_ptr<Song> song;
  std::shared_ptr<Stave> right;
  std::shared_ptr<Stave> left;
  std::shared_ptr<Track> melody;
  std::shared_ptr<Track> bass;
  std::shared_ptr<Note> notes[5];
  std::shared_ptr<Tie> tie;
  std::shared_ptr<Slur> slur;
  std::shared_ptr<Triplet> tuplet;
  std::shared_ptr<Beam> beam;
  std::shared_ptr<Ornament> ornament;
};

// Fills the context's texts, page and fonts as the byte fixture expects them.
ScoreSong BuildScoreSong(IQVContext* context, const std::shared_ptr<Song>& song);

}  // namespace qv::test
