// Session: a score of more than a hundred pages walked with the keyboard alone: Page Down
// scrolls and then turns to the next page's top, Page Up turns back, Ctrl+G goes to the page
// typed (and to none for "p0"), Ctrl+End and Ctrl+Home go to the last and the first page.
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "session/sessiontest.h"
#include "support/generatedmidi.h"
#include "support/session/songnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kMostPagePresses = 30;

// Four tracks of quavers whose pitches do not repeat from page to page, so that no two pages
// look alike; 480 ticks to the crotchet.
std::vector<std::uint8_t> WanderingQuavers(int notesPerTrack) {
  std::vector<std::vector<std::uint8_t>> tracks;
  for (int track = 0; track < 4; ++track) {
    std::vector<std::uint8_t> events;
    for (int n = 0; n < notesPerTrack; ++n) {
      const auto key = static_cast<std::uint8_t>(48 + (n * 37 + track * 11 + n / 7) % 30);
      events.insert(events.end(), {0x00, static_cast<std::uint8_t>(0x90 | track), key, 80});
      AppendVarLen(events, 240);
      events.insert(events.end(), {static_cast<std::uint8_t>(0x80 | track), key, 0});
    }
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    tracks.push_back(std::move(events));
  }
  return MidiFileOf(1, tracks, 480);
}

class NavigationSession : public SessionTest {
 protected:
  [[nodiscard]] Image Grab() { return session.Display().Grab(page_); }

  // The page once the program has painted it.
  Image Settled() { return SettledGrab(page_); }

  // The keys, and the page once it has settled after them.
  Image Press(const char* keys) {
    const Image before = Grab();
    session.Keys(keys);
    return SettledAfterChange(before);
  }

  // Ctrl+G with the text typed into the Go To dialog.
  Image GoTo(const std::string& text) {
    const Image before = Grab();
    session.Keys("ctrl+g");
    EXPECT_TRUE(session.AnswerDialogAfterTyping(text, "Return")) << session.Where();
    return SettledAfterChange(before);
  }

  // A busy program may not have begun to paint when the page is first looked at: the page is
  // given up to the busy limit to change before it is taken as settled. Every key pressed here
  // changes the page.
  Image SettledAfterChange(const Image& before) {
    session.WaitUntil([&] { return Compare(Grab(), before, 0).differing > 0; });
    return Settled();
  }

  // Page Down until the page shows `wanted`; the presses it took, or 0 when it never did.
  int PageDownUntil(const Image& wanted) {
    for (int press = 1; press <= kMostPagePresses; ++press) {
      if (SamePage(Press("Next"), wanted)) return press;
    }
    return 0;
  }

  ScreenRect page_;
};

TEST_F(NavigationSession, AHundredPageScoreIsWalkedWithTheKeyboard) {
  const fs::path score = session.Home() / "long.mid";
  {
    const auto bytes = WanderingQuavers(6000);
    std::ofstream(score, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  const int pages = PrintedPageCount(score);
  ASSERT_GE(pages, 100);
  const auto page = StartUntilPainted({score.string()});
  ASSERT_TRUE(page) << session.Where();
  page_ = *page;
  const Image first = Settled();

  session.Step("go to page 2 (Ctrl+G p2), back to the start (Ctrl+Home)");
  const Image second = GoTo("p2");
  ASSERT_FALSE(SamePage(second, first)) << "Go To p2 did not turn the page\n" << session.Where();
  EXPECT_TRUE(SamePicture(Press("ctrl+Home"), first)) << "Ctrl+Home did not show page 1's top";

  session.Step("Page Down through page 1 until page 2's top shows");
  const int presses = PageDownUntil(second);
  ASSERT_GT(presses, 0) << "Page Down never turned to page 2\n" << session.Where();
  EXPECT_GT(presses, 1) << "Page Down turned the page before scrolling down page 1";

  session.Step("Page Up back onto page 1");
  const Image back = Press("Prior");
  EXPECT_FALSE(SamePage(back, second)) << "Page Up at a page's top did not turn back";
  EXPECT_FALSE(SamePage(back, first)) << "Page Up turned back to page 1's top, not its bottom";

  session.Step("Go To p50, and the same page reached from p49 with Page Down");
  const Image fiftieth = GoTo("p50");
  EXPECT_FALSE(SamePage(fiftieth, first));
  GoTo("p49");
  EXPECT_GT(PageDownUntil(fiftieth), 0) << "Page Down from page 49 never showed Go To's page 50";

  session.Step("Go To p0 is refused with a message and changes nothing");
  const Image before = Settled();
  session.Keys("ctrl+g");
  EXPECT_TRUE(session.AnswerDialogAfterTyping("p0", "Return")) << session.Where();
  const auto refusal = session.AnswerDialog("Return");
  ASSERT_TRUE(refusal) << session.Where();
  EXPECT_NE(refusal->text.find("There is no page 0"), std::string::npos) << refusal->text;
  // The refusal's box leaves a part to repaint; what the view shows then is what counts.
  EXPECT_TRUE(session.WaitUntil([&] { return SamePicture(Grab(), before); }))
      << "Go To p0 moved the view";

  session.Step("Ctrl+End shows the last page, Ctrl+Home the first");
  const Image last = Press("ctrl+End");
  EXPECT_FALSE(SamePage(last, fiftieth));
  EXPECT_FALSE(SamePage(last, first));
  EXPECT_TRUE(SamePicture(Press("ctrl+Home"), first)) << "Ctrl+Home did not come back to page 1";

  ASSERT_TRUE(QuitByMenu()) << session.Where();
}

}  // namespace
}  // namespace qv::test
