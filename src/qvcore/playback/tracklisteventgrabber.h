#pragma once
// Hands the player the song objects to play, one at a time and in tick order: the playable
// objects of the whole song whose track is visible. The stave, track and selection grabbers
// derive from it. One grabber serves one start of the player and only moves forward.
//
// Window thread only. The note list must outlive the grabber. A play reads it part by part in
// window-thread tasks during its first moments; when the list changed meanwhile, the walk goes
// on after the key of the last element passed.

#include <cstdint>
#include <memory>
#include <optional>

#include "qvcore/foundation/types.h"
#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class MusicObjectImpl;

class TrackListEventGrabber {
 public:
  using Object = std::shared_ptr<const MusicObjectImpl>;

  explicit TrackListEventGrabber(const OrderedObjectList* notes);
  virtual ~TrackListEventGrabber();
  TrackListEventGrabber(const TrackListEventGrabber&) = delete;
  TrackListEventGrabber& operator=(const TrackListEventGrabber&) = delete;

  // The next object at or after startTick, or empty at the end. With endTick > startTick an
  // object at or after endTick ends the walk (start inclusive, end exclusive); with
  // endTick <= startTick there is no end. A peeked object is returned first, whatever the
  // arguments. The previous object is not used.
  virtual Object GetEvents(const Object& previous, Tick startTick, Tick endTick);
  // The next object without taking it: GetEvents gives it once more.
  Object Peek(const Object& previous, Tick startTick, Tick endTick);
  Object SetPeeked(Object object);
  // Whether the objects come by written tick, so a play can begin before all are converted.
  [[nodiscard]] virtual bool GivesTickOrder() const { return true; }

 protected:
  // Empties peeked into object; false when nothing was peeked.
  bool TakePeeked(Object& object);
  // Whether an object of the note list takes part (tick and end window aside).
  [[nodiscard]] virtual bool Accepts(const MusicObjectImpl& object) const;

 private:
  // The next element to read, found again when the list changed since it was taken.
  OrderedObjectList::const_iterator Position();

  const OrderedObjectList* notes_;
  OrderedObjectList::const_iterator position_;
  std::uint64_t changesSeen_;
  std::optional<OrderKey> lastKeyPassed_;
  Object peeked_;
};

// True for a playable object with a track whose visible flag is set; an object without a
// track is skipped.
[[nodiscard]] bool IsPlayableOnVisibleTrack(const MusicObjectImpl& object);

}  // namespace qv
