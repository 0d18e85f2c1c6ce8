#pragma once
// Counts, searches and collections over the song's object lists and the selection: each one
// walk in list (or selection) order with a filter on every element. Elements that are not
// music objects are skipped. Nothing here changes a list.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/services/idisplaylist.h"

namespace qv::graphics {
enum class OutputDeviceType : std::int32_t;
}  // namespace qv::graphics

namespace qv {

class ILyric;

using MusicObjects = std::vector<std::shared_ptr<MusicObjectImpl>>;
// The first and last tick of the page being shown, both inclusive.
using PageRangeFn = std::function<std::pair<Tick, Tick>()>;

namespace bl::ObjectListUtils {

// An empty stave or track passes every element; otherwise the element's must be this very one.
[[nodiscard]] std::int64_t CountOnStave(const OrderedObjectList& list,
                                        const std::shared_ptr<Stave>& stave);
[[nodiscard]] std::int64_t CountOnTrack(const OrderedObjectList& list,
                                        const std::shared_ptr<Track>& track);
[[nodiscard]] std::int64_t CountOnStaveInVector(const TextList& objects,
                                                const std::shared_ptr<Stave>& stave);
[[nodiscard]] std::int64_t CountOnTrackInVector(const TextList& objects,
                                                const std::shared_ptr<Track>& track);
// Objects of the kind on the stave and track. Three kinds are special: AfterTouch (20) sums
// the aftertouch points of the matching notes, Rest (74) counts the ornaments that are rests
// and the second Ornament code (75) those that are not.
[[nodiscard]] std::int64_t CountOfType(const OrderedObjectList& list, int kind,
                                       const std::shared_ptr<Stave>& stave,
                                       const std::shared_ptr<Track>& track);

// from <= tick < to.
void CollectInTickRange(const OrderedObjectList& list, const std::shared_ptr<Stave>& stave,
                        Tick from, Tick to, SelectedObjects& out);
// tick >= from.
void CollectFromTick(const OrderedObjectList& list, const std::shared_ptr<Stave>& stave, Tick from,
                     SelectedObjects& out);
// Notes on exactly this track and stave (empty matches only objects that have none);
// from <= tick <= to.
void CollectNotesWithin(const OrderedObjectList& notelist, const std::shared_ptr<Track>& track,
                        const std::shared_ptr<Stave>& stave, Tick from, Tick to,
                        SelectedObjects& out);
// The same with from < tick < to.
void CollectNotesStrictlyWithin(const OrderedObjectList& notelist,
                                const std::shared_ptr<Track>& track,
                                const std::shared_ptr<Stave>& stave, Tick from, Tick to,
                                SelectedObjects& out);
// Objects of type Lyric; one that is not an ILyric gives an empty pointer.
[[nodiscard]] std::vector<std::shared_ptr<ILyric>> CollectLyrics(const OrderedObjectList& list);
[[nodiscard]] std::vector<std::shared_ptr<ILyric>> CollectSelectedLyrics(
    const ISelectList& selection);
// Attachable music objects of the selection, by ascending tick.
[[nodiscard]] MusicObjects CollectSelectedAttachable(const ISelectList& selection);
// The first element of the smallest tick; end when the list is empty.
[[nodiscard]] OrderedObjectList::const_iterator EarliestObject(const OrderedObjectList& list);
// The same, passing over clefs at a tick below 1.
[[nodiscard]] OrderedObjectList::const_iterator EarliestExceptInitialClefs(
    const OrderedObjectList& list);
// The largest end tick; 0 for an empty list.
[[nodiscard]] Tick LatestEndTick(const OrderedObjectList& list);
// The first of the shortest; an element that is no music object counts as the shortest.
[[nodiscard]] SelectedObjects::const_iterator ShortestSelected(const ISelectList& selection);

// The display objects of the music objects whose tick lies in the page range (both ends
// included); the range is asked once per call.
[[nodiscard]] DisplayObjects CollectDisplayObjectsInRange(const OrderedObjectList& list,
                                                          graphics::OutputDeviceType device,
                                                          const PageRangeFn& pageRange);

}  // namespace bl::ObjectListUtils
}  // namespace qv
