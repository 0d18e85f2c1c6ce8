#pragma once
// A hand-made page of notes on two staves drawn to PNG through the renderer and through the
// device context: the fixture of the note, beam and curve pages and of the pages of objects
// hung on notes, and the pixel comparison of the two surfaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/drawingfixture.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/display/font.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/irulerconstructor.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/records/displaysettings.h"
#include "support/handmadepage.h"
#include "support/norulers.h"
#include "support/pictureink.h"

namespace qv::test {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;

constexpr int kGap = 40;
constexpr int kTop = 100;
constexpr int kBand = 12 * kGap;
constexpr int kLeft = 200;
constexpr int kStep = 170;  // page units between columns
constexpr int kColumns = 17;
constexpr int kRight = kLeft + 200 + kColumns * kStep;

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
    specs.push_back(spec);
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
      Add({.column = 5 + i,
           .pitch = 29,
           .orientation = i % 2 ? Orientation::Down : Orientation::Up,
           .accent = accents[i],
           .lowerStave = true});
    }
    Add({.column = 10,
         .pitch = 37,
         .duration = 120,
         .orientation = Orientation::Down,
         .lowerStave = true});  // two ledger lines above
    Add({.column = 11, .pitch = 20, .duration = 480, .lowerStave = true});  // below
    Add({.column = 12,
         .pitch = 31,
         .duration = 120,
         .graceType = 1,
         .playOffset = -30,
         .lowerStave = true});
    Add({.column = 13, .pitch = 31, .duration = 120, .graceType = 1, .lowerStave = true});
    // A chord with a second: the upper head flipped right of the up stem.
    Add({.column = 14, .pitch = 27, .lowerStave = true});
    Add({.column = 14, .pitch = 28, .flipped = true, .lowerStave = true});
    Add({.column = 14, .pitch = 31, .lowerStave = true});
    Add({.column = 15, .pitch = 29, .duration = 420, .lowerStave = true});  // double dotted
    Add({.column = 16,
         .pitch = 30,
         .duration = 360,
         .orientation = Orientation::Down,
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

  using Objects = std::vector<std::shared_ptr<MusicObjectImpl>>;

  // The notes, then the connectors, then the others.
  Objects Everything() const {
    Objects objects(notes.begin(), notes.end());
    objects.insert(objects.end(), connectors.begin(), connectors.end());
    objects.insert(objects.end(), others.begin(), others.end());
    return objects;
  }

  // The page from `origin` on, `perInch` pixels an inch.
  std::unique_ptr<gdi::Surface> Render(int perInch = 600, geom::Size<int> pixels = {1700, 620},
                                       geom::Point<int> origin = {0, 0}) {
    return RenderOnly(Everything(), perInch, pixels, origin);
  }

  // The staves and their clefs with only `objects` drawn on them.
  std::unique_ptr<gdi::Surface> RenderOnly(const Objects& objects, int perInch = 600,
                                           geom::Size<int> pixels = {1700, 620},
                                           geom::Point<int> origin = {0, 0}) {
    list.Flush();
    list.AddObjects(StaveObjects());
    const auto& keySigs = song->GetKeySigList();
    for (const auto& stave : {upper, lower}) {
      list.AddObjects(bl::KeySigUtils::ClefForTick(keySigs, 0, stave.get())
                          .value()
                          ->CreateDisplayObjects(Device::Display));
    }
    for (const auto& object : objects)
      list.AddObjects(object->CreateDisplayObjects(Device::Display));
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

  // Where the hand-made systems put things, in page units: a column's x on the system whose
  // first column is `first`, and a pitch's y on a stave of the system at `systemTop` (treble
  // middle line 41, bass 29).
  static int ColumnX(int column, int first = 0) { return kLeft + 200 + (column - first) * kStep; }
  static int PitchY(int pitch, bool lowerStave, int systemTop = kTop) {
    const int middle = systemTop + 6 * kGap + (lowerStave ? kBand : 0);
    return middle - (pitch - (lowerStave ? 29 : 41)) * kGap / 2;
  }
  // A page box in pixels at 600 an inch.
  static geom::Rect<int> Pixels(const geom::Rect<int>& page) {
    const auto pixel = [](int units) { return units * 600 / 1270; };
    return {pixel(page.left), pixel(page.top), pixel(page.right), pixel(page.bottom)};
  }

  // Where a drawing must put ink (at least `least` pixels in each box) and the boxes it must
  // stay within, in page units.
  struct Places {
    std::vector<geom::Rect<int>> inked;
    std::vector<geom::Rect<int>> within;
    int least = 5;
  };

  // What `object` adds to the page drawn with `beside` inks its places and nothing else.
  void ExpectInkOnlyAt(const Objects& beside, const std::shared_ptr<MusicObjectImpl>& object,
                       const Places& places, geom::Size<int> pixels = {1700, 620}) {
    Objects with = beside;
    with.push_back(object);
    ExpectInkOnlyAt(*RenderOnly(beside, 600, pixels), *RenderOnly(with, 600, pixels), places);
  }
  static void ExpectInkOnlyAt(const gdi::Surface& before, const gdi::Surface& after,
                              const Places& places) {
    for (const auto& place : places.inked) {
      const geom::Rect<int> box = Pixels(place);
      const Ink inside = Difference(before, after, [&box](int x, int y) {
        return Near(box, {x, y}, 0);
      });
      EXPECT_GE(inside.count, places.least) << "too little ink in " << box.left << "," << box.top
                                            << "-" << box.right << "," << box.bottom;
    }
    std::vector<geom::Rect<int>> boxes;
    for (const auto& place : places.within) boxes.push_back(Pixels(place));
    const Ink outside = Difference(before, after, [&boxes](int x, int y) {
      return std::ranges::none_of(boxes, [x, y](const auto& box) { return Near(box, {x, y}, 1); });
    });
    EXPECT_EQ(outside.count, 0) << "ink at " << outside.box.left << "," << outside.box.top << "-"
                                << outside.box.right << "," << outside.box.bottom;
  }

  // Where a note drawn alone inks, worked out from how it was made: its head at its column and
  // pitch (right of the stem when flipped), the far end of its stem, and a box that holds its
  // accidental, dots, flag, ledger lines and articulation.
  static Places NotePlaces(const Spec& spec) {
    constexpr int kHead = 50;  // the context's head width
    const int column = ColumnX(spec.column);
    const int x = column + (spec.flipped ? kHead : 0);
    const int y = PitchY(spec.pitch, spec.lowerStave);
    const bool up = spec.orientation == Orientation::Up;
    Places places;
    places.inked.push_back({x - 20, y - 12, x + 20, y + 12});
    if (spec.graceType == 0 && spec.duration < 960) {
      const int stem = up ? column + kHead / 2 : column - kHead / 2;
      const int end = up ? y - 3 * kGap : y + 3 * kGap;
      places.inked.push_back({stem - 10, end - kGap / 2, stem + 10, end + kGap / 2});
    }
    places.within.push_back({column - 3 * kGap, up ? y - 6 * kGap : y - 5 * kGap / 2,
                             x + 5 * kGap / 2, up ? y + 2 * kGap : y + 6 * kGap});
    return places;
  }

  void SetUp() override { gdi::testing::RegisterProgramFonts(); }

  const Tick kSlot;
  std::shared_ptr<Config> sharedConfig = std::make_shared<Config>(&notifier);
  NoRulers rulers;
  PageDetails pages;
  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  records::DisplaySettings display;
  Font textFont;
  DisplayList list;
  std::shared_ptr<Ruler> ruler;
  std::vector<std::shared_ptr<Note>> notes;
  std::vector<Spec> specs;  // how each note was made
  std::vector<std::shared_ptr<MusicObjectImpl>> connectors;
  std::vector<std::shared_ptr<MusicObjectImpl>> others;  // drawn after the notes
};

// The share of pixels that differ between two images of the same size.
inline double DifferingShare(gdi::Surface& a, gdi::Surface& b) {
  EXPECT_GT(gdi::testing::CountNonWhite(a), 5000);
  const auto size = a.PixelSize();
  return static_cast<double>(gdi::testing::CountDifferent(a, b)) / (size.width * size.height);
}

}  // namespace qv::test
