#pragma once
// The grabber of one track: its playable objects, whether the track is visible or not.

#include <memory>

#include "qvcore/playback/tracklisteventgrabber.h"

namespace qv {

class Track;

class TrackListGetEventsOnTrack final : public TrackListEventGrabber {
 public:
  // An empty track matches no object.
  TrackListGetEventsOnTrack(const OrderedObjectList* notes, std::shared_ptr<Track> track);

 protected:
  [[nodiscard]] bool Accepts(const MusicObjectImpl& object) const override;

 private:
  std::shared_ptr<Track> track_;
};

}  // namespace qv
