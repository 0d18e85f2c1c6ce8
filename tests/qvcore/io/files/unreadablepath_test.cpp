// Paths that lead to no regular file are refused by every open with the reason, never thrown
// past the handler nor opened for reading (a pipe would wait for a writer forever).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "qvcore/io/files/filehandlerfixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class UnreadablePathTest : public FileHandlerFixture {};

TEST_F(UnreadablePathTest, OpenAndMergeRefuseWhatIsNoRegularFileWithTheReason) {
  fs::create_symlink("loop.qvw", File("loop.qvw"));
  ASSERT_EQ(::mkfifo(File("pipe.qvw").c_str(), 0600), 0);
  fs::create_directories(File("folder.qvw"));
  const struct {
    const char* name;
    fs::path path;
    std::string reason;
  } cases[] = {
      {"loop of links", File("loop.qvw"),
       "The file cannot be read: Too many levels of symbolic links"},
      {"pipe", File("pipe.qvw"),
       "It is not a music file this program reads: it is not a regular file"},
      {"folder", File("folder.qvw"), "It is not a music file this program reads: it is a folder"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    MakeNamedSong("Mine");
    window.boxes.clear();
    EXPECT_FALSE(handler->Open(row.path, FilterList::Type::FileIn, true, true));
    dialogs.answers = {row.path};
    handler->CMMerge();
    ASSERT_EQ(window.boxes.size(), 2u);
    for (const auto& box : window.boxes)
      EXPECT_EQ(box.text, "Unable to open file " + row.path.string() + ". " + row.reason +
                              ". The song shown is unchanged.");
    EXPECT_EQ(CurrentTrackName(), "Mine");
  }
}

}  // namespace
}  // namespace qv::test
