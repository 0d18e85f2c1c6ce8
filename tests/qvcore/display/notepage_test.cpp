// A hand-made page of notes drawn to PNG in the build folder, through the renderer and through
// the device context: every note value with stems up and down, dots, accidentals,
// articulations, ledger lines, grace notes and chords; and a melody with a chord diagram, free
// symbols and the play markers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

#include "notepagefixture.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/displayguitartab.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/display/font.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/symboldefinition.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/irulerconstructor.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/tie.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/symbols/guitartab.h"
#include "qvcore/symbols/symbol.h"
#include "support/handmadepage.h"
#include "support/logcapture.h"
#include "support/picturefolder.h"

namespace qv::test {
namespace {

// Each note alone inks its head, its stem and nothing outside its box; together they ink
// nothing else. Both drawing paths are held to that, and to each other.
TEST_F(NotePageTest, EveryNoteValueAndMarkingDrawsInItsPlaceOnBothSurfaces) {
  BuildNotes();
  Places together;
  for (const Spec& spec : specs) {
    const auto within = NotePlaces(spec).within;
    together.within.insert(together.within.end(), within.begin(), within.end());
  }
  std::vector<std::unique_ptr<gdi::Surface>> pages;
  for (const bool newGraphics : {true, false}) {
    SCOPED_TRACE(newGraphics ? "renderer" : "device context");
    flags.useNewGraphics = newGraphics;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      SCOPED_TRACE(testing::Message()
                   << "column " << specs[i].column << ", pitch " << specs[i].pitch);
      ExpectInkOnlyAt({}, notes[i], NotePlaces(specs[i]));
    }
    pages.push_back(Render());
    ExpectInkOnlyAt(*RenderOnly({}), *pages.back(), together);
  }
  ASSERT_TRUE(pages[0]->WritePng(Pictures() / "note_page.png").has_value());
  ASSERT_TRUE(pages[1]->WritePng(Pictures() / "note_page_dc.png").has_value());
  EXPECT_LT(DifferingShare(*pages[0], *pages[1]), 0.005);
  // The grace notes, the chord and the dotted notes close up.
  flags.useNewGraphics = true;
  ASSERT_TRUE(Render(2400, {1800, 900}, {kLeft + 200 + 10 * kStep, kTop + kBand + 2 * kGap})
                  ->WritePng(Pictures() / "note_page_detail.png")
                  .has_value());
  EXPECT_EQ(context.lineGap, kGap);
  EXPECT_FALSE(undoManager.IsModified());
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Columns a semiquaver apart: beamed groups up on the treble stave, down on the bass stave.
class BeamPageTest : public NotePageTest {
 protected:
  BeamPageTest() : NotePageTest(60) {}

  void Beam(const std::vector<std::shared_ptr<Note>>& group) {
    for (std::size_t i = 1; i < group.size(); ++i) {
      ASSERT_TRUE(ConnectorAttacher(*group[i - 1]).AddBeam(group[i], true, {}));
    }
    connectors.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(group.front()->GetBeam()));
  }

  // One beamed group of (column, pitch, duration) notes.
  struct Member {
    int column;
    int pitch;
    Tick duration;
  };
  void Group(const std::vector<Member>& members, bool lowerStave, int graceType = 0) {
    std::vector<std::shared_ptr<Note>> group;
    for (const auto& m : members) {
      group.push_back(Add({.column = m.column,
                           .pitch = m.pitch,
                           .duration = m.duration,
                           .orientation = lowerStave ? Orientation::Down : Orientation::Up,
                           .graceType = graceType,
                           .lowerStave = lowerStave}));
    }
    Beam(group);
    groups.push_back(
        {Objects(group.begin(), group.end()), GroupPlaces(members, lowerStave, graceType)});
  }

  // Where a beam inks: at the stem ends from its first to its last column, and between the
  // first two stems, where only the beam is; within a box from the heads to past the stem ends
  // (up on the treble stave, down on the bass stave; grace stems are shorter).
  static Places GroupPlaces(const std::vector<Member>& members, bool lowerStave, int graceType) {
    constexpr int kHalfHead = 25;
    int top = INT32_MAX;
    int bottom = INT32_MIN;
    for (const auto& m : members) {
      top = std::min(top, PitchY(m.pitch, lowerStave));
      bottom = std::max(bottom, PitchY(m.pitch, lowerStave));
    }
    const int stem = graceType != 0 ? 2 * kGap : 7 * kGap / 2;
    const int first = ColumnX(members.front().column);
    const int last = ColumnX(members.back().column);
    const int side = lowerStave ? -kHalfHead : kHalfHead;
    const int beamTop = lowerStave ? bottom + stem - kGap / 2 : top - stem - 3 * kGap / 2;
    const int beamBottom = lowerStave ? bottom + stem + 3 * kGap / 2 : top - stem + kGap / 2;
    const int between = (first + ColumnX(members[1].column)) / 2 + side;
    Places places;
    places.inked = {{first + side - 10, beamTop, last + side + 10, beamBottom},
                    {between - 20, beamTop, between + 20, beamBottom}};
    places.within = {{first - 3 * kGap / 2, lowerStave ? top - kGap : top - 6 * kGap,
                      last + 3 * kGap / 2, lowerStave ? bottom + 6 * kGap : bottom + kGap}};
    places.least = 30;
    return places;
  }

  // The notes of each beamed group and where its beam inks.
  struct Made {
    Objects notes;
    Places places;
  };
  std::vector<Made> groups;

  void BuildBeams() {
    Group({{0, 38, 120}, {2, 40, 120}}, false);                  // 8-8
    Group({{4, 39, 60}, {5, 41, 120}}, false);                   // 16-8
    Group({{7, 41, 120}, {9, 39, 60}}, false);                   // 8-16
    Group({{10, 38, 120}, {12, 40, 60}, {13, 42, 120}}, false);  // 8-16-8, middle on the beat
    Group({{14, 42, 120}, {15, 40, 60}, {16, 38, 120}}, false);  // 8-16-8, middle off it
    Group({{0, 31, 60}, {1, 32, 60}}, true, 1);                  // grace semiquavers
    Group({{3, 27, 120}, {3, 29, 120}, {3, 31, 120}}, true);     // a chord of quavers
    Group({{5, 33, 120}, {7, 31, 120}}, true);                   // 8-8 down
    Group({{9, 34, 60}, {10, 33, 60}, {11, 31, 60}, {12, 30, 60}}, true);
    Group({{13, 30, 60}, {14, 31, 60}, {15, 33, 120}}, true);  // 16-16-8
  }
};

// Each beam inks its own place beside its notes and nothing else; together the beams ink
// nothing else, on both drawing paths.
TEST_F(BeamPageTest, BeamedGroupsDrawInTheirPlaceOnBothSurfaces) {
  BuildBeams();
  ASSERT_EQ(connectors.size(), 10U);
  for (const auto& beam : connectors) ASSERT_NE(beam, nullptr);
  Places together;
  for (const Made& group : groups) {
    together.within.insert(together.within.end(), group.places.within.begin(),
                           group.places.within.end());
  }
  const Objects allNotes(notes.begin(), notes.end());
  std::vector<std::unique_ptr<gdi::Surface>> pages;
  for (const bool newGraphics : {true, false}) {
    SCOPED_TRACE(newGraphics ? "renderer" : "device context");
    flags.useNewGraphics = newGraphics;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "group " << i);
      ExpectInkOnlyAt(groups[i].notes, connectors[i], groups[i].places);
    }
    pages.push_back(Render());
    ExpectInkOnlyAt(*RenderOnly(allNotes), *pages.back(), together);
  }
  ASSERT_TRUE(pages[0]->WritePng(Pictures() / "beam_page.png").has_value());
  ASSERT_TRUE(pages[1]->WritePng(Pictures() / "beam_page_dc.png").has_value());
  EXPECT_LT(DifferingShare(*pages[0], *pages[1]), 0.005);
  flags.useNewGraphics = true;
  ASSERT_TRUE(Render(2400, {3400, 1200}, {kLeft + 150, kTop + 2 * kGap})
                  ->WritePng(Pictures() / "beam_page_detail.png")
                  .has_value());
  EXPECT_EQ(context.lineGap, kGap);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Two systems of crotchet columns: ties, slurs and tuplets within the first system and across
// the break into the second.
class CurvePageTest : public BeamPageTest {
 protected:
  static constexpr int kSecondTop = kTop + 2 * kBand + 2 * kGap;
  static constexpr Tick kSystemTicks = kColumns * 60;

  CurvePageTest() {
    context.pageSize = &pageSize;
    pageSize.SetPaperSize({kRight + 200, 3000});
    pageSize.SetMargins({kLeft, 100, 200, 100});
    std::vector<RuleMark> marks{{kLeft, kSystemTicks, RuleMarkType::Bar},
                                {kLeft + 30, kSystemTicks, RuleMarkType::Clef}};
    for (int column = 0; column < kColumns; ++column) {
      marks.push_back(
          {kLeft + 200 + column * kStep, kSystemTicks + column * 60, RuleMarkType::Division});
    }
    marks.push_back({kRight, 2 * kSystemTicks, RuleMarkType::Bar});
    layout.AddRuler(
        MakeRuler(kSecondTop, kSecondTop + 2 * kBand, kSystemTicks, 2 * kSystemTicks, marks));
    pages.SetPage(1, 0, 2 * kSystemTicks);
  }

  std::shared_ptr<Note> At(int column, int pitch, Tick duration, bool lowerStave = false) {
    return Add({.column = column,
                .pitch = pitch,
                .duration = duration,
                .orientation = lowerStave ? Orientation::Down : Orientation::Up,
                .lowerStave = lowerStave});
  }
  void Keep(const std::shared_ptr<ITie>& connector) {
    ASSERT_NE(connector, nullptr);
    connectors.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(connector));
  }

  // Where a curve inks beside the notes of one system from `fromX` to `toX` whose heads lie
  // between `top` and `bottom`: across its middle, within `reach` below the heads (stems up)
  // or above them (stems down).
  static Places Beside(int fromX, int toX, int top, int bottom, bool below, int reach,
                       int least = 5) {
    const geom::Rect<int> within{fromX - kGap, below ? top - kGap : top - reach, toX + kGap,
                                 below ? bottom + reach : bottom + kGap};
    const int middle = (fromX + toX) / 2;
    return {{{middle - kGap, within.top, middle + kGap, within.bottom}}, {within}, least};
  }
  // The two halves of a curve across the system break.
  static Places Across(const Places& first, const Places& second) {
    Places both = first;
    both.inked.insert(both.inked.end(), second.inked.begin(), second.inked.end());
    both.within.insert(both.within.end(), second.within.begin(), second.within.end());
    return both;
  }
  void Keep(const std::shared_ptr<ITie>& connector, const Places& places) {
    Keep(connector);
    curves.push_back({connectors.back(), places});
  }

  void BuildCurves() {
    constexpr int kCurve = 9 * kGap / 2;
    constexpr int kTuplet = 9 * kGap;
    const auto y = [](int pitch, bool lowerStave = false) { return PitchY(pitch, lowerStave); };
    const auto y2 = [](int pitch, bool lowerStave = false) {
      return PitchY(pitch, lowerStave, kSecondTop);
    };
    const auto x2 = [](int column) { return ColumnX(column, kColumns); };
    // First system, treble: a tie, a slur over three notes, a beamed triplet.
    const auto tied = At(0, 39, 120);
    const auto tiedTo = At(2, 39, 120);
    ASSERT_TRUE(ConnectorAttacher(*tied).AddTie(tiedTo, {}));
    Keep(tied->GetTieRight(), Beside(ColumnX(0), ColumnX(2), y(39), y(39), true, kCurve));
    const auto phrase = At(4, 38, 120);
    At(6, 40, 120);
    const auto phraseEnd = At(8, 42, 120);
    ASSERT_TRUE(ConnectorAttacher(*phrase).AddSlur(phraseEnd, {}));
    Keep(phrase->GetSlurRight(), Beside(ColumnX(4), ColumnX(8), y(42), y(38), true, kCurve));
    const auto a = At(10, 40, 120);
    const auto b = At(11, 41, 120);
    const auto c = At(12, 42, 120);
    ASSERT_TRUE(ConnectorAttacher(*a).AddBeam(b, true, {}));
    ASSERT_TRUE(ConnectorAttacher(*b).AddBeam(c, true, {}));
    connectors.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(a->GetBeam()));
    ASSERT_TRUE(ConnectorAttacher(*a).AddTuplet(c, 3, true, {}));
    Keep(a->GetTripletRight(), Beside(ColumnX(10), ColumnX(12), y(42), y(40), false, kTuplet, 20));
    // Across the break: a tie on the treble stave, a slur on the bass stave.
    const auto last = At(16, 38, 60);
    const auto next = At(kColumns, 38, 120);
    ASSERT_TRUE(ConnectorAttacher(*last).AddTie(next, {}));
    Keep(last->GetTieRight(), Across(Beside(ColumnX(16), kRight, y(38), y(38), true, kCurve),
                                     Beside(kLeft, x2(kColumns), y2(38), y2(38), true, kCurve)));
    const auto low = At(14, 28, 120, true);
    const auto lowEnd = At(kColumns + 2, 31, 120, true);
    ASSERT_TRUE(ConnectorAttacher(*low).AddSlur(lowEnd, {}));
    Keep(low->GetSlurRight(),
         Across(Beside(ColumnX(14), kRight, y(28, true), y(28, true), false, kCurve),
                Beside(kLeft, x2(kColumns + 2), y2(31, true), y2(31, true), false, kCurve)));
    // Second system, bass: a triplet of crotchets with stems down.
    const auto d = At(kColumns + 6, 30, 240, true);
    At(kColumns + 8, 29, 240, true);
    const auto f = At(kColumns + 10, 27, 240, true);
    ASSERT_TRUE(ConnectorAttacher(*d).AddTuplet(f, 3, true, {}));
    Keep(d->GetTripletRight(), Beside(x2(kColumns + 6), x2(kColumns + 10), y2(30, true),
                                      y2(27, true), true, kTuplet, 20));
  }

  // The ties, slurs and tuplets of BuildCurves and where each inks.
  struct Curve {
    std::shared_ptr<MusicObjectImpl> object;
    Places places;
  };
  std::vector<Curve> curves;
  PageSize pageSize;
};

// Each tie, slur and tuplet inks its own place beside its notes, on one system or on both
// sides of the break, and nothing else; on both drawing paths.
TEST_F(CurvePageTest, TiesSlursAndTupletsDrawInTheirPlaceOnOneAndAcrossTwoSystems) {
  BuildCurves();
  ASSERT_EQ(curves.size(), 6U);
  const geom::Size<int> pixels{1700, 1060};
  Objects beside(notes.begin(), notes.end());
  Places together;
  for (const auto& connector : connectors) {
    if (std::ranges::none_of(curves, [&](const Curve& c) { return c.object == connector; }))
      beside.push_back(connector);
  }
  for (const Curve& curve : curves) {
    together.within.insert(together.within.end(), curve.places.within.begin(),
                           curve.places.within.end());
  }
  std::vector<std::unique_ptr<gdi::Surface>> pages;
  for (const bool newGraphics : {true, false}) {
    SCOPED_TRACE(newGraphics ? "renderer" : "device context");
    flags.useNewGraphics = newGraphics;
    for (const Curve& curve : curves) {
      SCOPED_TRACE(curve.object->GetClassName());
      ExpectInkOnlyAt(beside, curve.object, curve.places, pixels);
    }
    pages.push_back(Render(600, pixels));
    ExpectInkOnlyAt(*RenderOnly(beside, 600, pixels), *pages.back(), together);
  }
  ASSERT_TRUE(pages[0]->WritePng(Pictures() / "curve_page.png").has_value());
  ASSERT_TRUE(pages[1]->WritePng(Pictures() / "curve_page_dc.png").has_value());
  EXPECT_LT(DifferingShare(*pages[0], *pages[1]), 0.005);
  flags.useNewGraphics = true;
  display.useSquareTriplets = 1;
  ASSERT_TRUE(Render(600, pixels)->WritePng(Pictures() / "curve_page_square.png").has_value());
  EXPECT_FALSE(undoManager.IsModified());
}

// The half of a tie carried into the next system starts clear of that system's opening clef
// and key signature, which end a gap and a half before its first note.
TEST_F(CurvePageTest, ATieCarriedIntoTheNextSystemStartsAfterItsOpeningSignatures) {
  const auto last = At(16, 38, 60);
  const auto next = At(kColumns, 38, 120);
  ASSERT_TRUE(ConnectorAttacher(*last).AddTie(next, {}));
  const auto tie = std::dynamic_pointer_cast<Tie>(last->GetTieRight());
  ASSERT_NE(tie, nullptr);
  const auto second = layout.GetRulerFromTick(kSystemTicks);
  ASSERT_NE(second, nullptr);
  const int firstNoteX = kLeft + 200;
  int halves = 0;
  for (const auto& display : tie->CreateDisplayObjects(graphics::OutputDeviceType::Printer)) {
    if (display->GetRuler() != second || display->GetDisplayType() != tie->GetDisplayKind()) {
      continue;
    }
    ++halves;
    const int inkStart = display->GetRect().left + kGap;
    EXPECT_GE(inkStart, firstNoteX - 3 * kGap / 2);
    EXPECT_LT(inkStart, ColumnX(kColumns, kColumns) + kGap);
  }
  EXPECT_EQ(halves, 1);
}

TEST_F(CurvePageTest, ATieIntoMusicNoSystemHoldsDrawsItsHalfHereAndLogsNoError) {
  // The last quaver of the second system, tied to a note just past the page.
  const auto last = At(2 * kColumns - 1, 38, 60);
  const auto beyond = At(2 * kColumns, 38, 120);
  ASSERT_TRUE(ConnectorAttacher(*last).AddTie(beyond, {}));
  Keep(last->GetTieRight());
  LogCapture log;
  const auto page = Render(600, {1700, 1060});
  ASSERT_TRUE(page->WritePng(Pictures() / "curve_page_open_tie.png").has_value());
  EXPECT_FALSE(log.Contains("error|")) << log.Text();
}

// A tie read from a file with its end before its start covers the same stretch as the tie
// stored in order, with each handle at its own note; the tie itself is not changed.
TEST_F(CurvePageTest, ATieStoredEndFirstDrawsOverTheSameStretch) {
  const auto last = At(16, 38, 60);
  const auto next = At(kColumns, 38, 120);
  const auto near = At(14, 38, 120);
  const auto nearEnd = At(15, 38, 60);
  const ConnectorOwner owner{&context, song, &notifier, &undoManager, {}, upper};
  struct Piece {
    Kind kind;
    geom::Rect<int> rect;
    const Ruler* system;
    bool operator==(const Piece&) const = default;
  };
  auto pieces = [&](const std::shared_ptr<ITieable>& from, const std::shared_ptr<ITieable>& to) {
    const auto tie = std::make_shared<Tie>(owner, from, to, CurveShape{0, 3, 3, 4});
    std::vector<Piece> made;
    for (const auto& object : tie->CreateDisplayObjects(Device::Display)) {
      made.push_back({object->GetDisplayType(), object->GetRect(), object->GetRuler().get()});
    }
    EXPECT_EQ(tie->GetTieFrom(), from);
    return made;
  };
  for (const auto& [first, second, name] :
       {std::tuple{last, next, "across the break"}, std::tuple{near, nearEnd, "on one system"}}) {
    SCOPED_TRACE(name);
    auto inOrder = pieces(first, second);
    auto reversed = pieces(second, first);
    ASSERT_FALSE(inOrder.empty());
    for (auto& piece : reversed) {
      if (piece.kind == Kind::TieLeft) {
        piece.kind = Kind::TieRight;
      } else if (piece.kind == Kind::TieRight) {
        piece.kind = Kind::TieLeft;
      }
    }
    auto byPlace = [](const Piece& a, const Piece& b) {
      return std::tie(a.rect.left, a.rect.top, a.kind) < std::tie(b.rect.left, b.rect.top, b.kind);
    };
    std::ranges::sort(inOrder, byPlace);
    std::ranges::sort(reversed, byPlace);
    EXPECT_EQ(reversed, inOrder);
  }
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A melody on the treble stave with a C major chord diagram and its title above the first
// bar, two free symbols (a bowing sign above the notes, "D.S. al Coda" at the end) and the
// play-from and play-to markers: screen_symbols_page.png, and the printed page without the
// markers.
class SymbolPageTest : public NotePageTest {
 protected:
  SymbolPageTest() {
    context.guitarTabFont.height = -8;
    context.guitarTabFont.charSet = gdi::SYMBOL_CHARSET;
    context.guitarTabFont.SetFaceName(DisplayGuitarTab::kGridFace);
    auto chord =
        std::make_shared<GuitarTabDefinition>("C", "C major", "x  o o", "\xD5\xCD\xD1\xD1\xD1\xB8");
    for (const char* row : {"\xB3\xB3\xB3\xB3*\xB3", "\xB3\xB3*\xB3\xB3\xB3",
                            "\xB3*\xB3\xB3\xB3\xB3", "\xB3\xB3\xB3\xB3\xB3\xB3"}) {
      chord->AddMarkRow(row);
    }
    context.guitarTabDefinitions.push_back(chord);
    context.symbolDefinitions.push_back(std::make_shared<SymbolDefinition>(
        "Up bow", "DejaVu Sans", 14, u"\u2228", geom::Point<int>{0, 0}));
    context.symbolDefinitions.push_back(std::make_shared<SymbolDefinition>(
        "D.S. al Coda", "DejaVu Serif", 10, u"D.S. al Coda", geom::Point<int>{-60, 0}));
  }

  void BuildPage() {
    // E G C' G | F A C' A | G (crotchets, columns a quaver apart)
    const int melody[] = {37, 39, 42, 39, 38, 40, 42, 40, 39};
    for (int i = 0; i < 9; ++i) Add({.column = 2 * i, .pitch = melody[i], .duration = 240});
    auto tab =
        std::make_shared<GuitarTab>(&context, song, &notifier, &undoManager, std::weak_ptr<Track>{},
                                    upper, 0, 45, "C", true, true, 17);
    auto bow =
        std::make_shared<Symbol>(&context, song, &notifier, &undoManager, std::weak_ptr<Track>{},
                                 upper, 4 * kSlot, 47, "up bow", 70, 0);
    auto coda =
        std::make_shared<Symbol>(&context, song, &notifier, &undoManager, std::weak_ptr<Track>{},
                                 upper, 16 * kSlot, 30, "D.S. AL CODA", 70, 0);
    for (const auto& object : std::vector<std::shared_ptr<MusicObjectImpl>>{tab, bow, coda}) {
      song->AddToList(object);
      connectors.push_back(object);
    }
    auto& markers = song->GetPlayMarkers();
    markers.SetPlayFromTick(2 * kSlot);
    markers.SetPlayToTick(14 * kSlot);
    for (const auto& marker : markers.CreateDisplayObjects(Device::Display)) {
      markerObjects.push_back(marker);
    }
  }

  DisplayObjects markerObjects;
};

TEST_F(SymbolPageTest, ChordDiagramSymbolsAndMarkersDrawOnTheScreenPage) {
  BuildPage();
  ASSERT_EQ(markerObjects.size(), 2U);
  auto screen = Render(600, {1700, 620});
  ASSERT_TRUE(screen->WritePng(Pictures() / "screen_symbols_page.png").has_value());
  // The markers draw on the screen only: the same page with them added differs from it.
  list.AddObjects(markerObjects);
  auto surface = gdi::Surface::MakeImage({1700, 620}, 96, Device::Display).value();
  gdi::DeviceContext dc(*surface);
  dc.SetMapMode(gdi::MM_ISOTROPIC);
  dc.SetWindowExt({1270, 1270});
  dc.SetViewportExt({600, 600});
  list.ShowObjects(dc);
  ASSERT_TRUE(surface->WritePng(Pictures() / "screen_symbols_page_markers.png").has_value());
  EXPECT_GT(DifferingShare(*screen, *surface), 0.0005);
  ASSERT_TRUE(Render(2400, {1800, 900}, {kLeft, 0})
                  ->WritePng(Pictures() / "screen_symbols_detail.png")
                  .has_value());
  EXPECT_FALSE(undoManager.IsModified());
}

}  // namespace
}  // namespace qv::test
