#include "qvcore/layout/systemroom.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"

namespace qv {
namespace {

using Reach = StaveReaches::Reach;
constexpr int kTopLine = StaveReaches::kTopLine;
constexpr int kBottomLine = StaveReaches::kBottomLine;

// The gaps between an outer line and the far edge of a head `steps` beyond it, half a gap
// each step and half a gap for the head, rounded up.
int HeadRoomBeyondLine(int steps) { return steps < 0 ? 0 : (steps + 2) / 2; }

// The gaps below the bottom line that hold the words under the stave's notes, and the part of
// the next stave's ink above its top line that its own space does not hold.
int WordsRoom(const Reach& own, int gap, int nextReach, int nextAbove) {
  const int ink =
      own.HasNotes() ? std::max(kBottomLine - own.low + 3, StaveReaches::kStemReach) : 0;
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

std::vector<PlacedStave> SystemRoom::Bands(const StaveReaches& reaches,
                                           graphics::OutputDeviceType device, int gap,
                                           const Ruler& ruler, int most) {
  return BandsOf(reaches, device, gap, ruler.GetStaves(), most);
}

int SystemRoom::TallestSystem(const ISong& song, graphics::OutputDeviceType device, int gap) {
  const auto bands = BandsOf(StaveReaches(song, 0, kNoTick), device, gap, song.GetStaves(),
                             std::numeric_limits<int>::max());
  if (bands.empty()) return 0;
  return stavegeometry::BandTop(bands.back().band) +
         stavegeometry::BandHeight(bands.back().band, gap);
}

std::vector<PlacedStave> SystemRoom::BandsOf(const StaveReaches& reaches,
                                             graphics::OutputDeviceType device, int gap,
                                             std::span<const std::shared_ptr<Stave>> staves,
                                             int most) {
  std::vector<Room> rooms;
  std::vector<const Reach*> reachOf;
  for (const auto& stave : staves) {
    if (!stave->IsShownOn(device)) continue;
    const Reach* reach = reaches.Of(*stave);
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
