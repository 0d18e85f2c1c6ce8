// Editing on a hand-made page through the display list, driven as the pointer tool drives it:
// hits, clicks, the rubber band, drag outlines and moves, each move checked after undo, redo
// and undo again.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/xoroverlay.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/font.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvbasewindow.h"
#include "support/fakepagewindow.h"
#include "support/fakepointertool.h"
#include "support/handmadepage.h"
#include "support/norulers.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;
using Point = geom::Point<int>;

// Drives pointer edits against a small hand-built page and checks what they do to the song, the
// selection and the undo history. Notes and clefs go both into the song and into the fixture's own
// paint-order vector, from which the display list is refilled before a hit is looked up. A move is
// a press, a drag and a release, and the undo check that follows it needs that move to be the
// latest step. The message box and frame fakes record what the editing code asks of them and give
// preset answers, so an unexpected question or dialog shows up in their vectors.
class AnsweringBox final : public IMessageBox {
 public:
  int Show(IQVBaseWindow*, const std::string& text, const std::string& caption,
           std::uint32_t) override {
    questions.push_back(text);
    captions.push_back(caption);
    return answer;
  }
  std::vector<std::string> questions;
  std::vector<std::string> captions;
  // In the tied-notes test 7 declines the detach question and 6 accepts it, so by default the
  // notes stay as they are.
  int answer = 7;
};

// One object stands behind both the frame window and the object editors of the context, so posted
// commands and opened editors can be checked side by side.
class RecordingFrame final : public IQVBaseWindow, public IObjectEditors {
 public:
  bool EditStave(const std::shared_ptr<Stave>& stave) override {
    staveDialogs.push_back("Edit Stave " + stave->GetName());
    // The false does not make the double click count as a miss: the tool still returns the stave
    // it hit.
    return false;
  }
  bool EditStaveTitles(const std::shared_ptr<Stave>& stave) override {
    staveDialogs.push_back("Stave Titles " + stave->GetName());
    return false;
  }
  std::optional<bool> EditObject(const std::shared_ptr<MusicObjectImpl>& object) override {
    edited.push_back(object);
    // An empty optional is a third answer besides true and false, given when hasEditor is off.
    return hasEditor ? std::optional<bool>(true) : std::nullopt;
  }
  int EditKeySig(const std::shared_ptr<KeySig>&) override { return 0; }
  bool EditClef(const std::shared_ptr<Clef>&) override { return false; }
  void EditOrnament(const std::shared_ptr<Ornament>&) override {}
  void PostCommand(int command) override { commands.push_back(command); }
  bool ShowWarning(const std::string&, CanDisableWarning, const WarningGetter&,
                   const WarningSetter&) override {
    return true;
  }

  std::vector<std::shared_ptr<MusicObjectImpl>> edited;
  std::vector<std::string> staveDialogs;
  std::vector<int> commands;
  bool hasEditor = true;
};

// What a moved object is compared by.
struct Place {
  // Equality covers these three fields alone, so a changed duration or stem direction goes
  // unnoticed by the place checks.
  Tick tick;
  int pitch;
  std::string stave;
  bool operator==(const Place&) const = default;
};

Point Offset(Point at, int dx, int dy) { return {at.x + dx, at.y + dy}; }

// GoogleTest finds this by argument-dependent lookup and prints readable places instead of raw
// bytes when a comparison fails.
void PrintTo(const Place& place, std::ostream* out) {
  *out << "{" << place.tick << ", " << place.pitch << ", " << place.stave << "}";
}

// The context receives plain addresses of the members below, so a test can change a setting or an
// answer directly on the fixture. Member order matters: box comes before strings, rulers before
// pages, and list before tool, because the later one's constructor is given the earlier one.
class PageEditingTest : public PageTest {
 protected:
  PageEditingTest()
      : pages(&context, &notifier, &rulers, [] { return TextMeasureFn{}; }),
        strings(&box),
        textFont(LogFont{}),
        list(&context, &notifier),
        tool(&context, list) {
    context.pageDetails = &pages;
    context.currentPage = 1;
    // The ticks used in these tests, 1440 at the highest, stay inside this page, before and after
    // the moves.
    pages.SetPage(1, 0, 1920);
    context.font = &textFont;
    flags.doNotSaveConfig = true;
    context.controlFlags = &flags;
    context.displaySettings = &display;
    context.config = sharedConfig;
    context.displayList = &list;
    context.pageWindow = &window;
    context.frameWindow = &frame;
    context.objectEditors = &frame;
    context.resourceStrings = &strings;
    context.pageSize = &pageSize;
    pageSize.SetPaperSize({10795, 13970});
    context.headWidth = 13;
    display.staveLineThickness = 1;
    AddFirstSystem();
    track = MakeTrack(&context, song, &notifier, &undoManager, "Melody", 0, 0, "", 0xff000000, 0x90,
                      100, ObjectAttributes{}, 0);
    song->AddToList(track);
  }

  std::shared_ptr<Note> AddNote(Tick tick, int pitch, const std::shared_ptr<Track>& on = nullptr) {
    NoteFields fields;
    // Without a track argument the note goes on the fixture's Melody track. The stave is the upper
    // one and the length 240 ticks in either case.
    fields.track = on ? on : track;
    fields.stave = upper;
    fields.tick = tick;
    fields.pitch = pitch;
    fields.duration = 240;
    auto note = MakeNote(&context, song, &notifier, &undoManager, fields);
    song->AddToList(note);
    // The place in this vector decides what lies on top: a note added later is painted later and
    // is hit first.
    shown.push_back(note);
    return note;
  }
  std::shared_ptr<Clef> AddClefAt(Tick tick, int kind) {
    auto clef =
        std::make_shared<Clef>(&context, song, &notifier, &undoManager, upper, tick, kind, 100);
    song->AddToList(clef);
    shown.push_back(clef);
    return clef;
  }

  // The page as the paint builds it: the objects in the order they were added.
  void Rebuild() {
    // Without the flush a second rebuild would leave the old display objects in the list, and a
    // hit could land where an object used to be.
    list.Flush();
    for (const auto& object : shown) {
      list.AddObjects(object->CreateDisplayObjects(Device::Display));
    }
    // Marks the list as current, since it has just been filled by hand.
    list.SetNeedsRebuild(false);
  }
  // The anchor point of the object's main display object.
  Point AnchorOf(const std::shared_ptr<MusicObjectImpl>& object) {
    // Asking for an anchor replaces the whole display list with the objects in shown. Anything a
    // test put in the list by other means is gone afterwards.
    Rebuild();
    std::optional<Point> at;
    list.ApplyToObject(object, [&](const auto& display) { at = display->GetPosition(); });
    EXPECT_TRUE(at.has_value());
    // An ASSERT cannot be used in a function that returns a value, so a missing object is reported
    // and the origin returned.
    return at.value_or(Point{});
  }
  void Select(const std::vector<std::shared_ptr<MusicObjectImpl>>& objects) {
    // Clearing first makes the argument the whole selection; otherwise objects chosen by an
    // earlier step would move along.
    song->GetSelectList().DeselectAll();
    for (const auto& object : objects) song->GetSelectList().Add(object);
  }
  static Place PlaceOf(const std::shared_ptr<MusicObjectImpl>& object) {
    const auto stave = object->GetStave();
    // An object without a stave gets an empty name, so it can still be compared.
    return {object->GetTick(), object->GetPitch(), stave ? stave->GetName() : ""};
  }
  std::vector<Place> Places(const std::vector<std::shared_ptr<MusicObjectImpl>>& objects) {
    std::vector<Place> places;
    for (const auto& object : objects) places.push_back(PlaceOf(object));
    return places;
  }
  // Grabs the first object, drags the selection to the location and releases it there.
  void Move(const std::shared_ptr<MusicObjectImpl>& grabbed, Tick tick, int deltaPitch,
            const std::shared_ptr<Stave>& stave) {
    const Point at = AnchorOf(grabbed);
    // A failure here leaves Move but not the calling test, whose later checks still run and may
    // fail as a consequence.
    ASSERT_EQ(tool.Press(at)->GetObject(), grabbed);
    // The image merely gives the drag a device context to draw on; its pixels are not looked at.
    auto image = gdi::Surface::MakeImage({200, 100}, 96, Device::Display).value();
    gdi::DeviceContext dc(*image);
    const CursorLocation location(tick, nullptr, stave, 35);
    // The y axis points down and one pitch step is 5 units, so a deltaPitch of 3 puts the pointer
    // 15 units higher. The 40 units sideways are the same for every move, because the target tick
    // comes from the location.
    const Point snapped{at.x + 40, at.y - 5 * deltaPitch};
    tool.DragTo(dc, tool.At(snapped, location), deltaPitch);
    tool.Release(dc, tool.At(snapped, location), deltaPitch);
  }
  // The places after the edit, after undo, redo and undo again.
  void ExpectUndoable(const std::vector<std::shared_ptr<MusicObjectImpl>>& objects,
                      const std::vector<Place>& before, const std::vector<Place>& after) {
    EXPECT_EQ(Places(objects), after) << "edited";
    // One Undo must take back the whole edit, so a group move that left one step per note would
    // fail here.
    song->Undo();
    EXPECT_EQ(Places(objects), before) << "undone";
    song->Redo();
    EXPECT_EQ(Places(objects), after) << "redone";
    // Undoing after a redo shows that the redo left a step that can be taken back again. It also
    // leaves the objects where they started, which lets a table of moves reuse the same notes and
    // the same before places.
    song->Undo();
    EXPECT_EQ(Places(objects), before) << "undone again";
  }

  std::shared_ptr<Config> sharedConfig = std::make_shared<Config>(&notifier);
  NoRulers rulers;
  PageDetails pages;
  AnsweringBox box;
  ResourceStrings strings;
  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  records::DisplaySettings display;
  PageSize pageSize;
  Font textFont;
  DisplayList list;
  FakePageWindow window;
  RecordingFrame frame;
  FakePointerTool tool;
  std::shared_ptr<Track> track;
  std::vector<std::shared_ptr<MusicObjectImpl>> shown;
};

TEST_F(PageEditingTest, TheTopmostHitComesFromTheEndAndSkipsExtrasAndLockedTracks) {
  const auto locked = MakeTrack(&context, song, &notifier, &undoManager, "Locked", 0, 0, "",
                                0xff000000, 0x90, 100, ObjectAttributes{}, 0);
  song->AddToList(locked);
  const auto under = AddNote(480, 41);
  // Same tick and same pitch give both notes one anchor, so the hit there tells which of the two
  // wins.
  const auto over = AddNote(480, 41);
  const auto lockedNote = AddNote(960, 41, locked);
  const auto lone = AddNote(1200, 41);
  // The lock is set after the note has been added, and its display objects are still built, so the
  // miss comes from the hit search and not from an empty spot.
  locked->SetEditable(false);
  Rebuild();
  // Reads the list as it stands. In the table below the AnchorOf calls before it have just rebuilt
  // that list.
  const auto stemOf = [&](const std::shared_ptr<Note>& note) {
    for (const auto& display : list.GetObjects()) {
      if (display->GetObject() == note && display->GetDisplayType() == Kind::NoteStem) {
        return display->GetPosition();
      }
    }
    ADD_FAILURE() << "no stem";
    return Point{};
  };
  // The last two rows pin the size of the pick box: 3 units away on both axes still hits the
  // anchor, 4 units on one axis does not.
  const struct {
    const char* name;
    Point at;
    std::shared_ptr<MusicObjectImpl> expected;
  } rows[] = {
      {"two heads on one spot: the later one", AnchorOf(over), over},
      {"a locked track is never hit", AnchorOf(lockedNote), nullptr},
      {"a stem is an extra", stemOf(lone), nullptr},
      {"the pick box reaches the anchor", Offset(AnchorOf(lone), 3, -3), lone},
      {"outside the pick box", Offset(AnchorOf(lone), 4, 0), nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto hit = list.FindTopmostAt(FakePointerTool::PickBox(row.at));
    EXPECT_EQ(hit ? hit->GetObject() : nullptr, row.expected);
  }
  (void)under;
}

TEST_F(PageEditingTest, ADoubleClickFlipsOnceAndRightClicksEditTheObjectOrTheSelection) {
  const auto first = AddNote(0, 38);
  const auto second = AddNote(240, 40);
  const auto stemOf = [](const std::shared_ptr<Note>& note) {
    // The value is compared as text with an earlier reading and never interpreted, so the test
    // does not depend on which way the stem starts.
    return note->GetProperties().at("orientation");
  };
  const std::string up = stemOf(first);
  ASSERT_NE(tool.DoubleClick(AnchorOf(first)), nullptr);
  // Had the double click flipped the stem twice, it would be back at its first direction and this
  // would fail.
  EXPECT_NE(stemOf(first), up);
  song->Undo();
  EXPECT_EQ(stemOf(first), up);
  song->Redo();
  EXPECT_NE(stemOf(first), up);
  song->Undo();
  EXPECT_EQ(stemOf(first), up);

  Select({first, second});
  // The clicked note is part of a selection of two, so the click posts one command for the group
  // and opens no editor on the note itself.
  tool.RightClick(AnchorOf(second));
  EXPECT_EQ(frame.commands, std::vector<int>{216});
  EXPECT_TRUE(frame.edited.empty());
  Select({first});
  // Now the clicked note lies outside the selection, so its own editor opens and the count of
  // posted commands stays at one.
  tool.RightClick(AnchorOf(second));
  EXPECT_EQ(frame.edited, std::vector<std::shared_ptr<MusicObjectImpl>>{second});
  EXPECT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(tool.RightClick({5, 5}), nullptr);
}

TEST_F(PageEditingTest, ADoubleClickOnAStavesLinesOrTitleOpensItsDialogsWhereNoObjectIsHit) {
  context.titlePosition = 0;  // above the stave
  const auto note = AddNote(480, 35);
  // Taken before the list is filled with the stave frames, because AnchorOf would flush them. No
  // anchor may be asked for after that point in this test.
  const Point head = AnchorOf(note);
  // The page as the paint builds it: the systems' frames first, then the objects.
  list.Flush();
  list.AddObjects(layout.ComputeStavesInRuler(
      Device::Display, layout.GetRulers().front(), true, [](const std::string& text) {
        return geom::Size<int>{10 * static_cast<int>(text.size()), 20};
      }));
  // The notes follow the frames, so a search from the end of the list meets a note before the
  // lines beneath it.
  for (const auto& object : shown) list.AddObjects(object->CreateDisplayObjects(Device::Display));
  const auto rectOf = [&](const std::shared_ptr<Stave>& stave, Kind kind) {
    for (const auto& display : list.GetObjects()) {
      if (display->GetObject() == stave && display->GetDisplayType() == kind) {
        return display->GetRect();
      }
    }
    ADD_FAILURE() << "no display object of kind " << static_cast<int>(kind);
    return geom::Rect<int>{};
  };
  const auto lines = rectOf(upper, Kind::Stave);
  const auto title = rectOf(upper, Kind::StaveTitle);
  // A spot near the middle of the lines can be hit through their band but not through the anchor.
  const int farFromTheAnchor = (lines.left + lines.right) / 2 + 7;
  const int middle = (lines.top + lines.bottom) / 2;
  const int reach = FakePointerTool::kPickHalfSize;
  // An empty dialogs vector stands for two outcomes: nothing was hit, or the note was hit and no
  // stave dialog opened.
  const struct {
    const char* name;
    Point at;
    std::vector<std::string> dialogs;
  } rows[] = {
      {"the middle line far from its anchor", {farFromTheAnchor, middle}, {"Edit Stave Upper"}},
      {"the pick box reaching the lines' band",
       {farFromTheAnchor, lines.top - reach},
       {"Edit Stave Upper"}},
      {"just beyond the pick box", {farFromTheAnchor, lines.top - reach - 1}, {}},
      {"the lower stave's lines", {farFromTheAnchor, middle + 120}, {"Edit Stave Lower"}},
      {"a note on the lines: the note, not the stave", head, {}},
      {"the middle of the title",
       {(title.left + title.right) / 2, (title.top + title.bottom) / 2},
       {"Stave Titles Upper"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    frame.staveDialogs.clear();
    // The note's row expects no dialog and yet a hit, so the head's position is what tells it from
    // the row that misses.
    EXPECT_EQ(tool.DoubleClick(row.at) != nullptr, !row.dialogs.empty() || row.at == head);
    EXPECT_EQ(frame.staveDialogs, row.dialogs);
  }
  // This works because the title's row is the last in the table, which leaves its step on top of
  // the undo history.
  EXPECT_EQ(undoManager.GetUndo().GetUndoName(), "Edit Stave Title") << "the title's own step";
  // A single press on the lines still finds nothing: it moves the marker or starts a rubber band.
  EXPECT_EQ(tool.Press({farFromTheAnchor, middle}), nullptr);
}

TEST_F(PageEditingTest, ARubberBandTakesStrictInteriorsOnlyAndItsGroupMovesAsOneStep) {
  const auto a = AddNote(0, 38);
  const auto b = AddNote(240, 40);
  const auto c = AddNote(480, 42);
  const Point pa = AnchorOf(a);
  const Point pc = AnchorOf(c);
  // The band is drawn from right to left with a and c exactly on its sides, so b alone is taken.
  tool.RubberBand({pc.x, 0}, {pa.x, 400});  // both anchors on its edges
  EXPECT_EQ(song->GetSelectList().Size(), 1u);
  // One unit wider on each side brings both outer anchors inside.
  tool.RubberBand({pa.x - 1, 0}, {pc.x + 1, 400});
  EXPECT_EQ(song->GetSelectList().Size(), 3u);
  const std::vector<std::shared_ptr<MusicObjectImpl>> notes{a, b, c};
  const auto before = Places(notes);
  // Grabbing b at 240 and dropping it at 960 shifts the group by 720 ticks and 2 pitch steps: a
  // goes from 0 to 720 and c from 480 to 1200.
  Move(b, 960, 2, upper);
  EXPECT_EQ(undoManager.GetUndo().GetUndoName(), "Move Selected Objects");
  ExpectUndoable(notes, before, {{720, 40, "Upper"}, {960, 42, "Upper"}, {1200, 44, "Upper"}});
}

TEST_F(PageEditingTest, MovesKeepLinesAcrossStavesStopAtTheStartAndNameTheirStep) {
  // Each row lists the places of all three notes, so notes outside the selection are checked to
  // have stayed. In the second row the shift is 0 - 240, which takes the second note from 480 to
  // 240. In the third the drag's 4 pitch steps are ignored: both notes drop 12 steps, from 38 to
  // 26 and from 40 to 28, which is the same line under the bass clef.
  const struct {
    const char* name;
    int selected;  // the first `selected` of the three notes, the first one grabbed
    Tick tick;
    int deltaPitch;
    bool toLower;
    std::vector<Place> after;
    const char* step;
  } rows[] = {
      {"one note",
       1,
       720,
       3,
       false,
       {{720, 41, "Upper"}, {480, 40, "Upper"}, {960, 36, "Upper"}},
       "Edit Note"},
      {"two notes back past the start",
       2,
       0,
       -1,
       false,
       {{0, 37, "Upper"}, {240, 39, "Upper"}, {960, 36, "Upper"}},
       "Move Selected Objects"},
      {"to the bass stave: same lines, no pitch offset",
       2,
       240,
       4,
       true,
       {{240, 26, "Lower"}, {480, 28, "Lower"}, {960, 36, "Upper"}},
       "Move Selected Objects"},
  };
  const auto first = AddNote(240, 38);
  const auto second = AddNote(480, 40);
  const auto third = AddNote(960, 36);
  const std::vector<std::shared_ptr<MusicObjectImpl>> notes{first, second, third};
  // Read once for the whole table, because each row ends with its move undone.
  const auto before = Places(notes);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The two iterators select the vector's range constructor, so this passes the first one or two
    // notes.
    Select({notes.begin(), notes.begin() + row.selected});
    Move(first, row.tick, row.deltaPitch, row.toLower ? lower : upper);
    EXPECT_EQ(undoManager.GetUndo().GetUndoName(), row.step);
    ExpectUndoable(notes, before, row.after);
  }
  EXPECT_TRUE(box.questions.empty());
  // One on and off pair for each of the three moves; the undos and redos add none.
  EXPECT_EQ(window.waitCursors, (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_FALSE(context.IsBulkMoving());
}

// A drag stops where the first moving note reaches the pitches a score keeps (F0 to A9): the
// notes keep their intervals. A move to a stave of another clef stops each note at the limit.
TEST_F(PageEditingTest, ADraggedNoteStopsAtThePitchesAScoreKeeps) {
  // In the first row 73 + 5 would be 78 and stops at 75. In the second the lower note can drop
  // just 2 steps, from 12 to 10, so the upper one also drops 2, from 16 to 14. In the third the
  // change of clef takes 12 steps off each: 20 would become 8 and is held at 10, while 40 reaches
  // 28, so the interval changes.
  const struct {
    const char* name;
    std::vector<int> pitches;  // the first is grabbed; all are selected
    int deltaPitch;
    bool toLower;
    std::vector<Place> after;
  } rows[] = {
      {"one note up past A9", {73}, 5, false, {{480, 75, "Upper"}}},
      {"two notes down past F0", {16, 12}, -5, false, {{480, 14, "Upper"}, {720, 10, "Upper"}}},
      {"onto the bass stave, an octave and a half lower",
       {20, 40},
       0,
       true,
       {{480, 10, "Lower"}, {720, 28, "Lower"}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::shared_ptr<MusicObjectImpl>> notes;
    // The vector's size before the push serves as the index, which puts the notes at ticks 0 and
    // 240. Moving the first to 480 therefore takes the second to 720.
    for (const int pitch : row.pitches) notes.push_back(AddNote(240 * notes.size(), pitch));
    const auto before = Places(notes);
    Select(notes);
    Move(notes.front(), 480, row.deltaPitch, row.toLower ? lower : upper);
    ExpectUndoable(notes, before, row.after);
    // The undo has put these notes back at their starting ticks, so they must leave both the song
    // and the page before the next row adds its own.
    for (const auto& note : notes) song->DetachFromList(note, 2);
    shown.clear();
  }
}

TEST_F(PageEditingTest, DragOutlinesToggleInTheWindowOverlayAndVanishOnRelease) {
  const auto a = AddNote(0, 38);
  const auto b = AddNote(240, 40);
  Select({a, b});
  const Point at = AnchorOf(a);
  tool.Press(at);
  auto image = gdi::Surface::MakeImage({200, 100}, 96, Device::Display).value();
  gdi::XorOverlay overlay;
  gdi::DeviceContext dc(*image);
  // With the overlay attached the outlines are collected as shapes, which can be counted and
  // compared without reading pixels.
  dc.AttachOverlay(&overlay);
  const CursorLocation location(480, nullptr, upper, 35);
  tool.DragTo(dc, tool.At(Offset(at, 200, 0), location), 0);
  EXPECT_EQ(overlay.Shapes().size(), 2u);
  // A copy, so the shapes of the second drag can be compared with those of the first.
  const auto first = overlay.Shapes();
  tool.DragTo(dc, tool.At(Offset(at, 300, -10), location.WithTick(720)), 2);
  // Still two, one per selected note: the outlines of the previous position were taken away before
  // the new ones went in.
  EXPECT_EQ(overlay.Shapes().size(), 2u);
  EXPECT_NE(overlay.Shapes(), first);
  tool.DragTo(dc, tool.At(at, CursorLocation{}), 0);  // an invalid location draws nothing
  EXPECT_TRUE(overlay.Shapes().empty());
  // The release carries its own location and pitch offset, and those decide the result. Neither
  // the invalid drag just before nor the 2 steps of the drag to 720 leaves a trace: the notes land
  // at 480 and 720 with their pitches unchanged.
  tool.Release(dc, tool.At(Offset(at, 200, 0), location), 0);
  EXPECT_TRUE(overlay.Shapes().empty());
  EXPECT_EQ(Places({a, b}), (std::vector<Place>{{480, 38, "Upper"}, {720, 40, "Upper"}}));
}

TEST_F(PageEditingTest, AClefMovedWithNotesMovesFirstSoEveryNoteKeepsItsLine) {
  const auto beforeClef = AddNote(720, 40);  // treble
  const auto clef = AddClefAt(960, kBassKind);
  const auto afterClef = AddNote(1200, 28);  // bass
  // The shift will be 240 ticks for all three, so the treble note arrives at 960, exactly where
  // the bass clef stands now. If the clef moved after the notes, the treble note would reach that
  // tick with the old clef still there.
  Select({beforeClef, clef, afterClef});
  const std::vector<std::shared_ptr<MusicObjectImpl>> objects{beforeClef, clef, afterClef};
  const auto before = Places(objects);
  Move(beforeClef, 960, 0, upper);
  // The treble note lands where the clef stood and stays before it; the bass note stays after.
  ExpectUndoable(objects, before,
                 {{960, 40, "Upper"}, {1200, before[1].pitch, "Upper"}, {1440, 28, "Upper"}});
}

TEST_F(PageEditingTest, TheDetachQuestionComesOnlyWhenTiedNotesChangeBar) {
  const auto first = AddNote(480, 38);
  const auto second = AddNote(720, 38);
  ASSERT_TRUE(ConnectorAttacher(*first).AddTie(second, {}));
  // The tie goes on the page as well, so the drag runs on a page that shows the connection. The
  // cast is needed because the link is held through another interface.
  shown.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(first->GetLinks().tieRight));
  const std::vector<std::shared_ptr<MusicObjectImpl>> notes{first, second};
  const auto before = Places(notes);

  Select({first});
  Move(first, 240, 0, upper);  // within the bar
  EXPECT_TRUE(box.questions.empty());
  ExpectUndoable(notes, before, {{240, 38, "Upper"}, {720, 38, "Upper"}});

  box.answer = 7;
  // Counted after the first move was undone, so an unchanged count shows that the declined move
  // recorded no step.
  const auto steps = undoManager.GetUndo().UndoCount();
  Select({first});
  Move(first, 1200, 0, upper);
  ASSERT_EQ(box.questions.size(), 1u);
  EXPECT_EQ(box.questions[0],
            "Some notes have attachments. Do you wish to remove the notes from the attachments "
            "so that they can be moved to different beats?");
  EXPECT_EQ(box.captions[0], "Quavermint Solo");
  // Declining cancels the move as a whole: the places, the number of undo steps and the tie all
  // stay as they were.
  EXPECT_EQ(Places(notes), before);
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), steps);
  EXPECT_NE(first->GetLinks().tieRight, nullptr);

  box.answer = 6;
  Select({first});
  Move(first, 1200, 0, upper);
  // Both ends must let go, or the second note would keep a link to a tie that its partner has
  // dropped.
  EXPECT_EQ(first->GetLinks().tieRight, nullptr);
  EXPECT_EQ(second->GetLinks().tieLeft, nullptr);
  ExpectUndoable(notes, before, {{1200, 38, "Upper"}, {720, 38, "Upper"}});
  // ExpectUndoable finished with an undo, so the tie has to be back as well, and as one object
  // shared by both notes.
  EXPECT_NE(first->GetLinks().tieRight, nullptr);
  EXPECT_EQ(first->GetLinks().tieRight, second->GetLinks().tieLeft);
}

TEST_F(PageEditingTest, AMoveWithoutAGrabbedObjectChangesNothing) {
  const auto note = AddNote(0, 38);
  Select({note});
  const auto steps = undoManager.GetUndo().UndoCount();
  // Null is passed both when gathering the parts and when moving, although a note is selected and
  // the location is valid. The move must then do nothing and record no undo step.
  SelectionMove(&context, list.PartsToMove(nullptr))
      .Move(tool.At({0, 0}, CursorLocation(480, nullptr, upper, 35)), 0, nullptr);
  EXPECT_EQ(PlaceOf(note), (Place{0, 38, "Upper"}));
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), steps);
}

}  // namespace
}  // namespace qv::test
