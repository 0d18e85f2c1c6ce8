#pragma once
// Translating the patches of tracks and notes through the record-patch map (recorded program
// number to the patch to use). Every change is recorded for undo and announced.

#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

class ISong;

class PatchTranslator {
 public:
  // One operation "Translate Patches" over every track and every note of the note list. A
  // patch the map has no entry for (such as the note's "use the track's patch") stays.
  static void TranslatePatches(ISong& song);
  // The notes of the list, each given the patch its current one maps to.
  static void TranslateNotePatches(const RecordPatchMap& map, const OrderedObjectList& list);
};

}  // namespace qv
