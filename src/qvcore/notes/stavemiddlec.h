#pragma once
// Where middle C stands on a stave for a clef, from the pitch tables of the notes: the offset
// of its display step from the clef's.

#include "qvcore/foundation/types.h"

namespace qv {

class Stave;

// The offset for the clef kind at the tick; a stave with no song, or no tick, takes the
// treble clef's. A stave without a clef in force at the tick is logged.
[[nodiscard]] int MidCOffsetOn(const Stave& stave, int clefKind, Tick tick);
// The offset of the treble clef, a stave's default.
[[nodiscard]] int DefaultMidCOffset();

}  // namespace qv
