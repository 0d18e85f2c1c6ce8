// The room a stave takes on a system comes from its notes on that system: a MIDI file whose
// stave has one far note in its first bar spaces the first system only, and every page then
// holds as many systems as fit. Finding that room looks up a stave's clef once for each run of
// ticks the clef holds, not once for each note.

#include "qvcore/layout/systemroom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <vector>

#include "qvcore/foundation/workcounts.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/clefkeyindex.h"
#include "support/generatedmidi.h"
#include "support/printedscore.h"
#include "support/tempfolder.h"

namespace qv::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kDefaultSpace = 4;  // line gaps above and below a stave the import makes

// Crotchets of the given keys, one after the other, 480 ticks each.
Bytes Crotchets(std::initializer_list<std::uint8_t> keys, int repeat = 1) {
  Bytes out;
  for (int time = 0; time < repeat; ++time) {
    for (const std::uint8_t key : keys)
      out.insert(out.end(), {0x00, 0x90, key, 64, 0x83, 0x60, 0x80, key, 0});
  }
  return out;
}

class SystemRoomTest : public ::testing::Test {
 protected:
  void Read(const std::vector<Bytes>& chunks) {
    const auto path = folder_.path / "song.mid";
    const Bytes bytes = MidiFileOf(1, chunks);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ASSERT_FALSE(score_.Read(path).has_value());
    pages_ = score_.CountPages();
    ASSERT_GT(pages_, 0);
  }

  const std::vector<std::shared_ptr<Ruler>>& SystemsOfPage(int page) {
    score_.BuildCountedPage(page);
    return score_.Context().GetLayout().GetRulers();
  }

  [[nodiscard]] int Gap() { return score_.Context().GetLineGap(); }
  [[nodiscard]] std::shared_ptr<Stave> StaveAt(std::size_t index) {
    return score_.Context().GetSong()->GetStaves().at(index);
  }

  TempFolder folder_;
  PrintedScore score_;
  int pages_ = 0;
};

// On the first system of a stave a high C, two ledger lines and more above the stave; on every
// other system notes on the middle line only.
TEST_F(SystemRoomTest, AFarNoteSpacesItsOwnSystemAndPagesHoldWhatFits) {
  Bytes notes = Crotchets({108, 71, 71, 71});
  const Bytes plain = Crotchets({71}, 4 * 160);
  notes.insert(notes.end(), plain.begin(), plain.end());
  Read({notes});
  const auto stave = StaveAt(0);
  // The stave's lines and the default spaces above and below them.
  const int plainHeight = Gap() * (kDefaultSpace + kDefaultSpace + 4);
  const auto& margins = score_.Context().GetPageSize().GetMargins();
  const int pageBottom = score_.Context().GetPageSize().GetPaperSize().height - margins.bottom;
  ASSERT_GE(pages_, 3);
  for (int page = 1; page < pages_; ++page) {
    SCOPED_TRACE(page);
    const auto& systems = SystemsOfPage(page);
    ASSERT_FALSE(systems.empty());
    for (const auto& system : systems) {
      const int height = system->GetBottom() - system->GetTop();
      if (page == 1 && system == systems.front()) {
        // C8 stands 18 steps above the top line.
        EXPECT_EQ(system->BandOf(*stave).above, 10);
        EXPECT_GT(height, plainHeight);
      } else {
        EXPECT_EQ(height, plainHeight) << "a system without the far note keeps the plain room";
      }
    }
    EXPECT_LE(systems.back()->GetBottom(), pageBottom);
    EXPECT_GT(systems.back()->GetBottom() + plainHeight, pageBottom)
        << "one more system would have fitted the page";
  }
}

// The room above and below a stave on a system is what its farthest heads there need, half a
// gap a step and half a gap for the head, never less than the stave's own space.
TEST_F(SystemRoomTest, EachStaveTakesTheRoomItsHighestAndLowestHeadsNeed) {
  struct Row {
    const char* name;
    Bytes notes;
    int above;
    int below;
  };
  // C8 stands 18 steps above a treble stave's top line; C1 11 below a bass stave's bottom line.
  const Row rows[] = {
      {"within the lines", Crotchets({60, 64, 79}), 4, 4},
      {"a high C", Crotchets({72, 108}), 10, 4},
      {"a low C in the bass clef", Crotchets({43, 24}), 4, 6},
  };
  std::vector<Bytes> chunks;
  for (const Row& row : rows) chunks.push_back(row.notes);
  Read(chunks);
  const auto& systems = SystemsOfPage(1);
  ASSERT_FALSE(systems.empty());
  int top = 0;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    const auto stave = StaveAt(i);
    EXPECT_EQ(stave->GetSpaceAbove(), kDefaultSpace) << "the stave keeps its own space";
    EXPECT_EQ(stave->GetSpaceBelow(), kDefaultSpace);
    const auto band = systems.front()->BandOf(*stave);
    EXPECT_EQ(band.top, top);
    EXPECT_EQ(band.above, rows[i].above);
    EXPECT_EQ(band.below, rows[i].below);
    top += Gap() * (band.above + band.below + 4);
  }
  EXPECT_EQ(systems.front()->GetBottom() - systems.front()->GetTop(), top);
}

class SystemRoomCost : public SystemRoomTest {};

// Staves whose clefs change now and then under many notes: the room of the whole song.
TEST_F(SystemRoomCost, EachStavesClefIsLookedUpOnceForEachRunOfTicksItHolds) {
  constexpr int kNotes = 640;
  Read({Crotchets({60, 64, 67, 72}, kNotes / 4), Crotchets({36, 43, 48, 40}, kNotes / 4)});
  const auto& song = *score_.Context().GetSong();
  const auto index = ClefKeyIndex::Of(song.GetKeySigList());
  std::uint64_t clefs = 0;
  for (const auto& stave : song.GetStaves()) clefs += index->ClefsOn(stave.get()).size();
  ASSERT_GE(clefs, 2u);

  const auto looked = WorkDone(Work::ClefsLookedUp);
  EXPECT_GT(SystemRoom::TallestSystem(song, graphics::OutputDeviceType::Printer, Gap()), 0);
  // Once to find the clef in force and once more for where it puts middle C.
  EXPECT_LE(WorkDone(Work::ClefsLookedUp) - looked, 2 * clefs);
}

}  // namespace
}  // namespace qv::test
