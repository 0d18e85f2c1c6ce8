// A MIDI file opens at the stave size its own staves need for a system to fit a page, and one
// step smaller where that lets a page hold two, whatever was open before it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "qvcore/io/files/filehandlerfixture.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class MidiStaveSizeTest : public FileHandlerFixture {
 protected:
  // A letter page with half-inch margins, in the layout's units.
  void SetUp() override {
    pageSize->SetPaperSize({10795, 13970});
    pageSize->SetMargins({635, 635, 635, 635});
  }

  // A MIDI file of one note in each of `tracks` tracks, on a stave of its own each.
  fs::path Tracks(int tracks) {
    const fs::path path = File(std::to_string(tracks) + " tracks.mid");
    const auto bytes = ManyTrackFile(tracks);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  int OpenedLineGap(int tracks) {
    EXPECT_TRUE(handler->Open(Tracks(tracks), FilterList::Type::Default, false, false));
    return context.GetLineGap();
  }
};

TEST_F(MidiStaveSizeTest, EachFileOpensAtTheSizeOfItsOwnStaves) {
  context.SetLineGap(100);
  std::vector<int> sizes;
  for (const int tracks : {2, 30, 2, 12, 2}) sizes.push_back(OpenedLineGap(tracks));
  EXPECT_EQ(sizes, (std::vector<int>{100, 50, 100, 75, 100}));
}

// Five staves at 100 leave room for a second system on the page; six do not, and at 75 a page
// holds two of them instead of one above a half-blank page. Eight at 75 would still be one a
// page; twelve take 75 to fit one system, and one step smaller still holds only one.
TEST_F(MidiStaveSizeTest, APageHoldsTwoSystemsWhereOneStepSmallerAllowsIt) {
  std::vector<int> sizes;
  for (const int tracks : {5, 6, 8, 12}) sizes.push_back(OpenedLineGap(tracks));
  EXPECT_EQ(sizes, (std::vector<int>{100, 75, 100, 75}));
}

TEST_F(MidiStaveSizeTest, ASmallSizeChosenBeforeDoesNotShrinkTheNextFile) {
  context.SetLineGap(50);
  EXPECT_EQ(OpenedLineGap(2), 100);
}

}  // namespace
}  // namespace qv::test
