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
#include "qvcore/model/itieable.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/records/idisplaylist.h"

namespace qv::graphics {
enum class OutputDeviceType : std::int32_t;
}  // namespace qv::graphics

namespace qv {

class ILyric;
class Layout;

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
// Sounding pitches of the notes on this very track (empty: notes without a track): the key
// each sounds (SoundingKeys) with the track's pitch offset.
[[nodiscard]] std::vector<int> CollectSoundingPitches(const ISong& song,
                                                      const std::shared_ptr<Track>& track);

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
// The display objects of a track from the start of the list up to the page's last tick: an
// object without a stave always, one with a stave when the stave is shown on the device and
// the current ruler holds it. An empty track takes every track's objects. Nothing when the
// layout has no rulers.
[[nodiscard]] DisplayObjects CollectTrackDisplayObjects(const Layout& layout,
                                                        const PageRangeFn& pageRange,
                                                        const OrderedObjectList& list,
                                                        graphics::OutputDeviceType device,
                                                        const std::shared_ptr<Track>& track);
// A track's share of a page walk.
struct TrackDisplayObjects {
  const Track* track = nullptr;
  DisplayObjects objects;
};
// One walk of the list for the tracks `takes` accepts: for each of them that has objects up to
// the page's end, in the order of its first one, what CollectTrackDisplayObjects gives for it
// alone. Objects without a track are left out.
[[nodiscard]] std::vector<TrackDisplayObjects> CollectPageDisplayObjectsByTrack(
    const Layout& layout, const PageRangeFn& pageRange, const OrderedObjectList& list,
    graphics::OutputDeviceType device, const std::function<bool(const Track&)>& takes);

// Hands each beamable selected music object but the receiver itself to the receiver's AddBeam,
// in selection order.
void BeamEachSelected(const ISelectList& selection,
                      const std::shared_ptr<MusicObjectImpl>& receiver, const LinkWarningFn& warn);

}  // namespace bl::ObjectListUtils
}  // namespace qv
