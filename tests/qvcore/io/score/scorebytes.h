#pragma once
// The bytes of the shared small score (scoresong.h) as a .qvw file, put together by hand from
// the layout tables: header, texts, properties, division, fonts, stave blocks, globals,
// connectors and track blocks.

#include "qvwfixture.h"

namespace qv::test {

// `revision` 77 or 74: the revision byte and the tuplet's hidden word differ.
Bytes ScoreBytes(int revision);

// A small file of an old revision, laid out by hand: one stave with a bass clef and a key of
// three sharps, 3/4, a tempo of 100 and one track whose block ends with one note at tick 480
// and the end-of-list word.
Bytes OldFile(int revision);

// Offsets of landmarks in ScoreBytes, for truncation and corruption tests.
struct ScoreLandmarks {
  std::size_t revision = 20;
  std::size_t propertyLength = 21 + 6 * 256;
  std::size_t division = 21 + 6 * 256 + 2 + 296;
  std::size_t fontLength = division + 2;
  std::size_t firstStaveNumber = fontLength + 2 + 180 + 2 + 94;
};

}  // namespace qv::test
