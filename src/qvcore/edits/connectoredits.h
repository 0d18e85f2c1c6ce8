#pragma once
// Tying, slurring and beaming the selected notes, each as one named undo operation that ends
// with the selection emptied. A flip mode of 1 turns the new link to the other side.

#include "qvcore/model/itieable.h"

namespace qv {

class ISong;
class MusicObjectImpl;

class ConnectorEdits {
 public:
  // Ties the attachable selected objects in tick order, each to the next one that accepts;
  // a refused tie leaves the previous object waiting for the following one.
  static void TieSelectedNotes(ISong& song, int flipMode, const LinkWarningFn& warn);
  // Slurs the earliest to the latest selected object; nothing without timed objects.
  static void SlurSelectedNotes(ISong& song, int flipMode, const LinkWarningFn& warn);
  // Beams every beamable selected object onto the first one; nothing with fewer than two.
  static void BeamSelectedNotes(ISong& song, int flipMode, const LinkWarningFn& warn);
  // The notes of the member's stave and track from its beam's first note to its last (chord
  // notes at the ends too) join that beam, so no note under a beam keeps a stem and tail of its
  // own. A note that cannot join (a crotchet, one of another beam) is passed over silently.
  static void TakeInNotesUnder(const ISong& song, MusicObjectImpl& member);
};

}  // namespace qv
