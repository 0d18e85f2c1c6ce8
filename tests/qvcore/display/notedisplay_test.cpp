// The engraved parts of a note on a hand-made system (line gap 10, head width 12): which parts
// a note makes, in which order and where, and what each part draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/display/displaynote.h"
#include "qvcore/display/displaytriplet.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/irulerconstructor.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/selectcriteria.h"
#include "qvcore/model/selectionreadout.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/tie.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/editnoteargs.h"
#include "qvcore/records/editselectedargs.h"
#include "support/handmadepage.h"
#include "support/norulers.h"
#include "support/recordingrenderer.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;
using Point = geom::Point<int>;
using Rect = geom::Rect<int>;

// Upper stave with the handmade page: top line 140, middle line 160 (pitch 41), bottom 180.
constexpr int kMiddle = 41;
// Note values in these tests are multiples of this: a quaver is 120 ticks, a minim 480 and a
// semibreve 960.
constexpr Tick kCrotchet = 240;

// One engraved part as the tests compare it. The defaulted equality covers all three fields, so
// comparing two vectors of parts checks their number, their order and every coordinate at once.
struct Part {
  Kind kind;
  Point at;
  Rect rect;
  bool operator==(const Part&) const = default;
};

// GoogleTest finds this operator through the argument's namespace and uses it when a comparison
// fails. The numbers come in the order of a row's initialiser: kind, position, then left, top,
// right, bottom.
std::ostream& operator<<(std::ostream& out, const Part& part) {
  return out << static_cast<int>(part.kind) << " at (" << part.at.x << "," << part.at.y << ") ["
             << part.rect.left << "," << part.rect.top << "," << part.rect.right << ","
             << part.rect.bottom << "]";
}

class NoteDisplayTest : public PageTest {
 protected:
  // The body runs once the base and all members are built, so the addresses put into the context
  // belong to finished objects. Tests change the context, the flags and the page directly, and
  // each test gets its own fixture, so nothing has to be put back.
  NoteDisplayTest() : pages(&context, &notifier, &rulers, [] { return TextMeasureFn{}; }) {
    context.pageDetails = &pages;
    context.currentPage = 1;
    context.config = sharedConfig;
    // Page 1 holds ticks 0 to 1920. A test that needs a shorter or longer page calls SetPage again
    // with its own range.
    pages.SetPage(1, 0, 1920);
    context.controlFlags = &flags;
    context.displaySettings = &display;
    context.headWidth = 12;
    flags.doNotSaveConfig = true;
    AddFirstSystem();
  }

  // The defaults give an upright crotchet on the middle line, so a test names only what it
  // changes. Designated initialisers must follow the order of these fields, so moving a field
  // breaks the callers that name it.
  struct Spec {
    int pitch = kMiddle;
    Tick duration = kCrotchet;
    Orientation orientation = Orientation::Up;
    AccidentalCode accidental = accidental::kFromKey;
    Articulation accent = Articulation::None;
    int graceType = 0;
    bool flipped = false;
    Tick tick = 240;  // x 300
  };

  // Makes the note, puts it into the song and leaves it there. Notes from separate calls with the
  // same tick therefore stand together as a chord unless the caller detaches the earlier one.
  std::shared_ptr<Note> AddNote(const Spec& spec) {
    NoteFields fields;
    fields.stave = upper;
    fields.pitch = spec.pitch;
    fields.duration = spec.duration;
    fields.orientation = spec.orientation;
    fields.accent = spec.accent;
    fields.graceType = spec.graceType;
    fields.isHeadFlipped = spec.flipped;
    fields.tick = spec.tick;
    auto note = MakeNote(&context, song, &notifier, &undoManager, fields);
    song->AddToList(note);
    // The accidental is not among the fields filled above, so it is set here, together with the
    // pitch it belongs to.
    note->SetPitchAndAccidental({spec.pitch, spec.accidental});
    return note;
  }

  // Keeps the parts in the order CreateDisplayObjects returns them, because that order is itself
  // part of what the rows expect.
  static std::vector<Part> Parts(const std::shared_ptr<Note>& note) {
    std::vector<Part> parts;
    for (const auto& made : note->CreateDisplayObjects(Device::Display)) {
      // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
      // returns a value.
      EXPECT_NE(std::dynamic_pointer_cast<DisplayNote>(made), nullptr);
      parts.push_back({made->GetDisplayType(), made->GetPosition(), made->GetRect()});
    }
    return parts;
  }

  // Two notes beamed from the first, in its orientation.
  std::shared_ptr<Beam> BeamOf(const Spec& first, const Spec& second) {
    const auto a = AddNote(first);
    const auto b = AddNote(second);
    EXPECT_TRUE(ConnectorAttacher(*a).AddBeam(b, true, {}));
    // The result is null if no beam was made, which is why most callers assert on it before they
    // use it.
    return std::dynamic_pointer_cast<Beam>(a->GetBeam());
  }

  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  records::DisplaySettings display;
  std::shared_ptr<Config> sharedConfig = std::make_shared<Config>(&notifier);
  NoRulers rulers;
  // Declared after rulers, so it is built later and destroyed first, and the ruler object whose
  // address it was given outlives it.
  PageDetails pages;
};

TEST_F(NoteDisplayTest, PartsOfANoteInOrderWithTheirRectangles) {
  using S = Spec;
  // The numbers follow from a staff step of 5 units, half the line gap. Pitch 48 is seven steps
  // above the middle line, so its head is at 160 - 35 = 125; pitch 35 is six below, at 190. An up
  // stem of 35 ends at 125 and a quaver's down stem of 40 at 200. A flipped head moves by one head
  // width, from 300 to 312. The grace stem is 35 / 2 = 17 in whole numbers, so it ends at 143.
  const struct {
    const char* name;
    Spec spec;
    std::vector<Part> parts;
  } rows[] = {
      {"crotchet on the middle line, stem up",
       S{},
       {{Kind::Note, {300, 160}, {290, 154, 310, 166}},
        {Kind::NoteStem, {303, 161}, {298, 125, 308, 161}}}},
      {"quaver stem down: a longer stem and a tail",
       S{.duration = 120, .orientation = Orientation::Down},
       {{Kind::Note, {300, 160}, {290, 154, 310, 166}},
        {Kind::NoteStem, {297, 159}, {292, 159, 302, 200}},
        {Kind::NoteTail, {294, 166}, {292, 159, 317, 200}}}},
      {"minim: a stem and no tail",
       S{.duration = 480},
       {{Kind::Note, {300, 160}, {290, 154, 310, 166}},
        {Kind::NoteStem, {303, 161}, {298, 125, 308, 161}}}},
      {"semibreve: a wide head and no stem",
       S{.duration = 960},
       {{Kind::Note, {300, 160}, {285, 154, 315, 166}}}},
      {"flipped head moves right of an up stem",
       S{.flipped = true},
       {{Kind::Note, {312, 160}, {302, 154, 322, 166}},
        {Kind::NoteStem, {303, 159}, {298, 125, 308, 159}}}},
      {"dot on a line goes into the space above",
       S{.duration = 360},
       {{Kind::Note, {300, 160}, {290, 154, 310, 166}},
        {Kind::NoteDot, {294, 160}, {306, 150, 316, 160}},
        {Kind::NoteStem, {303, 161}, {298, 125, 308, 161}}}},
      {"dot in a space stays at the head",
       S{.pitch = kMiddle + 1, .duration = 360},
       {{Kind::Note, {300, 155}, {290, 149, 310, 161}},
        {Kind::NoteDot, {294, 160}, {306, 150, 316, 160}},
        {Kind::NoteStem, {303, 156}, {298, 120, 308, 156}}}},
      {"double flat: two flat columns",
       S{.duration = 960, .accidental = accidental::kDoubleFlat},
       {{Kind::Note, {300, 160}, {285, 154, 315, 166}},
        {Kind::NoteAccident, {275, 160}, {270, 140, 280, 180}},
        {Kind::NoteAccident, {285, 160}, {280, 140, 290, 180}}}},
      {"ledger lines above",
       S{.pitch = 48, .duration = 960},
       {{Kind::NoteLedgerLines, {300, 140}, {285, 123, 315, 140}},
        {Kind::Note, {300, 125}, {285, 119, 315, 131}}}},
      {"ledger lines below",
       S{.pitch = 35, .duration = 960},
       {{Kind::NoteLedgerLines, {300, 180}, {285, 180, 315, 192}},
        {Kind::Note, {300, 190}, {285, 184, 315, 196}}}},
      {"no ledger line on the top line",
       S{.pitch = 45, .duration = 960},
       {{Kind::Note, {300, 140}, {285, 134, 315, 146}}}},
      {"staccato on a line, stem up: one and a half gaps below",
       S{.accent = Articulation::Staccato},
       {{Kind::Note, {300, 160}, {290, 154, 310, 166}},
        {Kind::NoteStem, {303, 161}, {298, 125, 308, 161}},
        {Kind::NoteAccent, {294, 180}, {290, 165, 310, 185}}}},
      {"accent above the stem end",
       S{.accent = Articulation::Martelato},
       {{Kind::Note, {300, 160}, {290, 154, 310, 166}},
        {Kind::NoteStem, {303, 161}, {298, 125, 308, 161}},
        {Kind::NoteAccent, {300, 125}, {296, 110, 316, 130}}}},
      {"grace crotchet: half sizes, full-gap stem box",
       S{.graceType = 1},
       {{Kind::Note, {300, 160}, {295, 157, 305, 163}},
        {Kind::NoteStem, {302, 160}, {297, 143, 307, 160}}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto note = AddNote(row.spec);
    EXPECT_EQ(Parts(note), row.parts);
    // Each row's note alone: notes left at one tick would be a chord.
    song->DetachFromList(note, kQuietDetach);
  }
  // The grace row is laid out in half sizes, yet the shared context must hold the full gap and
  // head width afterwards, or whatever is laid out next would come out too small.
  EXPECT_EQ(context.lineGap, 10);
  EXPECT_EQ(context.headWidth, 12);
}

// The flag decides how many accidental parts the note makes as well as which glyph they draw, so
// both are checked for each setting.
TEST_F(NoteDisplayTest, DoubleSharpIsOneSymbolOrTwoSharps) {
  for (const bool symbol : {true, false}) {
    flags.useDoubleSharpSymbol = symbol;
    const auto note = AddNote({.accidental = accidental::kDoubleSharp});
    int accidentals = 0;
    // A new renderer for each setting, so the glyphs recorded in the first round are not counted
    // in the second.
    RecordingRenderer renderer;
    for (const auto& made : note->CreateDisplayObjects(Device::Display)) {
      if (made->GetDisplayType() != Kind::NoteAccident) continue;
      ++accidentals;
      made->DrawObject(renderer);
    }
    EXPECT_EQ(accidentals, symbol ? 1 : 2);
    for (const auto& call : renderer.Of(RecordingRenderer::Call::Symbol)) {
      EXPECT_EQ(call.symbol, symbol ? 112 : 109);
    }
  }
}

TEST_F(NoteDisplayTest, StemLengthsByValueAndOrientation) {
  // Lengths are signed: positive for an up stem, negative for a down stem, and 0 for a semibreve,
  // which has none. The usual 35 is three and a half line gaps. Up stems grow by 5 with each
  // halving below a quaver: 35, 40, 45, 50. Down stems do not mirror this exactly: a quaver
  // already has 40 and the shortest value 55.
  const struct {
    Tick duration;
    int up;
    int down;
  } rows[] = {{30, 45, -45},  {60, 40, -40}, {120, 35, -40}, {240, 35, -35},
              {480, 35, -35}, {960, 0, 0},   {15, 50, -55}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.duration);
    EXPECT_EQ(AddNote({.duration = row.duration})->GetStemLength(false), row.up);
    EXPECT_EQ(
        AddNote({.duration = row.duration, .orientation = Orientation::Down})->GetStemLength(false),
        row.down);
  }
}

// Dots and articulations stand by whole gaps counted from the top line: a gap of 0, or of 1
// for a grace note's half gap, still makes the parts instead of dividing by 0.
using SmallGapNoteDisplay = NoteDisplayTest;

TEST_F(SmallGapNoteDisplay, AGapTooSmallToCountInStillMakesTheParts) {
  for (const int gap : {1, 0}) {
    SCOPED_TRACE(gap);
    context.lineGap = gap;
    // 240 * 3 / 4 is 180 ticks, a quaver and half a quaver, so the note is dotted. Together with
    // the staccato, both kinds of part that count in gaps are made. As a grace note it halves the
    // gap, and 1 / 2 is 0 in whole numbers.
    const auto note =
        AddNote({.duration = kCrotchet * 3 / 4, .accent = Articulation::Staccato, .graceType = 1});
    EXPECT_FALSE(Parts(note).empty());
  }
}

TEST_F(NoteDisplayTest, NoSystemOrNoPositionMakesNoParts) {
  NoteFields fields;
  fields.stave = upper;
  // Far past tick 1920, where the page ends, so the note has no system to stand on.
  fields.tick = 5000;
  fields.duration = kCrotchet;
  auto beyond = MakeNote(&context, song, &notifier, &undoManager, fields);
  EXPECT_TRUE(beyond->CreateDisplayObjects(Device::Display).empty());
  // Back to a tick that is on the page, so the missing stave is the only reason left for the empty
  // result.
  fields.tick = 0;
  fields.stave = {};
  auto staveless = MakeNote(&context, song, &notifier, &undoManager, fields);
  EXPECT_TRUE(staveless->CreateDisplayObjects(Device::Display).empty());
}

TEST_F(NoteDisplayTest, PartsDrawTheirGlyphsAndLines) {
  using Call = RecordingRenderer::Call;
  // One note that needs nearly every kind of drawing: the low pitch calls for a ledger line, the
  // quaver for a flag, and the grace type for the half sizes.
  const auto grace = AddNote({.pitch = 35, .duration = 120, .graceType = 1});
  grace->SetPlayTickOffset(-20);
  RecordingRenderer renderer;
  for (const auto& made : grace->CreateDisplayObjects(Device::Display)) made->DrawObject(renderer);
  const auto symbols = renderer.Of(Call::Symbol);
  // Fatal, because the lines below index into the list.
  ASSERT_EQ(symbols.size(), 2U);  // head and flag, at the half gap's font size
  EXPECT_EQ(symbols[0].symbol, 99);
  EXPECT_EQ(symbols[1].symbol, 103);
  EXPECT_FLOAT_EQ(symbols[0].font->size, 5 * 5.29F);
  // One ledger line at the full gap, the stem and the slash across it.
  const auto lines = renderer.Of(Call::Line);
  ASSERT_EQ(lines.size(), 3U);
  // Pitch 35 lies at y 190, and the line reaches 10 units to each side of x 300. It is 20 wide
  // although the grace head is only 10.
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{290, 190}, {310, 190}}));
  // A slash has to slant, so its two ends differ in x; on an upright line they would be equal.
  EXPECT_NE(lines[2].points[0].x, lines[2].points[1].x);

  const auto hidden = AddNote({.accidental = accidental::kSharp});
  hidden->SetShowAccidental(false);
  RecordingRenderer quiet;
  // Only accidental parts are drawn, so the empty record holds whether the hidden accidental makes
  // no part or makes one that draws nothing.
  for (const auto& made : hidden->CreateDisplayObjects(Device::Display)) {
    if (made->GetDisplayType() == Kind::NoteAccident) made->DrawObject(quiet);
  }
  EXPECT_TRUE(quiet.records.empty());
}

TEST_F(NoteDisplayTest, BeamDisplayObjectsAndTheirStemOffset) {
  // With a head width of 20 the half and quarter heads in the rows come out as whole numbers, 10
  // and 5.
  context.headWidth = 20;
  // The first note always stands at tick 240, so a second tick of 240 makes the pair a chord. dx
  // is the expected sideways shift from the beam position computed from the notes to the stems:
  // right for up stems, left for down stems.
  const struct {
    const char* name;
    Orientation orientation;
    int graceType;
    Tick secondTick;
    bool ends;
    std::vector<Kind> kinds;
    int dx;
  } rows[] = {
      {"up with ends",
       Orientation::Up,
       0,
       480,
       true,
       {Kind::Beam, Kind::BeamLeft, Kind::BeamRight},
       10},
      {"ends switched off", Orientation::Up, 0, 480, false, {Kind::Beam}, 10},
      {"a chord has no ends", Orientation::Up, 0, 240, true, {Kind::Beam}, 10},
      {"up grace: a quarter head",
       Orientation::Up,
       1,
       480,
       true,
       {Kind::Beam, Kind::BeamLeft, Kind::BeamRight},
       5},
      {"down: left of the heads",
       Orientation::Down,
       0,
       480,
       true,
       {Kind::Beam, Kind::BeamLeft, Kind::BeamRight},
       -10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Set before the display objects are made, since it decides whether the two end handles are
    // among them.
    flags.selectBeamEnds = row.ends;
    const auto beam = BeamOf(
        {.pitch = 38, .duration = 120, .orientation = row.orientation, .graceType = row.graceType},
        {.pitch = 40,
         .duration = 120,
         .orientation = row.orientation,
         .graceType = row.graceType,
         .tick = row.secondTick});
    ASSERT_NE(beam, nullptr);
    const auto made = beam->CreateDisplayObjects(Device::Display);
    std::vector<Kind> kinds;
    for (const auto& object : made) kinds.push_back(object->GetDisplayType());
    EXPECT_EQ(kinds, row.kinds);
    const auto [left, right] = beam->CalcBeamPos(Device::Display, beam->GetFirstNote(),
                                                 beam->GetNoteExtremes(beam->GetNotes()).last);
    // The beam itself stands at the midpoint between its ends, moved by dx; the left handle stands
    // at the left end with the same shift in x and none in y.
    EXPECT_EQ(made.front()->GetPosition().x, (left.x + right.x) / 2 + row.dx);
    if (made.size() == 3) {
      EXPECT_EQ(made[1]->GetPosition(), (Point{left.x + row.dx, left.y}));
    }
  }
  // A beam whose last note is on the next page shows on neither.
  pages.SetPage(1, 0, 400);
  // The page now ends at tick 400, which keeps the first note at 240 and leaves out the second at
  // 480.
  const auto split =
      BeamOf({.pitch = 38, .duration = 120}, {.pitch = 40, .duration = 120, .tick = 480});
  EXPECT_TRUE(split->CreateDisplayObjects(Device::Display).empty());
}

TEST_F(NoteDisplayTest, DraggingABeamMovesItsEndsAndKeepsItClearOfTheNotes) {
  // The smallest distance, in staff steps, that a dragged beam keeps from its notes; it is the 2
  // added to each pitch further down.
  display.minBeamExtension = 2;
  const auto beam =
      BeamOf({.pitch = 38, .duration = 120}, {.pitch = 40, .duration = 120, .tick = 960});
  ASSERT_NE(beam, nullptr);
  const int left = beam->GetLeftPitch();
  const int right = beam->GetRightPitch();
  // 15 units down at a line gap of 10 are three staff steps, on the left end only.
  beam->StartDrag(Kind::BeamLeft);
  // Only the difference between the two points counts here: 215 - 200 = 15 units, at 5 units to a
  // step. Y grows downwards, so the pitch falls by 3.
  beam->FinishDrag(Device::Display, {300, 200}, {300, 215}, Kind::BeamLeft);
  EXPECT_EQ(beam->GetLeftPitch(), left - 3);
  EXPECT_EQ(beam->GetRightPitch(), right);
  song->Undo();
  // The drag is an undo step of its own, so one Undo brings the old pitch back and the next drag
  // starts from the original beam.
  EXPECT_EQ(beam->GetLeftPitch(), left);

  // Far below the notes: each end rises until it is two steps above the note under it.
  beam->StartDrag(Kind::Beam);
  // 200 units would be 40 steps down, far past both notes. Each end is held against its own note,
  // so the ends settle at 40 and 42 and not at one common pitch.
  beam->FinishDrag(Device::Display, {300, 200}, {300, 400}, Kind::Beam);
  EXPECT_EQ(beam->GetLeftPitch(), 38 + 2);
  EXPECT_EQ(beam->GetRightPitch(), 40 + 2);

  // Nothing while playing.
  context.playerStatus = 0;
  beam->FinishDrag(Device::Display, {300, 200}, {300, 400}, Kind::Beam);
  EXPECT_EQ(beam->GetLeftPitch(), 38 + 2);
}

// The Edit Note and Edit Selected dialogs' values applied to notes, one undo step each.
class NoteEditTest : public NoteDisplayTest {
 protected:
  // A complete set of valid values from which each test changes only what it is about. The
  // position is the tick at which AddNote puts a note by default, so applying it does not move the
  // note.
  static records::EditNoteArgs NoteArgs() {
    records::EditNoteArgs args;
    args.position = "1:2:0";  // tick 240
    args.channel = records::kUseChannelFromLayer;
    args.velocity = 90;
    args.duration = "120";
    args.octave = 4;
    args.noteName = "B";
    args.accentName = "None";
    return args;
  }
  static records::EditSelectedArgs SelectedArgs() {
    records::EditSelectedArgs args;
    // These texts get the marker for several values instead of being left at their defaults, so
    // the one field a test sets is the change under test.
    for (auto* text : {&args.position, &args.trackName, &args.staveName, &args.channel,
                       &args.octave, &args.noteName}) {
      *text = records::kMultipleValues;
    }
    return args;
  }
  // Opens the operation that gathers the changes of an edit. Call it before EditNote or
  // EditSelected, so that a single Undo takes back the whole edit.
  void StartEdit() { song->StartNewOperation("Edit", kUndoableOperation); }
};

TEST_F(NoteEditTest, ABadTextChangesNothingAndSaysWhy) {
  flags.useVariableVelocity = false;  // a velocity text must then hold a number
  const auto note = AddNote({.duration = 120});
  // A copy of all the note's properties. Comparing against the whole set also catches a
  // half-applied edit, where some fields changed before the bad text was reached.
  const auto before = note->GetProperties();
  auto args = NoteArgs();
  args.duration = "long";
  StartEdit();
  note->EditNote(args, 0);
  EXPECT_EQ(note->GetProperties(), before);
  // EditNote leaves its error on the note to be asked for, while EditSelected, used below, reports
  // failure through its return value.
  ASSERT_TRUE(note->GetLastEditError().has_value());
  // Starts again from valid values, so the after-touch text is the only bad one this time.
  args = NoteArgs();
  args.afterTouch = "zz:10";
  note->EditNote(args, 0);
  EXPECT_EQ(note->GetProperties(), before);

  // The pointer to member lets one loop put the bad text into a different field for each row.
  const struct {
    const char* name;
    std::string records::EditSelectedArgs::*field;
    const char* text;
  } rows[] = {
      {"velocity", &records::EditSelectedArgs::velocity, "loud"},
      {"duration", &records::EditSelectedArgs::duration, "long"},
      {"patch", &records::EditSelectedArgs::patchName, "No Such Patch"},
      {"offset", &records::EditSelectedArgs::horizontalOffset, "1.5cm"},
      {"play offset", &records::EditSelectedArgs::playStartOffset, "soon"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto selected = SelectedArgs();
    selected.duration = "60";  // a good text beside the bad one is not applied either
    // Comes after the valid duration on purpose: in the duration row it replaces "60" with the bad
    // text, and in the others the two stand side by side.
    selected.*row.field = row.text;
    selected.stemDown = true;
    EXPECT_FALSE(note->EditSelected(selected).has_value());
    EXPECT_EQ(note->GetProperties(), before);
  }
}

TEST_F(NoteEditTest, EditNoteAppliesEveryFieldInOneUndoStep) {
  const auto note = AddNote({.duration = 240});
  const auto before = note->GetProperties();
  auto args = NoteArgs();
  args.stemDown = true;
  args.accentName = "Staccato";
  args.afterTouch = "0:40 10:50";
  args.hideTail = true;
  StartEdit();
  note->EditNote(args, 0);
  EXPECT_FALSE(note->GetLastEditError().has_value());
  EXPECT_EQ(note->GetVelocity(), 90);
  EXPECT_EQ(note->GetDuration(), 120);
  EXPECT_EQ(note->GetOrientation(), static_cast<int>(Orientation::Down));
  EXPECT_EQ(note->GetAccent(), Articulation::Staccato);
  // The text holds two pairs, "0:40" and "10:50", and each becomes one entry.
  EXPECT_EQ(note->GetAfterTouchCount(), 2);
  // One Undo must restore every property, so the fields may not be stored as separate steps.
  song->Undo();
  EXPECT_EQ(note->GetProperties(), before);
}

TEST_F(NoteEditTest, DetachingOneOfTwoBeamedNotesDissolvesTheBeam) {
  const auto beam =
      BeamOf({.pitch = 38, .duration = 120}, {.pitch = 40, .duration = 120, .tick = 480});
  ASSERT_NE(beam, nullptr);
  // The note and the beam are held by shared pointers here, so both stay alive after the detach
  // and can still be compared after the undo.
  const auto first = std::dynamic_pointer_cast<Note>(beam->GetFirstNote());
  auto selected = SelectedArgs();
  selected.detachBeam = true;
  StartEdit();
  ASSERT_TRUE(first->EditSelected(selected).has_value());
  EXPECT_EQ(first->GetBeam(), nullptr);
  // The beam refers to its notes weakly, so each entry has to be locked and may be empty. The
  // partner must lose its beam as well, because a beam can't stand on one note.
  for (const auto& entry : beam->GetNotes()) {
    if (const auto note = entry.lock()) {
      EXPECT_EQ(note->GetBeam(), nullptr);
    }
  }
  song->Undo();
  // Compares pointers: the undo must put the same beam object back, not build a similar one.
  EXPECT_EQ(first->GetBeam(), beam);
}

TEST_F(NoteEditTest, DoubleClicksFlipTheStemTheHeadOrTheAccidentalInOneUndoStep) {
  const auto single = AddNote({.accidental = accidental::kSharp});
  const auto beam =
      BeamOf({.pitch = 38, .duration = 120}, {.pitch = 40, .duration = 120, .tick = 480});
  const auto beamed = std::dynamic_pointer_cast<Note>(beam->GetFirstNote());
  // Each row is undone before the next begins, so the rows that share a note all start from its
  // original state.
  const struct {
    const char* name;
    std::shared_ptr<Note> note;
    Kind part;
    std::string property;
    std::string after;
  } rows[] = {
      {"a head flips the stem", single, Kind::Note, "orientation", "Down"},
      {"a stem of a beamed note flips its head", beamed, Kind::NoteStem, "isHeadFlipped", "1"},
      {"the accidental hides", single, Kind::NoteAccident, "showAccidental", "0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto parts = row.note->CreateDisplayObjects(Device::Display);
    // For the stem row any part will do, so this shows only that the note is displayed. The double
    // click below is sent to the note with the kind itself, not through the part found here.
    const auto part = std::find_if(parts.begin(), parts.end(), [&](const auto& made) {
      return made->GetDisplayType() == row.part || row.part == Kind::NoteStem;
    });
    ASSERT_NE(part, parts.end());
    const std::string before = row.note->GetProperties().at(row.property);
    // No StartEdit comes first: the double click has to open its own operation for the Undo below
    // to take it back.
    row.note->DoubleClick(row.part);
    EXPECT_EQ(row.note->GetProperties().at(row.property), row.after);
    song->Undo();
    EXPECT_EQ(row.note->GetProperties().at(row.property), before);
  }
}

TEST_F(NoteEditTest, SelectingByCriteriaAndAttachedNotes) {
  // low and high sit exactly on the bounds of the first search, ticks 0 and 960 and pitches 30 and
  // 40, so they show that all four bounds are inclusive. outside misses by one pitch step.
  const auto low = AddNote({.pitch = 30, .tick = 0});
  const auto high = AddNote({.pitch = 40, .tick = 960});
  const auto outside = AddNote({.pitch = 41, .tick = 480});
  high->SetPatch(5);
  // Reads the selection in the order low, high, outside and then clears it, so the next search
  // starts with nothing selected.
  auto selected = [&] {
    std::vector<bool> in;
    for (const auto& note : {low, high, outside}) {
      in.push_back(song->GetSelectList().Contains(std::static_pointer_cast<ISelectable>(note)));
    }
    song->GetSelectList().DeselectAll();
    return in;
  };
  for (const auto& note : {low, high, outside}) {
    note->SelectSpecial({0, 960, 30, 40, nullptr, nullptr, 0, 65534});
  }
  EXPECT_EQ(selected(), (std::vector<bool>{true, true, false}));
  for (const auto& note : {low, high, outside}) {
    // The pitch bound of 41 now lets outside in. The last value changes from 65534 to 65535, and
    // high, the one note given a patch, drops out.
    note->SelectSpecial({0, 960, 30, 41, nullptr, nullptr, 0, 65535});
  }
  EXPECT_EQ(selected(), (std::vector<bool>{true, false, true}));

  // A tie chain of three, the last note beamed to a fourth.
  const auto a = AddNote({.duration = 120, .tick = 1200});
  const auto b = AddNote({.duration = 120, .tick = 1320});
  const auto c = AddNote({.duration = 120, .tick = 1440});
  const auto d = AddNote({.pitch = 43, .duration = 120, .tick = 1560});
  ASSERT_TRUE(ConnectorAttacher(*a).AddTie(b, {}));
  ASSERT_TRUE(ConnectorAttacher(*b).AddTie(c, {}));
  ASSERT_TRUE(ConnectorAttacher(*c).AddBeam(d, true, {}));
  // Starts from the middle of the chain, so the search has to follow ties in both directions and
  // then go on from c through the beam to d.
  b->SelectAttachedNotes();
  for (const auto& note : {a, b, c, d}) {
    EXPECT_TRUE(song->GetSelectList().Contains(std::static_pointer_cast<ISelectable>(note)));
  }
  // The connectors must be selected too, not only the notes they join.
  for (const auto& tie : {a->GetTieRight(), b->GetTieRight()}) {
    EXPECT_TRUE(song->GetSelectList().Contains(std::dynamic_pointer_cast<ISelectable>(tie)));
  }
  EXPECT_TRUE(song->GetSelectList().Contains(std::dynamic_pointer_cast<ISelectable>(c->GetBeam())));
}

TEST_F(NoteEditTest, TheReadoutHoldsOneValueWhereNotesAgree) {
  const auto first = AddNote({.duration = 120, .tick = 0});
  const auto second = AddNote({.pitch = 43, .duration = 120, .tick = 240});
  first->SetVelocityValue(64);
  second->SetVelocityValue(80);
  // Notes add their values one after the other into sets. Equal values fall together, so a set
  // with one entry means that the notes agree, and a larger one that they differ.
  SelectionReadout readout;
  first->AddToReadout(readout);
  second->AddToReadout(readout);
  EXPECT_EQ(readout.durations, (std::set<std::int32_t>{120}));
  EXPECT_EQ(readout.velocities, (std::set<std::int32_t>{64, 80}));
  EXPECT_EQ(readout.positions, (std::set<std::string>{"1:1:0", "1:2:0"}));
  // Neither note has a patch of its own, so both give the text for taking it from the layer, and
  // the set holds it once.
  EXPECT_EQ(readout.patchNames, (std::set<std::string>{records::kUsePatchFromLayer}));
  EXPECT_EQ(readout.staveNames, (std::set<std::string>{"Upper"}));
}

class CurveGeometryTest : public NoteDisplayTest {
 protected:
  CurveGeometryTest() {
    context.pageSize = &pageSize;
    pageSize.SetPaperSize({1300, 2000});
    // The third margin is the right one: 1300 - 100 puts the printable edge at x 1200, where a
    // curve that runs on into the next system is cut.
    pageSize.SetMargins({50, 50, 100, 50});
  }
  // A tie from a crotchet at `tick` on the middle line to the next one, on the side away from
  // their stems.
  std::shared_ptr<Tie> TieFrom(Tick tick, int orientation = 0) {
    // Orientation 0 is a curve below the heads and needs stems up; any other value is a curve
    // above them, with stems down.
    const Orientation stem = orientation == 0 ? Orientation::Up : Orientation::Down;
    const auto first = AddNote({.orientation = stem, .tick = tick});
    const auto second = AddNote({.orientation = stem, .tick = tick + 240});
    EXPECT_TRUE(ConnectorAttacher(*first).AddTie(second, {}));
    auto tie = std::dynamic_pointer_cast<Tie>(first->GetTieRight());
    // Set explicitly, so the expected points do not depend on the side AddTie chose.
    tie->SetOrientation(orientation);
    // Drops what building the notes and the tie reported, so a test sees only what its own calls
    // cause.
    notifier.ClearRecords();
    return tie;
  }
  PageSize pageSize;
};

TEST_F(CurveGeometryTest, PointsComeFromTheBasePointsAndTheShape) {
  // The base points lie half a line gap from the head's centre, 160 + 5, and the end gap of 2
  // moves them to 167. The middle adds the height of 4 to that. For the upward curve the signs
  // turn: 160 - 5 - 2 = 153.
  const auto down = TieFrom(240);  // base points (300, 165) and (400, 165); gaps 2
  EXPECT_EQ(down->GetStartPos(Device::Display).value(), (Point{300, 167}));
  EXPECT_EQ(down->GetEndPos(Device::Display).value(), (Point{400, 167}));
  EXPECT_EQ(down->GetMidPos(Device::Display).value(), (Point{350, 171}));  // height 4
  down->SetStartHorizOffset(-15);
  EXPECT_EQ(down->GetStartPos(Device::Display).value().x, 285);
  const auto up = TieFrom(960, 1);  // base y 155
  EXPECT_EQ(up->GetStartPos(Device::Display).value(), (Point{700, 153}));

  const auto made = down->CreateDisplayObjects(Device::Display);
  std::vector<Kind> kinds;
  for (const auto& object : made) kinds.push_back(object->GetDisplayType());
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Tie, Kind::TieLeft, Kind::TieRight}));
  // The start was moved to x 285 above, so the box runs from 285 - 10 to 400 + 10. Above and below
  // the line at 167 it leaves 20 plus the curve's height of 4.
  EXPECT_EQ(made[0]->GetRect(), (Rect{275, 167 - 20 - 4, 410, 167 + 20 + 4}));
  EXPECT_NE(std::dynamic_pointer_cast<DisplayTie>(made[0]), nullptr);
}

TEST_F(CurveGeometryTest, DraggingReshapesWithinTheLimitsAndAPreviewStoresNothing) {
  const auto tie = TieFrom(240);  // line midpoint (350, 167)
  // The rows build on each other, since each tweak that is not a preview is kept. The middle takes
  // the cursor's distance from the line, 192 - 167 = 25; at 150 it would be negative and is held
  // at 5. An end takes its distance from the base at 165: 160 gives a gap of 0 and 175 one of 10.
  // The start's x would move by -300 and stops at -200.
  const struct {
    const char* name;
    Kind kind;
    Point cursor;
    bool preview;
    int startGap, midOffset, endGap, startOffset;
  } rows[] = {
      {"preview of the middle", Kind::Tie, {350, 192}, true, 2, 4, 2, 0},
      {"middle 25 units below", Kind::Tie, {350, 192}, false, 2, 25, 2, 0},
      {"middle above the line: the minimum", Kind::Tie, {350, 150}, false, 2, 5, 2, 0},
      {"end above a down curve's base: gap 0", Kind::TieRight, {400, 160}, false, 2, 5, 0, 0},
      {"start far left: the offset limit", Kind::TieLeft, {0, 175}, false, 10, 5, 0, -200},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    notifier.ClearRecords();
    tie->Tweak(Device::Display, row.cursor, row.kind, row.preview);
    EXPECT_EQ(tie->GetStartGap(), row.startGap);
    EXPECT_EQ(tie->GetMidOffset(), row.midOffset);
    EXPECT_EQ(tie->GetEndGap(), row.endGap);
    EXPECT_EQ(tie->GetStartHorizOffset(), row.startOffset);
    // A preview must report nothing, while a real change must report something, even when the
    // value was held at a limit.
    EXPECT_EQ(notifier.Actions().empty(), row.preview);
  }
}

TEST_F(CurveGeometryTest, ACurveOverASystemBreakMakesAHalfOnEachSystem) {
  using T = RuleMarkType;
  // The second system starts at tick 1920, exactly where the first ends, and its first division
  // stands at x 200.
  layout.AddRuler(
      MakeRuler(400, 640, 1920, 3840,
                {{100, 1920, T::Bar}, {200, 1920, T::Division}, {300, 2160, T::Division}}));
  pages.SetPage(1, 0, 3840);
  // 1680 + 240 = 1920, so the end note falls on the first tick of the second system and the curve
  // has to cross the break.
  const auto tie = TieFrom(1680);  // the end note stands at x 200 of the second system
  const auto made = tie->CreateDisplayObjects(Device::Display);
  std::vector<Kind> kinds;
  for (const auto& object : made) kinds.push_back(object->GetDisplayType());
  // Each half carries only the handle of the end it holds: the left one on the first system, the
  // right one on the second.
  ASSERT_EQ(kinds, (std::vector<Kind>{Kind::Tie, Kind::TieLeft, Kind::Tie, Kind::TieRight}));
  EXPECT_EQ(made[0]->GetRect().right, 1200 + 10);     // the printable page's right edge
  EXPECT_EQ(made[2]->GetRect().left, 200 - 10 - 10);  // x0: a gap left of the first tick
  EXPECT_EQ(made[0]->GetRuler(), layout.GetRulerFromTick(1680));
  EXPECT_EQ(made[3]->GetRuler(), layout.GetRulerFromTick(1920));

  // Nothing on a page that holds neither end.
  pages.SetPage(1, 3840, 5760);
  EXPECT_TRUE(tie->CreateDisplayObjects(Device::Display).empty());
}

TEST(DisplayTripletDigits, NumbersShowOneToNine) {
  // Numbers outside the range are clamped to the nearest end: 0 and -3 show as 1, and 12 shows as
  // 9.
  for (const auto& [number, digit] : {std::pair{0, 1}, {-3, 1}, {3, 3}, {9, 9}, {12, 9}}) {
    EXPECT_EQ(DisplayTriplet::ShownDigit(number), digit) << number;
  }
}

}  // namespace
}  // namespace qv::test
