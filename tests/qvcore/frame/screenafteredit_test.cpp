// What the page window shows after an edit, its updates delivered as the window thread delivers
// them and only the damaged area painted again, is what a fresh build of the page shows: no
// words run together, no sign half drawn, no spacing left from before the edit.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/gdiwrappers.h"
#include "drawing/pagedrawing.h"
#include "paths/testpaths.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/pagebuild.h"
#include "qvcore/display/pagetextmeasure.h"
#include "qvcore/frame/displayupdates.h"
#include "qvcore/layout/rulerconstructor.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/wholelistwalks.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/view/viewsettings.h"
#include "support/pictureink.h"
#include "support/printedscore.h"
#include "support/queuedispatcher.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;

constexpr int kScreenDpi = 110;
constexpr int kQuaver = 120;
constexpr int kGMajor = 9;
constexpr int kF5 = 45;
constexpr int kG4 = 39;

// The page window's way of painting, without a window: damage is gathered into one box, and
// the next paint clips to that box, paints it white, builds the page first when the display
// list asks for it, and draws the objects that meet the box.
class ScreenPage final : public IPageWindow {
 public:
  explicit ScreenPage(PrintedScore& score)
      : score_(score),
        store_(gdi::Surface::MakeImage(PaperPixels(), kScreenDpi, Device::Display).value()) {}

  // Builds and paints the whole page, as opening the song or Shift+F5 does.
  void Rebuild() {
    BuildMusicFonts();
    score_.Context().GetDisplayList().Flush();
    Invalidate(true);
    Paint();
  }

  void Paint() {
    if (!damage_) return;
    const geom::Rect<int> box = *damage_;
    damage_.reset();
    cairo_t* cr = store_->Cairo();
    cairo_save(cr);
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_clip(cr);
    store_->PaintWhite();
    {
      gdi::DeviceContext dc(*store_);
      SetWorld(dc);
      IDisplayList& list = score_.Context().GetDisplayList();
      if (list.NeedsRebuild()) DoPage(dc);
      const geom::Point<int> from = dc.DPtoLP({box.left, box.top});
      const geom::Point<int> to = dc.DPtoLP({box.right, box.bottom});
      list.ShowObjects(dc, {from.x, from.y, to.x, to.y});
    }
    cairo_restore(cr);
  }

  [[nodiscard]] const gdi::Surface& Store() const { return *store_; }

  void SetWorld(gdi::DeviceContext& dc) override {
    graphics::win::SetupPrinterMapping(dc, score_.Context().GetPageSize().GetPaperSize());
  }
  void DoPage(gdi::DeviceContext&) override {
    QVContext& context = score_.Context();
    const PageRange range = context.GetPageDetails().GetPage(context.GetCurrentPage());
    BuildPage(context, *context.GetNotifier(), rulers_, Device::Display, range.startTick,
              PageTextMeasure());
  }
  void Invalidate(bool) override {
    Damage({0, 0, store_->PixelSize().width, store_->PixelSize().height});
  }
  void InvalidateLogicalRect(const geom::Rect<int>& rect) override {
    gdi::DeviceContext dc(*store_);
    SetWorld(dc);
    const auto a = dc.LPtoDP({rect.left, rect.top});
    const auto b = dc.LPtoDP({rect.right, rect.bottom});
    Damage({std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::max(a.x, b.x) + 2,
            std::max(a.y, b.y) + 2});
  }
  void ShowWaitCursor(bool) override {}
  void BuildMusicFonts() override {
    QVContext& context = score_.Context();
    const auto song = context.GetSong();
    const MusicFontFaces faces = MusicFontFacesOf(context.GetControlFlags(), song.get());
    graphics::win::BuildMusicFonts(fonts_, faces.primary, faces.secondary, context.GetLineGap(),
                                   faces.graceSize);
  }
  void DrawHorizontalGuide(gdi::DeviceContext&, int) override {}
  void DrawVerticalGuide(gdi::DeviceContext&, int) override {}
  void DrawSymbol(gdi::DeviceContext& dc, SymbolIndex symbol, const geom::Point<int>& at) override {
    graphics::win::DrawSymbol(dc, symbol, at, fonts_);
  }
  void DrawHandle(gdi::DeviceContext&, const geom::Point<int>&) override {}
  void HighlightHandle(const geom::Point<int>&) override {}
  void UnHighlightHandle(const geom::Point<int>&) override {}
  void ShowHandles(gdi::DeviceContext&) override {}
  [[nodiscard]] geom::Size<int> GetTextExtent(gdi::DeviceContext&, const IFont& font,
                                              const std::string& text) override {
    return PageTextMeasure()(&font, text);
  }

 private:
  geom::Size<int> PaperPixels() const {
    const auto paper = PrintedScore::kLetter;
    return {paper.width * kScreenDpi / PrintedScore::kUnitsPerInch,
            paper.height * kScreenDpi / PrintedScore::kUnitsPerInch};
  }
  void Damage(const geom::Rect<int>& rect) {
    damage_ = damage_ ? geom::Rect<int>{std::min(damage_->left, rect.left),
                                        std::min(damage_->top, rect.top),
                                        std::max(damage_->right, rect.right),
                                        std::max(damage_->bottom, rect.bottom)}
                      : rect;
  }

  PrintedScore& score_;
  RulerConstructor rulers_;
  MusicFonts fonts_;
  std::unique_ptr<gdi::Surface> store_;
  std::optional<geom::Rect<int>> damage_;
};

// A song of one track on one treble stave in 4/4, written by the test and then shown on its
// first page, with the page window's way of painting and its updates delivered as the window
// thread delivers them.
class ScreenPageTest : public ::testing::Test {
 protected:
  explicit ScreenPageTest(const std::string& name) : written(score.Context(), score.NewSong()) {
    EXPECT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
    written.AddTimeSig(0, 4, 4);
    track = written.AddTrack(name, 0);
    stave = written.AddStave(name, WrittenSong::kTrebleClef);
  }
  ~ScreenPageTest() override { score.Context().SetPageWindow(nullptr); }

  // Opens the song written so far and builds its first page.
  void ShowFirstPage() {
    score.Open(written.Song());
    QVContext& context = score.Context();
    context.SetPageWindow(&screen);
    context.SetCurrentPage(1);
    context.GetPageDetails().GotoPage(Device::Display, 1);
    // The updates of the writing are spent before the page is first built.
    (void)dispatcher.RunPending();
    screen.Rebuild();
  }

  // The pixels where the screen differs from a fresh build of the page.
  int DifferenceFromAFreshPage() {
    ScreenPage fresh(score);
    score.Context().SetPageWindow(&fresh);
    fresh.Rebuild();
    const int differ = Difference(screen.Store(), fresh.Store()).count;
    score.Context().SetPageWindow(&screen);
    return differ;
  }

  PrintedScore score;
  WrittenSong written;
  std::shared_ptr<Track> track;
  std::shared_ptr<Stave> stave;
  ScreenPage screen{score};
  QueueDispatcher dispatcher;
  DisplayUpdates updates{&score.Context(), score.Context().GetNotifier(), &dispatcher};
};

// One bar in G major: a G with the word "Nun", a written F natural, a plain F (natural from the
// one before it) with the word "danket", then a G.
class ScreenAfterEdit : public ScreenPageTest {
 protected:
  ScreenAfterEdit() : ScreenPageTest("Voice") {
    written.AddKeySig(stave, 0, kGMajor);
    first = written.AddNote(track, stave, 0, kG4, 2 * kQuaver);
    natural = written.AddNote(track, stave, 2 * kQuaver, kF5, 2 * kQuaver, accidental::kNatural);
    plain = written.AddNote(track, stave, 4 * kQuaver, kF5, 2 * kQuaver);
    (void)written.AddNote(track, stave, 6 * kQuaver, kG4, 2 * kQuaver);
    word = AddLyric(0, "Nun");
    (void)AddLyric(4 * kQuaver, "danket");
    ShowFirstPage();
  }

  std::shared_ptr<Lyric> AddLyric(Tick tick, const std::string& text) {
    QVContext& context = score.Context();
    auto lyric = std::make_shared<Lyric>(&context, written.Song(), context.GetNotifier(),
                                         context.GetUndoManager(), track, stave, tick, 25, 0, text,
                                         SharedFont(context.GetDefaultFont()), 0);
    written.Song()->AddToList(lyric);
    return lyric;
  }

  // The edit as one user action: its operation, its sounds kept, its updates delivered, and
  // the damage painted.
  template <typename Edit>
  void Run(const std::string& name, Edit edit) {
    const auto song = written.Song();
    song->StartNewOperation(name, kUndoableOperation);
    edit(*song);
    song->KeepSounds();
    (void)dispatcher.RunPending();
    screen.Paint();
  }

  std::shared_ptr<Note> first;
  std::shared_ptr<Note> natural;
  std::shared_ptr<Note> plain;
  std::shared_ptr<Lyric> word;
};

TEST_F(ScreenAfterEdit, AWordAddedBesideAnotherTakesItsRoomAtOnce) {
  Run("Add Lyric", [&](ISong&) { (void)AddLyric(2 * kQuaver, "wonderfully-wonderfully"); });
  EXPECT_EQ(DifferenceFromAFreshPage(), 0);
}

TEST_F(ScreenAfterEdit, ANaturalACutBringsIsDrawnWhole) {
  Run("Cut", [&](ISong& song) { song.DetachFromList(natural, 2); });
  ASSERT_EQ(plain->GetAccidental(), accidental::kNatural);
  EXPECT_EQ(DifferenceFromAFreshPage(), 0);
}

TEST_F(ScreenAfterEdit, ChangedAndRemovedWordsAndSignsShowAsAFreshPage) {
  Run("Edit Lyric", [&](ISong&) { word->SetText("Nun danket alle Gott"); });
  EXPECT_EQ(DifferenceFromAFreshPage(), 0);
  Run("Delete", [&](ISong& song) { song.DetachFromList(word, 2); });
  EXPECT_EQ(DifferenceFromAFreshPage(), 0);
  Run("Sharpen", [&](ISong&) { first->SetPitchAndAccidental({kG4, accidental::kSharp}); });
  EXPECT_EQ(DifferenceFromAFreshPage(), 0);
}

// A long song of quavers on one stave, its first page shown. A note entered on that page, as
// the Note tool places one, and the page painted after it read the objects the edit touched
// and those of the page, not every object of the song.
class NoteEntryCost : public ScreenPageTest {
 protected:
  static constexpr int kNotes = 8000;

  NoteEntryCost() : ScreenPageTest("Piano") {
    for (int n = 0; n < kNotes; ++n) {
      (void)written.AddNote(track, stave, n * kQuaver, kG4 + n % 5, kQuaver);
    }
    ShowFirstPage();
  }

  // A crotchet placed at the tick and line as a click of the Note tool places it, its
  // updates delivered and the damage painted.
  void Enter(Tick tick, int displayPosition) {
    QVContext& context = score.Context();
    const auto song = written.Song();
    NoteFields fields = NoteFieldsOf(track, stave, tick, kG4, 2 * kQuaver, 90);
    auto note = MakeNote(&context, song, context.GetNotifier(), context.GetUndoManager(),
                         std::move(fields));
    note->Incorporate(stave, tick, displayPosition);
    song->KeepSounds();
    (void)dispatcher.RunPending();
    screen.Paint();
  }
};

TEST_F(NoteEntryCost, NotesEnteredOnThePageReadNotTheWholeSong) {
  const std::size_t before = written.Song()->GetNoteList().size();
  const std::uint64_t walkedBefore = WholeListObjectsWalked();
  constexpr int kEntered = 3;
  for (int n = 0; n < kEntered; ++n) Enter((4 * n + 1) * kQuaver, 4 + n);
  const std::uint64_t walked = WholeListObjectsWalked() - walkedBefore;
  ASSERT_EQ(written.Song()->GetNoteList().size(), before + kEntered) << "every note entered";
  EXPECT_LT(walked, static_cast<std::uint64_t>(kNotes / 4))
      << "objects read by walks of a whole list for " << kEntered << " notes entered";
  EXPECT_EQ(DifferenceFromAFreshPage(), 0);
}

}  // namespace
}  // namespace qv::test
