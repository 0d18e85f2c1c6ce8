/*
 * Finds the notes of one tick by searching the note list for the tick's first order key and
 * walking on to the next tick's. For one stave, ForEach walks the elements directly when they are
 * few, and otherwise searches a grouping that GroupedAt builds through ForEachAt and keeps per
 * thread. That grouping holds plain pointers into the song, so Describes must confirm it before
 * each use.
 */
#include "qvcore/notes/tickchords.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/placementchanges.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/note.h"

namespace qv {
namespace {

// A tick filed with more list elements than this is grouped by stave; fewer are walked.
constexpr int kCrowdedTick = 64;

// Null for an element that is not a note, and for a note whose own tick differs from the one asked
// for.
const Note* NoteAt(const OrderedObjectList::value_type& element, Tick tick) {
  if (element.second->GetObjectClass() != static_cast<int>(ObjectClass::Note)) return nullptr;
  const Note* note = Note::Of(element.second->AsMusicObject());
  return note != nullptr && note->GetTick() == tick ? note : nullptr;
}

// The groupings of the crowded ticks of one song's note list as it stands.
struct KeptGroupings {
  std::weak_ptr<const ISong> song;
  const OrderedObjectList* list = nullptr;
  std::uint64_t changes = 0;
  std::uint64_t placements = 0;
  std::map<Tick, std::vector<std::pair<const Stave*, const Note*>>> byTick;

  // The order of the tests matters: list is dereferenced only once it is known to be the list of a
  // living song. Comparing owners both ways tells whether both pointers share one control block.
  [[nodiscard]] bool Describes(const std::shared_ptr<const ISong>& other) const {
    return !song.expired() && !song.owner_before(other) && !other.owner_before(song) &&
           list == &other->GetNoteList() && changes == list->Changes() &&
           placements == PlacementChanges();
  }
};

}  // namespace

void TickChords::ForEach(const std::shared_ptr<const ISong>& song, Tick tick, const Stave* stave,
                         const std::function<void(const Note&)>& visit) {
  const auto& list = song->GetNoteList();
  const auto first = list.lower_bound(FirstOrderKeyAt(tick));
  const OrderKey past = FirstOrderKeyAt(tick + 1);
  int walked = 0;
  auto it = first;
  // Stops one past the limit: 64 elements leave walked at 64 and are walked again below, 65 or
  // more leave it at 65 and are grouped.
  for (; it != list.end() && it->first < past && walked <= kCrowdedTick; ++it) ++walked;
  CountWork(Work::ChordNotesWalked, static_cast<std::uint64_t>(walked));
  if (walked <= kCrowdedTick) {
    for (it = first; it != list.end() && it->first < past; ++it) {
      const Note* note = NoteAt(*it, tick);
      if (note != nullptr && note->GetStave().get() == stave) visit(*note);
    }
    return;
  }
  const Grouped& grouped = GroupedAt(song, tick);
  const auto [from, to] =
      std::ranges::equal_range(grouped, stave, std::less<>{}, &Grouped::value_type::first);
  CountWork(Work::ChordNotesWalked, static_cast<std::uint64_t>(to - from));
  // visit must not lead to a GroupedAt call that finds kept out of date, since replacing it would
  // free the entries being walked here.
  for (auto entry = from; entry != to; ++entry) visit(*entry->second);
}

void TickChords::ForEachAt(const ISong& song, Tick tick,
                           const std::function<void(const Note&)>& visit) {
  const auto& list = song.GetNoteList();
  ForEachFrom(list, list.lower_bound(FirstOrderKeyAt(tick)), tick, visit);
}

void TickChords::ForEachFrom(const OrderedObjectList& list, OrderedObjectList::const_iterator first,
                             Tick tick, const std::function<void(const Note&)>& visit) {
  std::uint64_t walked = 0;
  for (auto it = first; it != list.end() && it->first < FirstOrderKeyAt(tick + 1); ++it, ++walked) {
    if (const Note* note = NoteAt(*it, tick)) visit(*note);
  }
  CountWork(Work::ChordNotesWalked, walked);
}

const TickChords::Grouped& TickChords::GroupedAt(const std::shared_ptr<const ISong>& song,
                                                 Tick tick) {
  thread_local KeptGroupings kept;
  if (!kept.Describes(song)) {
    kept = {song, &song->GetNoteList(), song->GetNoteList().Changes(), PlacementChanges(), {}};
  }
  auto [found, added] = kept.byTick.try_emplace(tick);
  Grouped& grouped = found->second;
  // An empty grouping is kept too, so a tick without notes is not walked again.
  if (!added) return grouped;
  ForEachAt(*song, tick,
            [&grouped](const Note& note) { grouped.emplace_back(note.GetStave().get(), &note); });
  // Stable, so that a stave's notes stay in list order; equal_range in ForEach relies on this
  // ordering by stave.
  std::ranges::stable_sort(grouped, std::less<>{}, &Grouped::value_type::first);
  return grouped;
}

}  // namespace qv
