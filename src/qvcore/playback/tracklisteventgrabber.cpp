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
    : notes_(notes), position_(notes->begin()) {}

TrackListEventGrabber::~TrackListEventGrabber() = default;

TrackListEventGrabber::Object TrackListEventGrabber::GetEvents(const Object& /*previous*/,
                                                               Tick startTick, Tick endTick) {
  Object object;
  if (TakePeeked(object)) return object;
  while (position_ != notes_->end()) {
    auto candidate = std::dynamic_pointer_cast<const MusicObjectImpl>((position_++)->second);
    if (!candidate || candidate->GetTick() < startTick || !Accepts(*candidate)) continue;
    if (endTick > startTick && candidate->GetTick() >= endTick) return nullptr;
    return candidate;
  }
  return nullptr;
}

TrackListEventGrabber::Object TrackListEventGrabber::Peek(const Object& previous, Tick startTick,
                                                          Tick endTick) {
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
