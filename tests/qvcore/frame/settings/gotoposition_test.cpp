// Go To shows the page or bar asked for, or refuses one the song does not have with a message;
// digits typed alone in its dialog name what the Page and Bar radios have chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/context/statefactory.h"
#include "qvcore/dlg/gotoform.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/settings/settingsservices.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/songfixture.h"
#include "support/fakepagewindow.h"

namespace qv::test {
namespace {

constexpr Tick kBarTicks = 960;  // four-four
constexpr Tick kPageTicks = 2 * kBarTicks;

// Lays out two bars per page up to the end of the music.
class TwoBarPages final : public IRulerConstructor {
 public:
  void ConstructRulers(IQVContext*, INotifier*, graphics::OutputDeviceType, int page, Tick start,
                       const TextMeasureFn&) override {
    // A full page ends 1920 ticks after its start, so the first one runs from 0 to 1920. A page
    // that would run past the music is cut at musicEnd.
    pages->SetPage(page, start, std::min(start + kPageTicks, musicEnd));
  }
  PageDetails* pages = nullptr;
  Tick musicEnd = 0;
};

class GotoPositionTest : public SongTest {
 protected:
  GotoPositionTest() {
    pageSize.SetPaperSize({10000, 14000});
    context.pageSize = &pageSize;
    context.pageDetails = &pages;
    context.pageWindow = &pageWindow;
    context.stateFactory = &state;
    // pages and rulers refer to each other: pages receives &rulers when it is built, and rulers
    // can receive pages only afterwards. ConstructRulers dereferences this pointer, so it must be
    // set before any page is laid out.
    rulers.pages = &pages;
    stave = MakeTestStave("Piano");
    song->AddToList(stave);
    commands.Register(router);
    // Six bars of music: three pages.
    song->AddToList(MakeNote(6 * kBarTicks - 240, 60, stave));
    // Has to follow the adding of the note, because the end of the song is read once here and not
    // updated later.
    rulers.musicEnd = song->GetEndOfSongTick() + 1;
  }

  PageSize pageSize;
  TwoBarPages rulers;
  PageDetails pages{&context, &notifier, &rulers, [] { return TextMeasureFn{}; }};
  FakePageWindow pageWindow;
  StateFactory state;
  SettingsFakes fakes;
  SettingsNavigationCommands commands{fakes.Services(context, notifier)};
  CommandRouter router{false};
  std::shared_ptr<Stave> stave;
};

TEST_F(GotoPositionTest, APositionTheSongHasIsShownAndOneItHasNotIsRefusedWithAMessage) {
  struct Case {
    const char* name;
    records::GotoArgs answer;
    int page;                      // the current page after it
    std::optional<Tick> markerAt;  // the marker's tick, when it moved
    const char* warning;           // empty when none
  };
  // Pages and bars count from one, so bar 6 starts at tick 5 * 960 = 4800. A page request changes
  // the current page and leaves the marker alone; a bar request moves the marker while the current
  // page stays 1. The 400-digit number fits no integer type, and its message repeats only the
  // first twelve digits and the length.
  const Case cases[] = {
      {"the last page", {"3", true}, 3, {}, ""},
      {"a page after the end",
       {"12", true},
       1,
       {},
       "There is no page 12: the song ends on page 3."},
      {"page 0", {"0", true}, 1, {}, "There is no page 0."},
      {"the last bar", {"6", false}, 1, 5 * kBarTicks, ""},
      {"a bar after the end", {"7", false}, 1, {}, "There is no bar 7: the song ends in bar 6."},
      {"a 400-digit bar, repeated shortened",
       {std::string(400, '9'), false},
       1,
       {},
       "There is no bar 999999999999... (400 digits)."},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Every row starts on page 1 with empty records, so a refused request must leave page 1
    // current and the result does not depend on the row before.
    pages.GotoPage(graphics::OutputDeviceType::Display, 1);
    fakes.view.markers.clear();
    fakes.dialogs.warnings.clear();
    fakes.dialogs.gotoDialog.Answer(row.answer);
    ASSERT_TRUE(router.Run(cmd::Goto));
    EXPECT_EQ(context.currentPage, row.page);
    // An ASSERT, since the check below reads the first marker.
    ASSERT_EQ(fakes.view.markers.size(), row.markerAt ? 1U : 0U);
    if (row.markerAt) {
      EXPECT_EQ(fakes.view.markers[0].tick, *row.markerAt);
    }
    // An empty warning text stands for no warning at all, not for a warning with empty text.
    const std::vector<std::string> warnings =
        *row.warning == '\0' ? std::vector<std::string>{} : std::vector<std::string>{row.warning};
    EXPECT_EQ(fakes.dialogs.warnings, warnings);
  }
}

TEST(GotoDigitsTest, DigitsTypedAloneNameWhatTheRadiosHaveChosen) {
  for (const bool page : {true, false}) {
    SCOPED_TRACE(page ? "Page chosen" : "Bar chosen");
    records::GotoArgs args{"1", page};
    dlg::GotoForm form{args};
    form.Open();
    dlg::FormState& state = form.State();
    // SetText changes only the form's state, so the test sends the TextChanged event itself to let
    // the form react as it would to typing.
    state.SetText(dlg::GotoForm::kText, "5");
    form.OnControl(dlg::GotoForm::kText, dlg::ControlEvent::TextChanged);
    EXPECT_EQ(state.IsChecked(dlg::GotoForm::kPage), page);
    // Accept returns false here and still copies the form into args: the text changes from 1 to 5,
    // and the Page or Bar choice stays as it was given.
    EXPECT_FALSE(form.Accept());
    EXPECT_EQ(args.text, "5");
    EXPECT_EQ(args.isPage, page);
  }
}

}  // namespace
}  // namespace qv::test
