#include "qvcore/model/selectutils.h"

#include <algorithm>
#include <vector>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/selectionreadout.h"
#include "qvcore/model/stave.h"
#include "qvcore/records/idisplaylist.h"
#include "qvcore/records/ipagewindow.h"
#include "qvcore/records/iqvcontext.h"

namespace qv::bl::SelectUtils {
namespace {

using MusicObjects = std::vector<std::shared_ptr<MusicObjectImpl>>;

template <typename Pred>
MusicObjects MusicObjectsWhere(const SelectedObjects& objects, Pred pred) {
  MusicObjects found;
  for (const auto& object : objects) {
    auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    if (music && pred(*music)) {
      found.push_back(std::move(music));
    }
  }
  return found;
}

MusicObjects TimedObjects(const SelectedObjects& objects) {
  return MusicObjectsWhere(objects,
                           [](const MusicObjectImpl& music) { return music.GetTick() != kNoTick; });
}

Tick TickOf(const std::shared_ptr<MusicObjectImpl>& music) { return music->GetTick(); }

bool IsSelected(const SelectedObjects& objects, const ISelectable* object) {
  return std::ranges::any_of(objects, [object](const auto& e) { return e.get() == object; });
}

bool IsOpening(const MusicObjectImpl& music, ObjectType type) {
  return music.GetObjectType() == static_cast<int>(type) && music.GetTick() == 0;
}

// Opening clefs stay unless their own stave goes too; opening time signatures always stay.
bool StaysInSong(const MusicObjectImpl& music, const SelectedObjects& selection) {
  if (IsOpening(music, ObjectType::Clef)) {
    const auto stave = music.GetStave();
    return !stave || !IsSelected(selection, stave.get());
  }
  return IsOpening(music, ObjectType::TimeSig);
}

}  // namespace

std::shared_ptr<MusicObjectImpl> FirstByTick(const SelectedObjects& objects) {
  const MusicObjects timed = TimedObjects(objects);
  const auto first = std::ranges::min_element(timed, {}, TickOf);
  return first == timed.end() ? nullptr : *first;
}

std::pair<std::shared_ptr<MusicObjectImpl>, std::shared_ptr<MusicObjectImpl>> TickRange(
    const SelectedObjects& objects) {
  const MusicObjects timed = TimedObjects(objects);
  if (timed.empty()) {
    return {};
  }
  const auto [earliest, latest] = std::ranges::minmax_element(timed, {}, TickOf);
  return {*latest, *earliest};
}

std::shared_ptr<MusicObjectImpl> FirstOnStaveByTick(const SelectedObjects& objects) {
  const MusicObjects onStave = MusicObjectsWhere(
      objects, [](const MusicObjectImpl& music) { return music.GetStave() != nullptr; });
  const auto first = std::ranges::min_element(onStave, {}, TickOf);
  return first == onStave.end() ? nullptr : *first;
}

std::pair<Tick, Tick> TickSpan(const SelectedObjects& objects) {
  const auto [latest, earliest] = TickRange(objects);
  if (!latest) {
    return {0, 0};
  }
  return {latest->GetTick(), earliest->GetTick()};
}

SelectionReadout CollectReadout(const SelectedObjects& objects) {
  SelectionReadout readout;
  for (const auto& object : objects) {
    object->AddToReadout(readout);
  }
  return readout;
}

void ClearWithCallback(SelectedObjects& selection, IQVContext& context,
                       const ObjectCallback& callback) {
  const auto song = context.GetSong();
  // Take the objects out first: each detach announces a deletion, and the song's selection
  // would otherwise search itself once per object.
  SelectedObjects work;
  work.swap(selection);
  bool affectsLayout = false;
  MusicObjects detached;
  for (const auto& object : work) {
    // Between two whole deletions, each recorded for undo.
    RunningOperation::StopPoint();
    auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    affectsLayout = affectsLayout || (music && music->AffectsLayout());
    callback(object);
    if (music && StaysInSong(*music, work)) {
      continue;
    }
    song->DetachFromList(std::dynamic_pointer_cast<IPersistable>(object), 2);
    if (music) {
      detached.push_back(std::move(music));
    }
  }
  if (affectsLayout) {
    selection.clear();
    context.GetDisplayList().SetNeedsRebuild(true);
    if (auto* pageWindow = context.GetPageWindow()) {
      pageWindow->Invalidate(false);
    }
    return;
  }
  for (const auto& music : detached) {
    context.GetDisplayList().ClearObjectFromDisplay(music);
  }
  selection.clear();
}

}  // namespace qv::bl::SelectUtils
