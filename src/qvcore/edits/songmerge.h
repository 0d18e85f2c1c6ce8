#pragma once
// Moving the objects of one song into another: paste and the File menu's merge put a song
// read from a file into the open song at a tick; the MIDI reader removes the objects of
// deleted tracks and staves by a predicate.

#include <functional>
#include <memory>

#include "qvcore/foundation/types.h"
#include "qvcore/model/isong.h"

namespace qv {

class Filter;
class INotifier;
class IUndoManager;

// Moves every object of `source` into `target` so that the source's earliest object lands at
// `tick`. Objects take new ids and the target's stave and track of the same name (letter case
// ignored), else its stave numbered 0 and its first track; with no such stave or track they
// are left without one. A time signature, tempo or other global, and a clef or key signature,
// replaces the target's object of the same kind at the same tick on the same target stave;
// the replaced object is detached with undo. Texts bound to a page move to `page`. The filter
// was applied when the source was read. Returns the target, or empty when it is empty; a
// null source changes nothing. Open the undo operation before calling.
std::shared_ptr<ISong> MergeSong(std::shared_ptr<ISong> target, ISong* source, Tick tick, int page,
                                 const Filter* filter, INotifier* notifier,
                                 IUndoManager* undoManager);

namespace bl::SongUtils {

// Takes every object the predicate accepts out of the song's lists, in list order, with no
// undo record, announcement or unlinking: for songs under construction. An element that is
// not a music object is offered as an empty pointer.
void RemoveObjectsIf(const std::shared_ptr<ISong>& song,
                     const std::function<bool(const std::shared_ptr<MusicObjectImpl>&)>& predicate);

}  // namespace bl::SongUtils
}  // namespace qv
