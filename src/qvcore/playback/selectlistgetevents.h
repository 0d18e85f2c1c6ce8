#pragma once
// The grabber of the selection: its playable objects in the selection's own order, whatever
// their ticks, tracks and staves. The tick window is not used.

#include "qvcore/model/iselectlist.h"
#include "qvcore/playback/tracklisteventgrabber.h"

namespace qv {

class SelectListGetEvents final : public TrackListEventGrabber {
 public:
  // The selection must outlive the grabber and not change while it is read.
  SelectListGetEvents(const OrderedObjectList* notes, const ISelectList* selection);

  Object GetEvents(const Object& previous, Tick startTick, Tick endTick) override;
  // The tick of the selection's earliest object; 0 for an empty selection. Playing the
  // selection starts there.
  [[nodiscard]] Tick GetFirstTick() const { return firstTick_; }
  [[nodiscard]] bool GivesTickOrder() const override { return false; }

 private:
  const ISelectList* selection_;
  SelectedObjects::const_iterator selectionPosition_;
  Tick firstTick_ = 0;
};

}  // namespace qv
