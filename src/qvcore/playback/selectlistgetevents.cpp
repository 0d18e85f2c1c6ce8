/*
 * Walks a selection from its first entry to its last and gives one playable object per call. It
 * replaces the base's walk over the note list and shares only the peek slot with it.
 */
#include "qvcore/playback/selectlistgetevents.h"

#include "qvcore/model/musicobjectimpl.h"

namespace qv {

SelectListGetEvents::SelectListGetEvents(const OrderedObjectList* notes,
                                         const ISelectList* selection)
    : TrackListEventGrabber(notes), selection_(selection), selectionPosition_(selection->begin()) {
  if (const auto first = selection->FirstByTick()) firstTick_ = first->GetTick();
}

SelectListGetEvents::Object SelectListGetEvents::GetEvents(const Object& /*previous*/,
                                                           Tick /*startTick*/, Tick /*endTick*/) {
  Object object;
  // Peek has already moved selectionPosition_ on, so without this the peeked object would be lost.
  if (TakePeeked(object)) return object;
  while (selectionPosition_ != selection_->end()) {
    auto candidate = std::dynamic_pointer_cast<const MusicObjectImpl>(*selectionPosition_++);
    if (candidate && candidate->IsPlayable()) return candidate;
  }
  return nullptr;
}

}  // namespace qv
