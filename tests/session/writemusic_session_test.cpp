// Session: music written with the mouse and the note-entry keys on the empty song a start
// gives (notes, a rest, a beam, a tie, a lyric), each step undone and redone, saved through
// Save As, and the program started again on the saved score: the page shows what the engine
// draws for that file, and a second save gives the same bytes.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>

#include "qvcore/palettes/iconbuttons.h"
#include "qvcore/palettes/palettebutton.h"
#include "qvcore/palettes/propertybuttons.h"
#include "session/sessiontest.h"
#include "session/writingsession.h"
#include "support/session/framebuttons.h"
#include "support/session/screenpage.h"
#include "support/session/songnotes.h"
#include "support/session/staveonscreen.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kCrotchet = 4;

class WritingSession : public SessionTest {
 protected:
  // Starts on the empty song and finds its first stave.
  bool StartOnTheEmptySong() {
    const auto page = StartUntilPainted({});
    if (!page) return false;
    page_ = *page;
    const Image empty = Grab();
    stave_ = FindFirstStave(empty);
    return stave_ && stave_->barLines.size() >= 4;
  }

  [[nodiscard]] Image Grab() { return session.Display().Grab(page_); }

  // x at a fraction of bar n (1-based) of the first stave, in the page window.
  [[nodiscard]] int InBar(int bar, double fraction) const {
    const auto& lines = stave_->barLines;
    return lines[bar - 1] + static_cast<int>(fraction * (lines[bar] - lines[bar - 1]));
  }

  void ClickTool(int toolId) { ClickUntilCurrent(page_, ToolButtonCentre(page_, toolId), toolId); }
  void ClickPage(int x, int y) { session.Display().Click(page_.x + x, page_.y + y); }
  void DragPage(int fromX, int fromY, int toX, int toY) {
    session.Display().Drag(page_.x + fromX, page_.y + fromY, page_.x + toX, page_.y + toY);
  }

  // The page once it differs from `before` and has stopped changing.
  std::optional<Image> WaitForChange(const Image& before) {
    if (!session.WaitUntil(
            [&] { return Compare(Grab(), before, kChannelTolerance).differing > 20; }, 5s)) {
      return std::nullopt;
    }
    return Settled();
  }
  Image Settled() { return SettledGrab(page_); }

  // Whether the area of the page comes to look exactly as in `expected`.
  bool ComesToShow(const Image& expected, const ScreenRect& area) {
    const Image wanted = Cropped(expected, area);
    return session.WaitUntil([&] { return SamePicture(Cropped(Grab(), area), wanted); });
  }

  // Ctrl+Z gives back the page before the step, Ctrl+Y the page after it.
  void ExpectUndoAndRedo(const std::string& what, const Image& before, const Image& after) {
    session.Step("undo and redo " + what);
    const auto area = ChangedArea(before, after, kChannelTolerance);
    ASSERT_TRUE(area);
    session.Keys("ctrl+z");
    const bool undone = ComesToShow(before, *area);
    EXPECT_TRUE(undone) << "undo left " << what << " on the page";
    if (!undone) KeepPictures("undo", before, after);
    session.Keys("ctrl+y");
    const bool redone = ComesToShow(after, *area);
    EXPECT_TRUE(redone) << "redo did not bring " << what << " back";
    if (!redone) KeepPictures("redo", before, after);
  }

  // The pictures of a step that went wrong, beside the log and screenshot of the report.
  void KeepPictures(const std::string& name, const Image& before, const Image& after) {
    const auto folder = session.KeepForReport();
    before.WritePng(folder / (name + "-before.png"));
    after.WritePng(folder / (name + "-after.png"));
    Grab().WritePng(folder / (name + "-shown.png"));
  }

  // A note-entry key, the note tool from the tool bar, a click on the stave's middle line:
  // where the new note's head stands, after its undo and redo.
  std::optional<int> WriteNote(const std::string& what, const char* key, int x) {
    session.Step("write " + what);
    const Image before = Grab();
    session.Keys(key);
    ClickTool(kNoteTool);
    ClickPage(x, stave_->Middle());
    ClickTool(kPointerTool);
    const auto after = WaitForChange(before);
    if (!after) {
      ADD_FAILURE() << "nothing was written\n" << session.Where();
      return std::nullopt;
    }
    ExpectUndoAndRedo(what, before, *after);
    return ChangedColumnsMiddle(before, *after, stave_->Middle(), stave_->Gap() / 2,
                                kChannelTolerance);
  }

  // The rest palette from the Palette menu, its button of a crotchet rest, a click on the
  // stave; the palette is hidden again before the page is looked at.
  void WriteRest(int x) {
    const std::string what = "a crotchet rest from the Rests palette";
    session.Step("write " + what);
    const Image before = Grab();
    ASSERT_TRUE(session.Menu("p", "r")) << "the Palette menu did not open and close\n"
                                        << session.Where();
    std::optional<ScreenRect> palette;
    ASSERT_TRUE(session.WaitUntil([&] {
      return (palette = ShownPaletteTop(Grab(), before)).has_value();
    })) << "the Rests palette did not show\n"
        << session.Where();
    const Image withPalette = Settled();
    const auto rests = RestButtons();
    const auto crotchet = std::ranges::find(rests, kCrotchet, &RestButton::noteType);
    ASSERT_NE(crotchet, rests.end());
    const ScreenPoint button = PaletteButtonCentre(
        {page_.x + palette->x, page_.y + palette->y, palette->width, palette->height},
        crotchet->button);
    ClickUntilCurrent(page_, button, kNoteTool);
    ClickPage(x, stave_->Middle());
    ClickTool(kPointerTool);
    const auto paletteArea = ChangedArea(before, withPalette, kChannelTolerance);
    ASSERT_TRUE(paletteArea);
    ASSERT_TRUE(session.Menu("p", "r")) << "the Palette menu did not open and close\n"
                                        << session.Where();
    ASSERT_TRUE(ComesToShow(before, *paletteArea)) << "the Rests palette did not hide\n"
                                                   << session.Where();
    const Image after = Settled();
    ASSERT_GT(Compare(after, before, kChannelTolerance).differing, 20u) << "no rest was written\n"
                                                                        << session.Where();
    ExpectUndoAndRedo(what, before, after);
  }

  // A drag with a tie or beam tool from one head on the middle line to another; a question
  // that comes up is answered with Return (OK).
  void Join(const std::string& what, int toolId, int fromX, int toX, bool asks) {
    session.Step(what);
    const Image before = Grab();
    ClickTool(toolId);
    DragPage(fromX, stave_->Middle(), toX, stave_->Middle());
    if (asks) {
      EXPECT_TRUE(session.AnswerDialog("Return")) << "no question came up\n" << session.Where();
    }
    ClickTool(kPointerTool);
    const auto after = WaitForChange(before);
    ASSERT_TRUE(after) << "nothing was drawn\n" << session.Where();
    ExpectUndoAndRedo(what, before, *after);
  }

  // The lyric tool, a click below the stave, the text typed into the status line, Return.
  void WriteLyric(int x, const std::string& text) {
    const std::string what = "the lyric \"" + text + "\"";
    session.Step("write " + what);
    ClickTool(kLyricTool);
    ClickPage(x, stave_->lines[4] + 3 * stave_->Gap());
    // The click shows the insertion marker there; the lyric is what comes after.
    const Image before = Settled();
    for (const char c : text) session.Keys(std::string(1, c));
    session.Keys("Return");
    ClickTool(kPointerTool);
    const auto after = WaitForChange(before);
    ASSERT_TRUE(after) << "no lyric was written\n" << session.Where();
    ExpectUndoAndRedo(what, before, *after);
  }

  ScreenRect page_;
  std::optional<StaveOnScreen> stave_;
};

TEST_F(WritingSession, MusicWrittenWithTheMouseAndKeysIsUndoneRedoneSavedAndReadBackTheSame) {
  const fs::path first = session.Home() / "written.qvw";
  const fs::path second = session.Home() / "written-again.qvw";
  ASSERT_TRUE(StartOnTheEmptySong()) << "no stave with three bars on the empty song's page\n"
                                     << session.Where();

  const auto quaver1 = WriteNote("a quaver (Q) in bar 1", "q", InBar(1, 0.55));
  ASSERT_TRUE(quaver1);
  const auto quaver2 = WriteNote("a second quaver in bar 1", "q", InBar(1, 0.8));
  ASSERT_TRUE(quaver2);
  const auto crotchet = WriteNote("a crotchet (C) in bar 2", "c", InBar(2, 0.5));
  ASSERT_TRUE(crotchet);
  WriteRest(InBar(3, 0.5));
  Join("beam the two quavers", kBeamTool, *quaver1, *quaver2, false);
  // The crotchet does not follow the second quaver at once: the tie asks first.
  Join("tie the second quaver to the crotchet", kTieTool, *quaver2, *crotchet, true);
  WriteLyric(*quaver1, "la");
  if (HasFailure()) return;

  SaveAs(first);
  ASSERT_TRUE(QuitByMenu()) << session.Where();
  const std::string saved = ReadFileBytes(first);
  // A rest is a symbol of the ornament kind.
  const std::map<std::string, int> written{
      {"Beam", 1}, {"Lyric", 1}, {"Note", 3}, {"Ornament", 1}, {"Tie", 1}};
  auto counts = SongObjectCounts(first);
  std::erase_if(counts, [&written](const auto& entry) { return !written.contains(entry.first); });
  EXPECT_EQ(counts, written) << "the saved file does not hold what was written";

  const auto again = StartUntilPainted({first.string()});
  ASSERT_TRUE(again) << session.Where();
  page_ = *again;
  const auto dpi =
      session.WaitForLog(std::regex(loglines::LogLinePattern(loglines::kPageWindowDpi)), 1s);
  ASSERT_TRUE(dpi) << session.Where();
  session.Step("compare the page with the engine's drawing of the saved file");
  const Image reference = RenderScreenPage(first, page_.width, page_.height, std::stoi((*dpi)[1]));
  const bool same = session.WaitUntil(
      [&] {
        return Compare(Grab(), reference, kChannelTolerance).Fraction() <= kMostDifferingFraction;
      },
      10s);
  EXPECT_TRUE(same) << "the song read back does not look as the engine draws it";
  if (!same) {
    const auto folder = session.KeepForReport();
    Grab().WritePng(folder / "shown.png");
    reference.WritePng(folder / "reference.png");
  }

  SaveAs(second);
  ASSERT_TRUE(QuitByMenu()) << session.Where();
  EXPECT_TRUE(ReadFileBytes(second) == saved) << "the second save differs";
}

}  // namespace
}  // namespace qv::test
