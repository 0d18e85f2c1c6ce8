// A MIDI file cut short opens with what could be read, and the user is told what was lost.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "paths/testpaths.h"
#include "qvcore/io/files/filehandlerfixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class PartialReadTest : public FileHandlerFixture {
 protected:
  // The first `share` of the bytes of a corpus file.
  fs::path CutShort(const fs::path& whole, double share) {
    const std::string bytes = Contents(whole);
    const fs::path cut = File("cut " + whole.filename().string());
    std::ofstream(cut, std::ios::binary)
        << bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * share));
    return cut;
  }
};

const fs::path kBach = TestDataDir() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";

TEST_F(PartialReadTest, AFileCutShortOpensWithWhatWasReadAndSaysWhatWasLost) {
  for (const double share : {0.1, 0.5, 0.9}) {
    SCOPED_TRACE(share);
    window.boxes.clear();
    const fs::path cut = CutShort(kBach, share);
    if (!handler->Open(cut, FilterList::Type::Default, false, false)) {
      // Nothing usable: refused with a message, never silently.
      ASSERT_EQ(window.boxes.size(), 1u);
      EXPECT_EQ(window.boxes[0].icon, io::IFileHandlerWindow::Icon::Error);
      continue;
    }
    EXPECT_EQ(context.GetSongFileName(), cut);
    ASSERT_EQ(window.boxes.size(), 1u) << "no word of what the file lost";
    const std::string& text = window.boxes[0].text;
    EXPECT_EQ(window.boxes[0].icon, io::IFileHandlerWindow::Icon::Warning);
    EXPECT_NE(text.find(cut.string()), std::string::npos) << text;
    EXPECT_NE(text.find("cut short"), std::string::npos) << text;
  }
}

TEST_F(PartialReadTest, AWholeFileOpensWithoutAWarning) {
  ASSERT_TRUE(handler->Open(kBach, FilterList::Type::Default, false, false));
  EXPECT_TRUE(window.boxes.empty()) << window.boxes.front().text;
}

// The box that lists what a read lost stays within a screen: each kind of loss once with how
// often it came, and at most twelve lines.
TEST(LossSummaryTest, RepeatedLossesAreCountedAndTheListIsBounded) {
  const std::vector<std::string> notes(201, "Note out of range.");
  EXPECT_EQ(FileHandler::SummarisedLosses(notes),
            std::vector<std::string>{"Note out of range. (201 times)"});
  std::vector<std::string> mixed{"Stave number 300 out of range.", "Note out of range.",
                                 "Note out of range."};
  EXPECT_EQ(
      FileHandler::SummarisedLosses(mixed),
      (std::vector<std::string>{"Stave number 300 out of range.", "Note out of range. (2 times)"}));
  std::vector<std::string> many;
  for (int kind = 0; kind < 30; ++kind) many.push_back("loss " + std::to_string(kind));
  const auto lines = FileHandler::SummarisedLosses(many);
  ASSERT_EQ(lines.size(), 12U);
  EXPECT_EQ(lines[10], "loss 10");
  EXPECT_EQ(lines[11], "and 19 other kinds of loss (see the log)");
  many.resize(12);
  EXPECT_EQ(FileHandler::SummarisedLosses(many), many);
}

}  // namespace
}  // namespace qv::test
