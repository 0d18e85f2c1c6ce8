/*
 * Narrows the base walk to one track by replacing its filter alone.
 */
#include "qvcore/playback/tracklistgeteventsontrack.h"

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/track.h"

namespace qv {

TrackListGetEventsOnTrack::TrackListGetEventsOnTrack(const OrderedObjectList* notes,
                                                     std::shared_ptr<Track> track)
    : TrackListEventGrabber(notes), track_(std::move(track)) {}

bool TrackListGetEventsOnTrack::Accepts(const MusicObjectImpl& object) const {
  // Without the null test, an empty track_ would match objects that have no track.
  return track_ && object.IsPlayable() && object.GetTrack() == track_;
}

}  // namespace qv
