#pragma once
// The grabber of one stave: the playable objects of visible tracks that stand on that stave.

#include <memory>

#include "qvcore/playback/tracklisteventgrabber.h"

namespace qv {

class Stave;

class TrackListGetEventsOnStave final : public TrackListEventGrabber {
 public:
  // An empty stave matches no object.
  TrackListGetEventsOnStave(const OrderedObjectList* notes, std::shared_ptr<Stave> stave);

 protected:
  [[nodiscard]] bool Accepts(const MusicObjectImpl& object) const override;

 private:
  std::shared_ptr<Stave> stave_;
};

}  // namespace qv
