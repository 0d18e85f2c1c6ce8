#include "qvcore/layout/systemroom.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "qvcore/foundation/objectcodes.h"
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

// Steps of a stave's lines, the middle line being 35.
constexpr int kTopLine = 39;
constexpr int kMiddleLineStep = 35;
constexpr int kBottomLine = 31;
// A stem of a chord, with the flags of a demisemiquaver, beyond an outer line, in half gaps:
// an up stem starts on the middle line at most, a down stem at least.
constexpr int kStemReach = 35 + 15 - kTopLine;

// The gaps between an outer line and the far edge of a head `steps` beyond it, half a gap
// each step and half a gap for the head, rounded up.
int HeadRoomBeyondLine(int steps) { return steps < 0 ? 0 : (steps + 2) / 2; }

// What the notes and words of one stave reach on one system, in display steps.
struct Reach {
  int low = std::numeric_limits<int>::max();
  int high = std::numeric_limits<int>::min();
  int wordsHigh = std::numeric_limits<int>::min();
  int wordsLow = std::numeric_limits<int>::max();
  int textHeight = 0;

  [[nodiscard]] bool HasNotes() const { return low <= high; }
  [[nodiscard]] bool HasWords() const { return wordsLow <= wordsHigh; }

  void AddNote(int step) {
    low = std::min(low, step);
    high = std::max(high, step);
  }
  // Words above the middle line take no room of the stave.
  void AddWords(const Lyric& lyric) {
    if (lyric.GetPitch() >= kMiddleLineStep) return;
    wordsHigh = std::max(wordsHigh, lyric.GetPitch());
    wordsLow = std::min(wordsLow, lyric.GetPitch());
    if (textHeight == 0) {
      const auto extent = lyric.GetTextExtent();
      textHeight = extent.bottom - extent.top;
    }
  }
  // The half gaps a stave's heads and stems reach above its top line.
  [[nodiscard]] int ReachAboveTopLine() const {
    return HasNotes() ? std::max(high - kTopLine + 3, kStemReach) : 0;
  }
};

using Reaches = std::map<const Stave*, Reach>;

// The offset of middle C on each stave under the clef in force, found once for each run of
// ticks one clef holds on it.
class MiddleCOnStaves {
 public:
  explicit MiddleCOnStaves(const ISong& song)
      : song_(song), index_(ClefKeyIndex::Of(song.GetKeySigList())) {}

  // Empty when the stave has no clef in force at the tick.
  std::optional<int> At(const Stave& stave, Tick tick) {
    Run& run = runs_[&stave];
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
    const auto next = std::ranges::upper_bound(clefs, tick, {}, &Clef::GetTick);
    const Tick until = next == clefs.end() ? std::numeric_limits<Tick>::max() : (*next)->GetTick();
    return {(*clef)->GetTick(), until, MidCOffsetOn(stave, (*clef)->GetClefType(), tick)};
  }

  const ISong& song_;
  std::shared_ptr<const ClefKeyIndex> index_;
  std::unordered_map<const Stave*, Run> runs_;
};

// The reach of the notes and words of [start, end); kNoTick as the end reaches the song's end.
Reaches ReachesOn(const ISong& song, Tick start, Tick end) {
  Reaches reaches;
  MiddleCOnStaves middleC(song);
  const OrderedObjectList& list = song.GetNoteList();
  const auto last = end == kNoTick ? list.end() : list.lower_bound(FirstOrderKeyAt(end));
  for (auto it = list.lower_bound(FirstOrderKeyAt(start)); it != last; ++it) {
    const auto objectClass = static_cast<ObjectClass>(it->second->GetObjectClass());
    if (objectClass != ObjectClass::Note && objectClass != ObjectClass::Lyric) continue;
    const auto& music = static_cast<const MusicObjectImpl&>(*it->second);
    const auto stave = music.GetStave();
    if (!stave || !music.IsVisible()) continue;
    if (objectClass == ObjectClass::Lyric) {
      if (const auto* lyric = dynamic_cast<const Lyric*>(&music))
        reaches[stave.get()].AddWords(*lyric);
      continue;
    }
    if (music.GetObjectType() != static_cast<int>(ObjectType::Note)) continue;
    const auto midC = middleC.At(*stave, music.GetTick());
    if (!midC) continue;
    reaches[stave.get()].AddNote(music.GetPitch() - *midC);
  }
  return reaches;
}

// The gaps below the bottom line that hold the words under the stave's notes, and the part of
// the next stave's ink above its top line that its own space does not hold.
int WordsRoom(const Reach& own, int gap, int nextReach, int nextAbove) {
  const int ink = own.HasNotes() ? std::max(kBottomLine - own.low + 3, kStemReach) : 0;
  const int textHalfGaps = (2 * own.textHeight + gap - 1) / gap;
  const int top = std::max(kBottomLine - own.wordsHigh - textHalfGaps, ink + 1);
  int bottom = top + (own.wordsHigh - own.wordsLow) + textHalfGaps + 1;
  bottom += std::max(0, nextReach - 2 * nextAbove);
  return (bottom + 1) / 2;
}

struct Room {
  const Stave* stave;
  int above;
  int below;
};

// Extra room beyond the staves' own spaces, cut in proportion so the total fits `most`.
void FitInto(std::vector<Room>& rooms, int gap, int most) {
  int own = 0;
  int extra = 0;
  for (const Room& room : rooms) {
    own += gap * (room.stave->GetSpaceAbove() + room.stave->GetSpaceBelow() + 4);
    extra +=
        gap * (room.above - room.stave->GetSpaceAbove() + room.below - room.stave->GetSpaceBelow());
  }
  if (extra <= 0 || own + extra <= most) return;
  const long long allowed = std::max(0, most - own);
  const auto cut = [&](int room, int plain) {
    return plain + static_cast<int>((room - plain) * allowed / extra);
  };
  for (Room& room : rooms) {
    room.above = cut(room.above, room.stave->GetSpaceAbove());
    room.below = cut(room.below, room.stave->GetSpaceBelow());
  }
}

}  // namespace

std::vector<PlacedStave> SystemRoom::Bands(const ISong& song, graphics::OutputDeviceType device,
                                           int gap, const Ruler& ruler, int most) {
  return BandsOf(song, device, gap, ruler.GetStaves(), {ruler.GetStartTick(), ruler.GetEndTick()},
                 most);
}

int SystemRoom::TallestSystem(const ISong& song, graphics::OutputDeviceType device, int gap) {
  const auto bands =
      BandsOf(song, device, gap, song.GetStaves(), {0, kNoTick}, std::numeric_limits<int>::max());
  if (bands.empty()) return 0;
  return stavegeometry::BandTop(bands.back().band) +
         stavegeometry::BandHeight(bands.back().band, gap);
}

std::vector<PlacedStave> SystemRoom::BandsOf(const ISong& song, graphics::OutputDeviceType device,
                                             int gap,
                                             std::span<const std::shared_ptr<Stave>> staves,
                                             Ticks ticks, int most) {
  const Reaches reaches = ReachesOn(song, ticks.start, ticks.end);
  std::vector<Room> rooms;
  std::vector<const Reach*> reachOf;
  for (const auto& stave : staves) {
    if (!stave->IsShownOn(device)) continue;
    const auto found = reaches.find(stave.get());
    const Reach* reach = found == reaches.end() ? nullptr : &found->second;
    int above = stave->GetSpaceAbove();
    int below = stave->GetSpaceBelow();
    if (reach && reach->HasNotes()) {
      above = std::max(above, HeadRoomBeyondLine(reach->high - kTopLine));
      below = std::max(below, HeadRoomBeyondLine(kBottomLine - reach->low));
    }
    rooms.push_back({stave.get(), above, below});
    reachOf.push_back(reach);
  }
  if (gap > 0) {
    for (std::size_t i = 0; i < rooms.size(); ++i) {
      if (!reachOf[i] || !reachOf[i]->HasWords()) continue;
      const bool last = i + 1 == rooms.size();
      const int nextReach = last || !reachOf[i + 1] ? 0 : reachOf[i + 1]->ReachAboveTopLine();
      const int nextAbove = last ? 0 : rooms[i + 1].above;
      rooms[i].below = std::max(rooms[i].below, WordsRoom(*reachOf[i], gap, nextReach, nextAbove));
    }
  }
  FitInto(rooms, gap, most);
  std::vector<PlacedStave> placed;
  int top = 0;
  for (const Room& room : rooms) {
    placed.push_back({room.stave, {top, room.above, room.below}});
    top += gap * (room.above + room.below + 4);
  }
  return placed;
}

}  // namespace qv
