// A MIDI file cut short opens with what could be read, and the user is told what was lost.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

}  // namespace
}  // namespace qv::test
