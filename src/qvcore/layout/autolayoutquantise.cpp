// Auto layout's visual quantise: where each selected note is written, chosen over its stave and
// track, so that notes that start apart are written apart and in the order they sound.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

#include "qvcore/foundation/runningoperation.h"
#include "qvcore/layout/autolayout.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/notes/note.h"

namespace qv {
namespace {

// A note of one stave and track as the plan sees it.
struct PlannedNote {
  Note* note = nullptr;
  Tick onset = 0;  // where it sounds
  Tick end = 0;
  Tick grid = 0;  // its own grid; 0 for a note that stays where it is written
};

// Notes that start less than the shortest written value apart: one chord.
struct OnsetGroup {
  std::vector<PlannedNote> notes;
  Tick onset = 0;                 // the first note's
  std::optional<Tick> writtenAt;  // where a note of the group that stays is written
  Tick grid = 0;                  // the finest of its notes' grids
  Tick start = 0;                 // where the group is written
};

Tick OnGrid(Tick tick, Tick grid) {
  const Tick shifted = tick + grid / 2;
  return shifted - shifted % grid;
}

Tick OffGrid(Tick tick, Tick grid) { return std::abs(tick - OnGrid(tick, grid)); }

// The group's grid: halved until it is no wider than the room to the next onset on either side
// (two onsets rounded to grids no wider than the distance between them can neither meet nor
// cross), then, for an onset well off it, the coarsest finer grid the onset lies on within a
// 256th (a syncopated note stays off the beat; an unevenly played one is still rounded). Never
// below a 64th unless the grid itself was finer.
Tick FittingGrid(Tick grid, Tick onset, Tick room, Tick unit) {
  const Tick finest = std::max<Tick>(1, std::min(grid, unit));
  while (grid > finest && grid > room) grid /= 2;
  if (OffGrid(onset, grid) <= grid / 4) return grid;
  for (Tick finer = grid / 2; finer >= finest; finer /= 2) {
    if (OffGrid(onset, finer) <= unit / 4) return finer;
  }
  return grid;
}

std::vector<OnsetGroup> GroupByOnset(std::vector<PlannedNote> notes, Tick unit) {
  std::ranges::stable_sort(notes, {}, &PlannedNote::onset);
  std::vector<OnsetGroup> groups;
  for (const PlannedNote& planned : notes) {
    if (groups.empty() || planned.onset - groups.back().onset >= unit) {
      OnsetGroup fresh;
      fresh.onset = planned.onset;
      fresh.grid = std::numeric_limits<Tick>::max();
      groups.push_back(std::move(fresh));
    }
    OnsetGroup& group = groups.back();
    group.notes.push_back(planned);
    if (planned.grid < 1) {
      if (!group.writtenAt) group.writtenAt = planned.note->GetTick();
    } else {
      group.grid = std::min(group.grid, planned.grid);
    }
  }
  return groups;
}

void PlaceGroups(std::vector<OnsetGroup>& groups, Tick unit) {
  constexpr Tick kNoLimit = std::numeric_limits<Tick>::max();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    OnsetGroup& group = groups[i];
    if (group.writtenAt) {
      group.start = *group.writtenAt;
      continue;
    }
    const Tick before = i > 0 ? group.onset - groups[i - 1].onset : kNoLimit;
    const Tick after = i + 1 < groups.size() ? groups[i + 1].onset - group.onset : kNoLimit;
    group.grid = FittingGrid(group.grid, group.onset, std::min(before, after), unit);
    group.start = OnGrid(group.onset, group.grid);
  }
}

}  // namespace

std::unordered_map<const Note*, WrittenSpan> AutoLayout::PlanVisualSpans(
    const ISong& song, const SmartQuantiseSettings& settings) const {
  const int crotchet = static_cast<int>(crotchet_);
  const Tick unit = crotchet_ / 16;
  std::unordered_set<const ISelectable*> selected;
  for (const auto& object : song.GetSelectList().GetObjects()) selected.insert(object.get());
  std::map<std::pair<const Stave*, const Track*>, std::vector<PlannedNote>> runs;
  for (const auto& [key, object] : song.GetNoteList()) {
    RunningOperation::StopPoint();
    const auto note = std::dynamic_pointer_cast<Note>(object);
    if (!note) continue;
    const bool rewritten = selected.contains(note.get()) && note->GetTripletFlag() == 0;
    const Tick grid = rewritten ? note->VisualGrid(settings, crotchet) : 0;
    runs[{note->GetStave().get(), note->GetTrack().get()}].push_back(
        {note.get(), note->GetSoundingTick(), note->GetSoundingTick() + note->GetPlayDuration(),
         std::max<Tick>(grid, 0)});
  }
  std::unordered_map<const Note*, WrittenSpan> plans;
  for (auto& [owner, notes] : runs) {
    auto groups = GroupByOnset(std::move(notes), std::max<Tick>(unit, 1));
    PlaceGroups(groups, unit);
    for (auto group = groups.begin(); group != groups.end(); ++group) {
      RunningOperation::StopPoint();
      for (const PlannedNote& planned : group->notes) {
        if (planned.grid < 1) continue;
        WrittenSpan span = planned.note->VisualSpan(settings, crotchet, group->grid);
        span.start = group->start;
        // Not written on past the first onset the note does not sound into (a legato player's
        // overlap of less than a 64th does not count).
        const auto after = std::partition_point(
            std::next(group), groups.end(),
            [&](const OnsetGroup& later) { return later.onset + unit <= planned.end; });
        if (after != groups.end() && after->start > span.start &&
            span.start + span.length > after->start) {
          span.length = after->start - span.start;
        }
        plans[planned.note] = span;
      }
    }
  }
  return plans;
}

}  // namespace qv
