#pragma once
// Making a tuplet over selected notes and removing one again: the notes move onto (and back
// off) their tuplet positions and their played durations shrink (and recover). The tuplet
// tool and the score writer open the undo operation.

#include <memory>

#include "qvcore/model/itieable.h"

namespace qv {

class ISelectList;
class ISong;
class ITuplet;
class MusicObjectImpl;

class TupletEdits {
 public:
  // The prototype gives the number to show (a), the count in whose time the group plays (b;
  // when it was never set, the span the tuplet editor shows) and the visibility. With exactly
  // two objects selected the notes strictly between them on the earlier one's track and stave
  // join the selection.
  // False when the selection has no timed object.
  static bool MakeTuplet(ISong& song, const ITuplet& prototype, ISelectList& selection,
                         int flipMode, const LinkWarningFn& warn);
  // Puts the notes between the two (both included, on the first note's track and stave) back
  // on their plain ticks and durations. False when there are none.
  static bool RemoveTuplet(ISong& song, const MusicObjectImpl& first, const MusicObjectImpl& last);
};

}  // namespace qv
