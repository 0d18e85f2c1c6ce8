/*
 * Reads the notes and lyrics of a tick range once and keeps, for each stave, how far they extend
 * up and down, so a system can be given the room its staves need. A note's pitch counts relative
 * to middle C under the clef in force, which a small cache looks up; a lyric's pitch is taken as
 * it stands. The result also remembers the state of the note list it was read from, so a holder
 * can tell whether it still applies.
 */
#include "qvcore/layout/stavereaches.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/clefkeyindex.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/stavemiddlec.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/lyric.h"

namespace qv {
namespace {

// The offset of middle C on each stave under the clef in force, found once for each run of
// ticks one clef holds on it.
class MiddleCOnStaves {
 public:
  explicit MiddleCOnStaves(const ISong& song)
      : song_(song), index_(ClefKeyIndex::Of(song.GetKeySigList())) {}

  // Empty when the stave has no clef in force at the tick.
  std::optional<int> At(const Stave& stave, Tick tick) {
    if (&stave != lastStave_) {
      // Pointers to the elements of an unordered_map survive rehashing, so the remembered run
      // stays valid as other staves are added.
      lastRun_ = &runs_[&stave];
      lastStave_ = &stave;
    }
    Run& run = *lastRun_;
    if (tick < run.from || tick >= run.until) run = RunAt(stave, tick);
    return run.middleC;
  }

 private:
  struct Run {
    Tick from = 0;
    Tick until = 0;  // the next clef's tick; the run holds no tick at first
    std::optional<int> middleC;
  };

  Run RunAt(const Stave& stave, Tick tick) const {
    const auto clef = bl::KeySigUtils::ClefForTick(song_.GetKeySigList(), tick, &stave);
    // Without a clef at the song's start, no tick of the stave has one.
    if (!clef) return {std::numeric_limits<Tick>::min(), std::numeric_limits<Tick>::max(), {}};
    const auto& clefs = index_->ClefsOn(&stave);
    // The first clef strictly after the tick ends the run: with clefs at 0 and 960, tick 480 gives
    // 0 up to but not including 960, and tick 960 starts a new run.
    const auto next = std::ranges::upper_bound(clefs, tick, {}, &Clef::GetTick);
    const Tick until = next == clefs.end() ? std::numeric_limits<Tick>::max() : (*next)->GetTick();
    return {(*clef)->GetTick(), until, MidCOffsetOn(stave, (*clef)->GetClefType(), tick)};
  }

  const ISong& song_;
  std::shared_ptr<const ClefKeyIndex> index_;
  std::unordered_map<const Stave*, Run> runs_;
  // The run of the stave asked last: the notes of a stave come in runs.
  const Stave* lastStave_ = nullptr;
  Run* lastRun_ = nullptr;
};

}  // namespace

void StaveReaches::Reach::AddNote(int step) {
  low = std::min(low, step);
  high = std::max(high, step);
}

void StaveReaches::Reach::AddWords(const Lyric& lyric) {
  // Words on the middle line or above leave the reach unchanged.
  if (lyric.GetPitch() >= kMiddleLine) return;
  wordsHigh = std::max(wordsHigh, lyric.GetPitch());
  wordsLow = std::min(wordsLow, lyric.GetPitch());
  // The first counted lyric with a height sets it for the stave; later ones are not measured.
  if (textHeight == 0) {
    const auto extent = lyric.GetTextExtent();
    textHeight = extent.bottom - extent.top;
  }
}

int StaveReaches::Reach::ReachAboveTopLine() const {
  // A highest note two steps above the top line gives 5, unless kStemReach is larger.
  return HasNotes() ? std::max(high - kTopLine + 3, kStemReach) : 0;
}

StaveReaches::StaveReaches(const ISong& song, Tick start, Tick end)
    : listIdentity_(song.GetNoteList().Identity()), listChanges_(song.GetNoteList().Changes()) {
  MiddleCOnStaves middleC(song);
  const OrderedObjectList& list = song.GetNoteList();
  // The range is half open: an object at the end tick is left to the range that starts there.
  const auto last = end == kNoTick ? list.end() : list.lower_bound(FirstOrderKeyAt(end));
  std::uint64_t read = 0;
  const Stave* lastStave = nullptr;
  Reach* lastReach = nullptr;
  const auto reachOf = [&](const Stave* stave) -> Reach& {
    if (stave != lastStave) {
      lastReach = &reaches_[stave];
      lastStave = stave;
    }
    return *lastReach;
  };
  for (auto it = list.lower_bound(FirstOrderKeyAt(start)); it != last; ++it, ++read) {
    const auto objectClass = static_cast<ObjectClass>(it->second->GetObjectClass());
    if (objectClass != ObjectClass::Note && objectClass != ObjectClass::Lyric) continue;
    const auto& music = static_cast<const MusicObjectImpl&>(*it->second);
    const auto stave = music.GetStave();
    if (!stave || !music.IsVisible()) continue;
    if (objectClass == ObjectClass::Lyric) {
      if (const auto* lyric = dynamic_cast<const Lyric*>(&music))
        reachOf(stave.get()).AddWords(*lyric);
      continue;
    }
    if (music.GetObjectType() != static_cast<int>(ObjectType::Note)) continue;
    const auto midC = middleC.At(*stave, music.GetTick());
    // Without a clef the note has no position on the stave, so it adds nothing.
    if (!midC) continue;
    reachOf(stave.get()).AddNote(music.GetPitch() - *midC);
  }
  CountWork(Work::ReachesRead, read);
}

const StaveReaches::Reach* StaveReaches::Of(const Stave& stave) const {
  // Staves are matched by address. Null means no note or lyric was recorded; an entry may still
  // lack notes.
  const auto found = reaches_.find(&stave);
  return found == reaches_.end() ? nullptr : &found->second;
}

bool StaveReaches::Describes(const OrderedObjectList& list) const {
  return listIdentity_ == list.Identity() && listChanges_ == list.Changes();
}

}  // namespace qv
