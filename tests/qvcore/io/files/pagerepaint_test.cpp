// The page window after a song was read: repainted whole (with erasing, then without) after a
// new, opened, merged or template song, scrolled to the top after new and open, and left
// alone by a read that failed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filehandlerfixture.h"
#include "qvcore/model/track.h"
#include "qvcore/view/repaintpagewindow.h"
#include "qvcore/view/viewsignals.h"
#include "support/fakepagewindow.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class PageRepaintTest : public FileHandlerFixture {
 protected:
  PageRepaintTest() { context.pageWindow = &page; }
  ~PageRepaintTest() override { context.pageWindow = nullptr; }

  // A score file holding one track of that name; a different song is current afterwards.
  fs::path ScoreFile(const std::string& name) {
    MakeNamedSong(name);
    dialogs.answers.push_back(File(name + ".qvw"));
    EXPECT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
    MakeNamedSong("Current");
    return File(name + ".qvw");
  }
  // Erase-then-repaint pairs among the page window's invalidations.
  int Repaints() const {
    int pairs = 0;
    for (std::size_t i = 0; i + 1 < page.invalidations.size(); ++i)
      pairs += page.invalidations[i] && !page.invalidations[i + 1];
    return pairs;
  }

  FakePageWindow page;
};

TEST_F(PageRepaintTest, EachReadSongRepaintsThePageAndNewAndOpenGoToTheTop) {
  const struct {
    const char* name;
    std::function<void()> run;
    int repaints;
    int scrollsToTop;
  } rows[] = {
      {"open",
       [this] {
         EXPECT_TRUE(handler->Open(ScoreFile("Opened"), FilterList::Type::Default, false, false));
       },
       1, 1},
      {"new from a template",
       [this] {
         dialogs.answers.push_back(ScoreFile("Template"));
         handler->CMFileNew();
       },
       1, 1},
      {"merge",
       [this] {
         dialogs.answers.push_back(ScoreFile("Merged"));
         handler->CMMerge();
       },
       1, 0},
      {"the template at start-up",
       [this] {
         config->SetString("Files.Prototype", ScoreFile("Prototype").string());
         folders->Setup(config.get());
         folders->FindDefaultTemplate(config.get());
         handler->LoadTemplateFile();
       },
       1, 0},
      {"a damaged file",
       [this] {
         WriteText(File("broken.qvw"), "not a score");
         EXPECT_FALSE(handler->Open(File("broken.qvw"), FilterList::Type::Default, false, false));
       },
       0, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.run();
    EXPECT_EQ(Repaints(), row.repaints);
    EXPECT_EQ(window.scrollsToTop, row.scrollsToTop);
    page.invalidations.clear();
    window.scrollsToTop = 0;
  }
}

// The track and stave palettes refill on these signals: after an open they must read the
// song that was opened, not the one shown before.
TEST_F(PageRepaintTest, TheTrackAndStaveListsAreToldOnceTheOpenedSongIsShown) {
  const fs::path opened = ScoreFile("Opened");
  std::vector<std::string> seen;
  const auto record = [this, &seen](const char* list) {
    const auto song = context.GetSong();
    seen.push_back(std::string(list) + " " + song->GetTracks().front()->GetName());
  };
  const auto tracks =
      notifier.Subscribe(view::kTracksChanged, INotifier::IdFunction([&] { record("tracks"); }));
  const auto staves =
      notifier.Subscribe(view::kStavesChanged, INotifier::IdFunction([&] { record("staves"); }));
  ASSERT_TRUE(handler->Open(opened, FilterList::Type::Default, false, false));
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], "tracks Opened");
  EXPECT_EQ(seen.back(), "staves Opened");
}

TEST_F(PageRepaintTest, NothingIsRepaintedWithoutASongOrAWindow) {
  RepaintPageWindow(nullptr, &page);
  EXPECT_TRUE(page.invalidations.empty());
  const auto song = MakeNamedSong("Tune");
  RepaintPageWindow(song.get(), nullptr);
  RepaintPageWindow(song.get(), &page);
  EXPECT_EQ(page.invalidations, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace qv::test
