#pragma once
// Tying, slurring and beaming the selected notes, each as one named undo operation that ends
// with the selection emptied. A flip mode of 1 turns the new link to the other side.

#include "qvcore/model/itieable.h"

namespace qv {

class ISong;

class ConnectorEdits {
 public:
  // Ties the attachable selected objects in tick order, each to the next one that accepts;
  // a refused tie leaves the previous object waiting for the following one.
  static void TieSelectedNotes(ISong& song, int flipMode, const LinkWarningFn& warn);
  // Slurs the earliest to the latest selected object; nothing without timed objects.
  static void SlurSelectedNotes(ISong& song, int flipMode, const LinkWarningFn& warn);
  // Beams every beamable selected object onto the first one; nothing with fewer than two.
  static void BeamSelectedNotes(ISong& song, int flipMode, const LinkWarningFn& warn);
};

}  // namespace qv
