#include "qvcore/model/selectutils.h"

#include <algorithm>
#include <vector>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/prefetch.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/model/iscoredisplay.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/selectionreadout.h"
#include "qvcore/model/stave.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::bl::SelectUtils {
namespace {

using MusicObjects = std::vector<std::shared_ptr<MusicObjectImpl>>;

std::shared_ptr<MusicObjectImpl> Shared(const std::shared_ptr<ISelectable>* element) {
  return element == nullptr ? nullptr : MusicObjectOf(*element);
}

bool IsTimed(const MusicObjectImpl& music) { return music.GetTick() != kNoTick; }

// The first of the earliest music objects that satisfy pred, in one walk.
template <typename Pred>
std::shared_ptr<MusicObjectImpl> FirstWhere(const SelectedObjects& objects, Pred pred) {
  const std::shared_ptr<ISelectable>* first = nullptr;
  Tick earliest = 0;
  for (const auto& object : objects) {
    const auto* music = MusicObjectOf(object.get());
    if (music == nullptr || !pred(*music)) continue;
    if (first == nullptr || music->GetTick() < earliest) {
      first = &object;
      earliest = music->GetTick();
    }
  }
  return Shared(first);
}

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

// The objects a deletion reaches next are fetched into the processor's cache meanwhile, in
// two steps: an object first, then, once its class can be read, where the song lists it.
void FetchAhead(const ISong& song, const SelectedObjects& work, std::size_t current) {
  qv::FetchAhead(
      current, work.size(), [&work](std::size_t at) { qv::Prefetch(work[at].get()); },
      [&](std::size_t at) { song.PrefetchForDetach(MusicObjectOf(work[at].get())); });
}

}  // namespace

std::shared_ptr<MusicObjectImpl> FirstByTick(const SelectedObjects& objects) {
  return FirstWhere(objects, IsTimed);
}

std::pair<std::shared_ptr<MusicObjectImpl>, std::shared_ptr<MusicObjectImpl>> TickRange(
    const SelectedObjects& objects) {
  const std::shared_ptr<ISelectable>* earliest = nullptr;
  const std::shared_ptr<ISelectable>* latest = nullptr;
  Tick low = 0;
  Tick high = 0;
  for (const auto& object : objects) {
    const auto* music = MusicObjectOf(object.get());
    if (music == nullptr || !IsTimed(*music)) continue;
    const Tick tick = music->GetTick();
    if (earliest == nullptr || tick < low) {
      earliest = &object;
      low = tick;
    }
    if (latest == nullptr || tick >= high) {
      latest = &object;
      high = tick;
    }
  }
  return {Shared(latest), Shared(earliest)};
}

std::shared_ptr<MusicObjectImpl> FirstOnStaveByTick(const SelectedObjects& objects) {
  return FirstWhere(objects,
                    [](const MusicObjectImpl& music) { return music.GetStave() != nullptr; });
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
  if (song) song->ExpectRecords(work.size(), UndoKind::Deleted);
  bool affectsLayout = false;
  // Taken off the display one by one unless the layout is rebuilt anyway.
  MusicObjects detached;
  for (std::size_t i = 0; i < work.size(); ++i) {
    const auto& object = work[i];
    if (song) FetchAhead(*song, work, i);
    // Between two whole deletions, each recorded for undo.
    RunningOperation::StopPoint();
    auto music = MusicObjectOf(object);
    if (!affectsLayout && music && music->AffectsLayout()) {
      affectsLayout = true;
      detached = {};
    }
    callback(object);
    if (music && StaysInSong(*music, work)) {
      continue;
    }
    song->DetachFromList(music ? std::shared_ptr<IPersistable>(music)
                               : std::dynamic_pointer_cast<IPersistable>(object),
                         2);
    if (music && !affectsLayout) {
      detached.push_back(std::move(music));
    }
  }
  if (affectsLayout) {
    selection.clear();
    context.GetScoreDisplay().RebuildAndRepaint();
    return;
  }
  for (const auto& music : detached) {
    context.GetScoreDisplay().ClearObjectFromDisplay(music);
  }
  selection.clear();
}

}  // namespace qv::bl::SelectUtils
