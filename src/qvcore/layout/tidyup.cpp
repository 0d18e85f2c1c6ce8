/*
 * Mends the beams of a song's object list in place. TidyLoadedSong first copies stave and track
 * from each beam's first note, then drops the beams with fewer than two notes and logs the
 * outcome. Both passes work on a snapshot of the beams taken by BeamsOf, and removal goes by id
 * through RemoveFromListById, which unlinks a beam from its notes before erasing it.
 */
#include "qvcore/layout/tidyup.h"

#include <vector>

#include "common/log.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ipersistable.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itieable.h"
#include "qvcore/notes/beam.h"

namespace qv::TidyUp {
namespace {

// The shared pointers keep the beams alive, so a caller may erase entries from the list while it
// goes through the result.
std::vector<std::shared_ptr<Beam>> BeamsOf(const OrderedObjectList& list) {
  std::vector<std::shared_ptr<Beam>> beams;
  for (const auto& [key, object] : list) {
    if (object->GetObjectType() != static_cast<int>(ObjectType::Beam)) continue;
    if (auto beam = std::dynamic_pointer_cast<Beam>(object)) beams.push_back(std::move(beam));
  }
  return beams;
}

void LogEmptyBeam(const Beam& beam) {
  if (beam.NoteCount() == 1) {
    QV_LOG_ERROR("beam id {} attached to only one note pitch left {} right {} beat {}",
                 beam.GetId(), beam.GetLeftPitch(), beam.GetRightPitch(), beam.GetTick());
  } else {
    QV_LOG_ERROR("beam id {} has no attachments pitch left {} right {} beat {}", beam.GetId(),
                 beam.GetLeftPitch(), beam.GetRightPitch(), beam.GetTick());
  }
}

}  // namespace

void SetBeamStaveAndTrackFromNotes(OrderedObjectList& list) {
  for (const auto& beam : BeamsOf(list)) {
    if (beam->IsEmpty()) continue;
    const auto first = beam->GetNotes().front().lock();
    // The beam holds its notes weakly; when the first is gone, the beam keeps the stave and track
    // it has.
    if (!first) continue;
    beam->SetStave(first->GetStave());
    beam->SetTrack(first->GetTrack());
  }
}

int RemoveEmptyBeamsMutable(OrderedObjectList& list) {
  int removed = 0;
  for (const auto& beam : BeamsOf(list)) {
    if (beam->NoteCount() >= 2) continue;
    LogEmptyBeam(*beam);
    RemoveFromListById(list, *beam);
    ++removed;
  }
  return removed;
}

void TidyLoadedSong(ISong& song) {
  auto& list = song.GetExtrasList();
  SetBeamStaveAndTrackFromNotes(list);
  if (const int removed = RemoveEmptyBeamsMutable(list); removed > 0) {
    QV_LOG_WARN("{} unused beams found in list", removed);
  } else {
    QV_LOG_INFO("no unused beams found in list");
  }
}

int RemoveFromListById(OrderedObjectList& list, const IPersistable& object) {
  // Read before the loop, because erasing an entry may release the very object the reference
  // names.
  const auto id = object.GetId();
  int removed = 0;
  for (auto it = list.begin(); it != list.end();) {
    if (it->second->GetId() == id) {
      // A note must not keep drawing a beam that is gone.
      if (const auto beam = std::dynamic_pointer_cast<Beam>(it->second)) beam->Disconnect();
      it = list.erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  return removed;
}

}  // namespace qv::TidyUp
