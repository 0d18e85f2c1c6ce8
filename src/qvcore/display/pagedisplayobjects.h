#pragma once
// A page walk's display objects, track by track: what the page build takes of the note and
// extras lists up to the page's end.

#include <functional>
#include <memory>
#include <vector>

#include "qvcore/model/objectlistutils.h"

namespace qv {

class Layout;

namespace bl::ObjectListUtils {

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

}  // namespace bl::ObjectListUtils
}  // namespace qv
