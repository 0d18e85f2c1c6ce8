#pragma once
// Repairs run on a freshly loaded song before anyone sees it: beams take the stave and track of
// their first note, and beams joining fewer than two notes are taken out of the list (without
// undo or notifications).

#include <memory>

#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class IPersistable;
class ISong;

namespace TidyUp {

void SetBeamStaveAndTrackFromNotes(OrderedObjectList& list);
// Returns how many beams went. Their remaining notes drop the link to them.
int RemoveEmptyBeamsMutable(OrderedObjectList& list);
// Both passes on the song's extras list, in order, with the log line the readers leave.
void TidyLoadedSong(ISong& song);
// Every entry whose object has the id of `object`; returns how many went.
int RemoveFromListById(OrderedObjectList& list, const IPersistable& object);

}  // namespace TidyUp
}  // namespace qv
