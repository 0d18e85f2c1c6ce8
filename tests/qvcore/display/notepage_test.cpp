// A hand-made page of notes drawn to PNG in the build folder, through the renderer and through
// the device context: every note value with stems up and down, dots, accidentals,
// articulations, ledger lines, grace notes and chords.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "qvcore/context/displaysettings.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/display/font.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/layout/irulerconstructor.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/triplet.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;

constexpr int kGap = 40;
constexpr int kTop = 100;
constexpr int kBand = 12 * kGap;
constexpr int kLeft = 200;
constexpr int kStep = 170;   // page units between columns
constexpr int kColumns = 17;
constexpr int kRight = kLeft + 200 + kColumns * kStep;

class NoRulers final : public IRulerConstructor {
 public:
  void ConstructRulers(IQVContext*, INotifier*, Device, int, Tick, const TextMeasureFn&) override {}
};

class NotePageTest : public PageTest {
 protected:
  // Columns `slot` ticks apart.
  explicit NotePageTest(Tick slot = 120)
      : kSlot(slot),
        pages(&context, &notifier, &rulers, [] { return TextMeasureFn{}; }),
        textFont(LogFont{}),
        list(&context, &notifier) {
    context.pageDetails = &pages;
    context.currentPage = 1;
    pages.SetPage(1, 0, kColumns * kSlot);
    context.font = &textFont;
    flags.doNotSaveConfig = true;
    context.controlFlags = &flags;
    context.displaySettings = &display;
    context.config = sharedConfig;
    context.lineGap = kGap;
    context.headWidth = 50;
    display.staveLineThickness = 1;
    display.allowDoubleDottedNotes = 1;
    display.curveAccuracy = 64;
    upper->SetSpaceAbove(4);
    lower->SetScreenOffset(kBand);
    std::vector<RuleMark> marks{{kLeft, 0, RuleMarkType::Bar}, {kLeft + 30, 0, RuleMarkType::Clef}};
    for (int column = 0; column < kColumns; ++column) {
      marks.push_back({kLeft + 200 + column * kStep, column * kSlot, RuleMarkType::Division});
    }
    marks.push_back({kRight, kColumns * kSlot, RuleMarkType::Bar});
    ruler = MakeRuler(kTop, kTop + 2 * kBand, 0, kColumns * kSlot, marks);
    layout.AddRuler(ruler);
  }

  struct Spec {
    int column;
    int pitch;
    Tick duration = 240;
    Orientation orientation = Orientation::Up;
    AccidentalCode accidental = accidental::kFromKey;
    Articulation accent = Articulation::None;
    int graceType = 0;
    Tick playOffset = 0;
    bool flipped = false;
    bool lowerStave = false;
  };

  std::shared_ptr<Note> Add(const Spec& spec) {
    NoteFields fields;
    fields.stave = spec.lowerStave ? lower : upper;
    fields.tick = spec.column * kSlot;
    fields.pitch = spec.pitch;
    fields.duration = spec.duration;
    fields.orientation = spec.orientation;
    fields.accent = spec.accent;
    fields.graceType = spec.graceType;
    fields.playTickOffset = spec.playOffset;
    fields.isHeadFlipped = spec.flipped;
    auto note = MakeNote(&context, song, &notifier, &undoManager, fields);
    song->AddToList(note);
    note->SetPitchAndAccidental({spec.pitch, spec.accidental});
    notes.push_back(note);
    return note;
  }

  // Upper stave (treble): the values from hemidemisemiquaver to breve, stems up on the lower
  // half and down on the upper half, then dotted and double-dotted notes. Lower stave (bass):
  // accidentals, articulations, ledger lines, grace notes and chords.
  void BuildNotes() {
    const Tick values[] = {15, 30, 60, 120, 240, 480, 960, 1920};
    for (int i = 0; i < 8; ++i) {
      Add({.column = i, .pitch = 38, .duration = values[i]});
      Add({.column = i + 8, .pitch = 44, .duration = values[i], .orientation = Orientation::Down});
    }
    Add({.column = 16, .pitch = 41, .duration = 360});
    // Lower stave: bass clef, middle line pitch 29.
    const AccidentalCode accidentals[] = {accidental::kFlat, accidental::kSharp,
                                          accidental::kNatural, accidental::kDoubleFlat,
                                          accidental::kDoubleSharp};
    for (int i = 0; i < 5; ++i) {
      Add({.column = i, .pitch = 27 + i, .accidental = accidentals[i], .lowerStave = true});
    }
    const Articulation accents[] = {Articulation::Staccato, Articulation::Staccatissimo,
                                    Articulation::Martelato, Articulation::Marcato,
                                    Articulation::Tenuto};
    for (int i = 0; i < 5; ++i) {
      Add({.column = 5 + i, .pitch = 29, .orientation = i % 2 ? Orientation::Down : Orientation::Up,
           .accent = accents[i], .lowerStave = true});
    }
    Add({.column = 10, .pitch = 37, .duration = 120, .orientation = Orientation::Down,
         .lowerStave = true});  // two ledger lines above
    Add({.column = 11, .pitch = 20, .duration = 480, .lowerStave = true});  // below
    Add({.column = 12, .pitch = 31, .duration = 120, .graceType = 1, .playOffset = -30,
         .lowerStave = true});
    Add({.column = 13, .pitch = 31, .duration = 120, .graceType = 1, .lowerStave = true});
    // A chord with a second: the upper head flipped right of the up stem.
    Add({.column = 14, .pitch = 27, .lowerStave = true});
    Add({.column = 14, .pitch = 28, .flipped = true, .lowerStave = true});
    Add({.column = 14, .pitch = 31, .lowerStave = true});
    Add({.column = 15, .pitch = 29, .duration = 420, .lowerStave = true});  // double dotted
    Add({.column = 16, .pitch = 30, .duration = 360, .orientation = Orientation::Down,
         .lowerStave = true});
  }

  // The lines of both staves on every system.
  DisplayObjects StaveObjects() const {
    DisplayObjects objects;
    for (const auto& system : layout.GetRulers()) {
      const int top = system->GetTop();
      for (const auto& [stave, middle] :
           {std::pair{upper, top + 6 * kGap}, std::pair{lower, top + 6 * kGap + kBand}}) {
        objects.push_back(MakeDisplayObject({kLeft, middle},
                                            {kLeft, middle - 2 * kGap, kRight, middle + 2 * kGap},
                                            stave, Kind::Stave, system, kNoTick));
      }
    }
    return objects;
  }

  // The page from `origin` on, `perInch` pixels an inch.
  std::unique_ptr<gdi::Surface> Render(int perInch = 600, geom::Size<int> pixels = {1700, 620},
                                       geom::Point<int> origin = {0, 0}) {
    list.Flush();
    list.AddObjects(StaveObjects());
    const auto& keySigs = song->GetKeySigList();
    for (const auto& stave : {upper, lower}) {
      list.AddObjects(bl::KeySigUtils::ClefForTick(keySigs, 0, stave.get())
                          .value()
                          ->CreateDisplayObjects(Device::Display));
    }
    for (const auto& note : notes) list.AddObjects(note->CreateDisplayObjects(Device::Display));
    for (const auto& beam : connectors) list.AddObjects(beam->CreateDisplayObjects(Device::Display));
    list.SetNeedsRebuild(false);
    auto surface = gdi::Surface::MakeImage(pixels, 96, Device::Display).value();
    gdi::DeviceContext dc(*surface);
    dc.SetMapMode(gdi::MM_ISOTROPIC);
    dc.SetWindowExt({1270, 1270});
    dc.SetViewportExt({perInch, perInch});
    dc.SetWindowOrg(origin);
    list.ShowObjects(dc);
    return surface;
  }

  void SetUp() override {
    ASSERT_TRUE(gdi::FontSystem::Instance()
                    .AddPrivateFontDir(std::filesystem::path(QV_SOURCE_DIR) / "support/fonts")
                    .has_value());
  }

  const Tick kSlot;
  std::shared_ptr<Config> sharedConfig = std::make_shared<Config>(&notifier);
  NoRulers rulers;
  PageDetails pages;
  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  DisplaySettings display;
  Font textFont;
  DisplayList list;
  std::shared_ptr<Ruler> ruler;
  std::vector<std::shared_ptr<Note>> notes;
  std::vector<std::shared_ptr<MusicObjectImpl>> connectors;
};

// The share of pixels that differ between two images of the same size.
double DifferingShare(gdi::Surface& a, gdi::Surface& b) {
  cairo_surface_t* first = cairo_get_target(a.Cairo());
  cairo_surface_t* second = cairo_get_target(b.Cairo());
  cairo_surface_flush(first);
  cairo_surface_flush(second);
  const int width = cairo_image_surface_get_width(first);
  const int height = cairo_image_surface_get_height(first);
  const int stride = cairo_image_surface_get_stride(first);
  const unsigned char* p = cairo_image_surface_get_data(first);
  const unsigned char* q = cairo_image_surface_get_data(second);
  int differing = 0;
  int inked = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto left = *reinterpret_cast<const std::uint32_t*>(p + y * stride + x * 4);
      const auto right = *reinterpret_cast<const std::uint32_t*>(q + y * stride + x * 4);
      if (left != right) ++differing;
      if ((left & 0xffffffu) != 0xffffffu) ++inked;
    }
  }
  EXPECT_GT(inked, 5000);
  return static_cast<double>(differing) / (width * height);
}

TEST_F(NotePageTest, EveryNoteValueAndMarkingDrawsTheSameOnBothSurfaces) {
  BuildNotes();
  auto renderer = Render();
  ASSERT_TRUE(renderer->WritePng("note_page.png").has_value());
  flags.useNewGraphics = false;
  auto dc = Render();
  ASSERT_TRUE(dc->WritePng("note_page_dc.png").has_value());
  EXPECT_LT(DifferingShare(*renderer, *dc), 0.005);
  // The grace notes, the chord and the dotted notes close up.
  flags.useNewGraphics = true;
  ASSERT_TRUE(Render(2400, {1800, 900}, {kLeft + 200 + 10 * kStep, kTop + kBand + 2 * kGap})
                  ->WritePng("note_page_detail.png")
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
      ASSERT_TRUE(group[i - 1]->AddBeam(group[i], true, {}));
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
      group.push_back(Add({.column = m.column, .pitch = m.pitch, .duration = m.duration,
                           .orientation = lowerStave ? Orientation::Down : Orientation::Up,
                           .graceType = graceType, .lowerStave = lowerStave}));
    }
    Beam(group);
  }

  void BuildBeams() {
    Group({{0, 38, 120}, {2, 40, 120}}, false);                 // 8-8
    Group({{4, 39, 60}, {5, 41, 120}}, false);                  // 16-8
    Group({{7, 41, 120}, {9, 39, 60}}, false);                  // 8-16
    Group({{10, 38, 120}, {12, 40, 60}, {13, 42, 120}}, false);  // 8-16-8, middle on the beat
    Group({{14, 42, 120}, {15, 40, 60}, {16, 38, 120}}, false);  // 8-16-8, middle off it
    Group({{0, 31, 60}, {1, 32, 60}}, true, 1);                  // grace semiquavers
    Group({{3, 27, 120}, {3, 29, 120}, {3, 31, 120}}, true);     // a chord of quavers
    Group({{5, 33, 120}, {7, 31, 120}}, true);                   // 8-8 down
    Group({{9, 34, 60}, {10, 33, 60}, {11, 31, 60}, {12, 30, 60}}, true);
    Group({{13, 30, 60}, {14, 31, 60}, {15, 33, 120}}, true);    // 16-16-8
  }
};

TEST_F(BeamPageTest, BeamedGroupsDrawTheSameOnBothSurfaces) {
  BuildBeams();
  ASSERT_EQ(connectors.size(), 10U);
  for (const auto& beam : connectors) ASSERT_NE(beam, nullptr);
  auto renderer = Render();
  ASSERT_TRUE(renderer->WritePng("beam_page.png").has_value());
  flags.useNewGraphics = false;
  auto dc = Render();
  ASSERT_TRUE(dc->WritePng("beam_page_dc.png").has_value());
  EXPECT_LT(DifferingShare(*renderer, *dc), 0.005);
  flags.useNewGraphics = true;
  ASSERT_TRUE(Render(2400, {3400, 1200}, {kLeft + 150, kTop + 2 * kGap})
                  ->WritePng("beam_page_detail.png")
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
      marks.push_back({kLeft + 200 + column * kStep, kSystemTicks + column * 60,
                       RuleMarkType::Division});
    }
    marks.push_back({kRight, 2 * kSystemTicks, RuleMarkType::Bar});
    layout.AddRuler(MakeRuler(kSecondTop, kSecondTop + 2 * kBand, kSystemTicks, 2 * kSystemTicks,
                              marks));
    pages.SetPage(1, 0, 2 * kSystemTicks);
  }

  std::shared_ptr<Note> At(int column, int pitch, Tick duration, bool lowerStave = false) {
    return Add({.column = column, .pitch = pitch, .duration = duration,
                .orientation = lowerStave ? Orientation::Down : Orientation::Up,
                .lowerStave = lowerStave});
  }
  void Keep(const std::shared_ptr<ITie>& connector) {
    ASSERT_NE(connector, nullptr);
    connectors.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(connector));
  }

  void BuildCurves() {
    // First system, treble: a tie, a slur over three notes, a beamed triplet.
    const auto tied = At(0, 39, 120);
    const auto tiedTo = At(2, 39, 120);
    ASSERT_TRUE(tied->AddTie(tiedTo, {}));
    Keep(tied->GetTieRight());
    const auto phrase = At(4, 38, 120);
    At(6, 40, 120);
    const auto phraseEnd = At(8, 42, 120);
    ASSERT_TRUE(phrase->AddSlur(phraseEnd, {}));
    Keep(phrase->GetSlurRight());
    const auto a = At(10, 40, 120);
    const auto b = At(11, 41, 120);
    const auto c = At(12, 42, 120);
    ASSERT_TRUE(a->AddBeam(b, true, {}));
    ASSERT_TRUE(b->AddBeam(c, true, {}));
    connectors.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(a->GetBeam()));
    ASSERT_TRUE(a->AddTuplet(c, 3, true, {}));
    Keep(a->GetTripletRight());
    // Across the break: a tie on the treble stave, a slur on the bass stave.
    const auto last = At(16, 38, 60);
    const auto next = At(kColumns, 38, 120);
    ASSERT_TRUE(last->AddTie(next, {}));
    Keep(last->GetTieRight());
    const auto low = At(14, 28, 120, true);
    const auto lowEnd = At(kColumns + 2, 31, 120, true);
    ASSERT_TRUE(low->AddSlur(lowEnd, {}));
    Keep(low->GetSlurRight());
    // Second system, bass: a triplet of crotchets with stems down.
    const auto d = At(kColumns + 6, 30, 240, true);
    At(kColumns + 8, 29, 240, true);
    const auto f = At(kColumns + 10, 27, 240, true);
    ASSERT_TRUE(d->AddTuplet(f, 3, true, {}));
    Keep(d->GetTripletRight());
  }

  PageSize pageSize;
};

TEST_F(CurvePageTest, TiesSlursAndTupletsDrawOnOneAndAcrossTwoSystems) {
  BuildCurves();
  const geom::Size<int> pixels{1700, 1060};
  auto renderer = Render(600, pixels);
  ASSERT_TRUE(renderer->WritePng("curve_page.png").has_value());
  flags.useNewGraphics = false;
  auto dc = Render(600, pixels);
  ASSERT_TRUE(dc->WritePng("curve_page_dc.png").has_value());
  EXPECT_LT(DifferingShare(*renderer, *dc), 0.005);
  flags.useNewGraphics = true;
  display.useSquareTriplets = 1;
  ASSERT_TRUE(Render(600, pixels)->WritePng("curve_page_square.png").has_value());
  EXPECT_FALSE(undoManager.IsModified());
}

}  // namespace
}  // namespace qv::test
