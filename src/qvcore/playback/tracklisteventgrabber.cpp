/*
 * Walks the tick-ordered note list once, forward, and hands out the objects that pass the virtual
 * Accepts filter. Peek fetches through the virtual GetEvents and parks the result, which the next
 * GetEvents gives out before it reads on.
 */
#include "qvcore/playback/tracklisteventgrabber.h"

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/track.h"

namespace qv {

bool IsPlayableOnVisibleTrack(const MusicObjectImpl& object) {
  if (!object.IsPlayable()) return false;
  const auto track = object.GetTrack();
  return track && track->IsVisible();
}

TrackListEventGrabber::TrackListEventGrabber(const OrderedObjectList* notes)
    : notes_(notes), position_(notes->begin()), changesSeen_(notes->Changes()) {}

TrackListEventGrabber::~TrackListEventGrabber() = default;

TrackListEventGrabber::Object TrackListEventGrabber::GetEvents(const Object& /*previous*/,
                                                               Tick startTick, Tick endTick) {
  Object object;
  if (TakePeeked(object)) return object;
  while (Position() != notes_->end()) {
    // Noted before the step and for rejected elements too, so that Position() can resume right
    // after the last element read.
    lastKeyPassed_ = position_->first;
    auto candidate = std::dynamic_pointer_cast<const MusicObjectImpl>((position_++)->second);
    if (!candidate || candidate->GetTick() < startTick || !Accepts(*candidate)) continue;
    // Tested after the filter, so a rejected object never ends the walk. With a window of 480 to
    // 960, tick 959 is given and tick 960 ends it.
    if (endTick > startTick && candidate->GetTick() >= endTick) return nullptr;
    return candidate;
  }
  return nullptr;
}

OrderedObjectList::const_iterator TrackListEventGrabber::Position() {
  // A change may have invalidated position_, so it is looked up again by key before use.
  if (notes_->Changes() != changesSeen_) {
    changesSeen_ = notes_->Changes();
    position_ = lastKeyPassed_ ? notes_->upper_bound(*lastKeyPassed_) : notes_->begin();
  }
  return position_;
}

TrackListEventGrabber::Object TrackListEventGrabber::Peek(const Object& previous, Tick startTick,
                                                          Tick endTick) {
  // An empty result is not remembered: at the end each Peek asks GetEvents again.
  if (!peeked_) SetPeeked(GetEvents(previous, startTick, endTick));
  return peeked_;
}

TrackListEventGrabber::Object TrackListEventGrabber::SetPeeked(Object object) {
  peeked_ = std::move(object);
  return peeked_;
}

bool TrackListEventGrabber::TakePeeked(Object& object) {
  if (!peeked_) return false;
  object = std::move(peeked_);
  peeked_.reset();
  return true;
}

bool TrackListEventGrabber::Accepts(const MusicObjectImpl& object) const {
  return IsPlayableOnVisibleTrack(object);
}

}  // namespace qv
