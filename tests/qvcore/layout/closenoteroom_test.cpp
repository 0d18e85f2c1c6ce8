// Notes close in time and a step apart, printed headless: every head and every sign shown
// before a head inks its own room on the page, before and after Auto Layout, and Auto Layout
// undone gives back the page exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/timesig.h"
#include "support/pictureink.h"
#include "support/printedscore.h"
#include "support/treblesteps.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

// Measures printed pixels to prove that notes close in time do not run into each other. A test
// writes notes through the fixture, ends the song, prints page 1 and gathers the ink box of each
// head and sign from the display list; the boxes are then compared between ticks, before and after
// Auto Layout. The same cases, set one to a bar, also make up a song whose page is compared as a
// whole image before layout and after undo. Writing and layout are separate operations, so that
// one undo takes back the layout alone.
constexpr Tick kRoomCrotchet = 240;
constexpr Tick kRoomSemiquaver = kRoomCrotchet / 4;
constexpr int kRoomDpi = 150;
constexpr int kRoomPlain = 1;
constexpr int kRoomFlat = 2;
constexpr int kRoomSharp = 3;
constexpr int kRoomNatural = 4;
constexpr int kRoomDoubleFlat = 5;

struct WrittenCloseNote {
  Tick tick;
  int step;
  Tick length;
  // The default lets a case leave the sign out; only notes given another value are expected to
  // print one.
  int accidental = kRoomPlain;
  bool flipped = false;
};

struct CloseNotes {
  std::string name;
  std::vector<WrittenCloseNote> notes;
};

// What one note inks: its head and, when shown, its sign, in pixels of the page.
struct CloseNoteInk {
  Tick tick;
  int step;
  Ink head;
  // Stays at count 0 when the note shows no sign, and the room check then skips it.
  Ink sign;
};

class CloseNotesPage : public ::testing::Test {
 protected:
  // The music font draws the heads and signs measured.
  static void SetUpTestSuite() {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }

  CloseNotesPage() : song(score.Context().GetSong()), tune(score.Context(), song, "Soprano") {
    tune.AddTimeSig(4, 4);
  }

  // A bar is 4 * 240 = 960 ticks, so seven bars end the song at 6720.
  void EndAfterBars(int bars) {
    song->AddToList(std::make_shared<EndOfSong>(&score.Context(), song, Notifier(), Undo(),
                                                bars * 4 * kRoomCrotchet));
  }

  INotifier* Notifier() { return score.Context().GetNotifier(); }
  IUndoManager* Undo() { return score.Context().GetUndoManager(); }

  void Write(const WrittenCloseNote& written) {
    NoteFields fields =
        tune.FieldsOf(written.tick, written.step, written.length, written.accidental);
    fields.isHeadFlipped = written.flipped;
    tune.Add(std::move(fields));
  }

  std::unique_ptr<gdi::Surface> PrintFirstPage() {
    // Pages counted earlier are dropped first, so that the count and the print follow the song as
    // it is now, after a layout or an undo.
    score.Context().GetPageDetails().InvalidateFrom(0);
    EXPECT_GT(score.CountPages(), 0);
    return score.PrintPageImage(1, kRoomDpi);
  }

  // The ink of every note of page 1, by tick.
  std::vector<CloseNoteInk> InkOfNotes() {
    // Printing comes first because the display list read below has to hold the objects of this
    // page.
    PrintFirstPage();
    std::vector<CloseNoteInk> inks;
    const int reach = 3 * score.Context().GetLineGap();
    const auto& objects =
        dynamic_cast<const DisplayList&>(score.Context().GetDisplayList()).GetObjects();
    // Finds the entry for a note by tick and step, or appends an empty one, since head and sign
    // arrive as separate objects in either order. The reference holds only until the next append,
    // so callers use it at once.
    auto inkOf = [&](const MusicObjectImpl* note) -> CloseNoteInk& {
      const auto found = std::ranges::find_if(inks, [&](const CloseNoteInk& ink) {
        return ink.tick == note->GetTick() && ink.step == note->GetPitch();
      });
      if (found != inks.end()) return *found;
      return inks.emplace_back(CloseNoteInk{note->GetTick(), note->GetPitch(), {}, {}});
    };
    for (const auto& shown : objects) {
      const auto* note = dynamic_cast<const Note*>(shown->GetObject().get());
      if (note == nullptr) continue;
      if (shown->GetDisplayType() == DisplayObjectType::Note) {
        inkOf(note).head = score.InkOfPart(*shown, kRoomDpi, reach);
      } else if (shown->GetDisplayType() == DisplayObjectType::NoteAccident &&
                 note->GetShowAccidental()) {
        const Ink sign = score.InkOfPart(*shown, kRoomDpi, reach);
        CloseNoteInk& ink = inkOf(note);
        // A sign may come as more than one part. The first is taken whole; for a later one, adding
        // two opposite corners stretches the box over both. The count is then no pixel total, only
        // a mark that there is ink.
        if (ink.sign.count == 0) {
          ink.sign = sign;
        } else {
          ink.sign.Add(sign.box.left, sign.box.top);
          ink.sign.Add(sign.box.right, sign.box.bottom);
        }
      }
    }
    // Gives failures a steady order by tick and step; the room check compares ticks itself and
    // does not rely on it.
    std::ranges::sort(inks, {}, [](const CloseNoteInk& ink) {
      return std::pair{ink.tick, ink.step};
    });
    return inks;
  }

  // No head or sign reaches into a head at an earlier tick.
  static void ExpectEachInItsOwnRoom(const std::vector<CloseNoteInk>& inks,
                                     const std::string& when) {
    for (const CloseNoteInk& later : inks) {
      // Without ink the box means nothing, so the helper stops here; the assertion leaves this
      // function, not the calling test.
      ASSERT_GT(later.head.count, 0) << when << ": the head at " << later.tick << " inks nothing";
      for (const CloseNoteInk& earlier : inks) {
        // Notes of one chord are skipped, so a flipped second may stand side by side in any order.
        if (earlier.tick >= later.tick) continue;
        // Only horizontal positions are compared, which holds while the notes stand on one system.
        // The test is strict: with an earlier head ending at pixel 100, a later one must start at
        // 101 or beyond.
        EXPECT_GT(later.head.box.left, earlier.head.box.right)
            << when << ": the head at tick " << later.tick << " (step " << later.step
            << ") reaches into the head at tick " << earlier.tick << " (step " << earlier.step
            << ")";
        if (later.sign.count > 0) {
          EXPECT_GT(later.sign.box.left, earlier.head.box.right)
              << when << ": the sign of the note at tick " << later.tick << " (step " << later.step
              << ") lies across the head at tick " << earlier.tick << " (step " << earlier.step
              << ")";
        }
      }
    }
  }

  // Members are built in this order: the song comes from the score's context, and the tune needs
  // both.
  PrintedScore score;
  std::shared_ptr<ISong> song;
  OneStaveSong tune;
};

// The parameter is added here and not in the base, so that plain TEST_F tests can use the base
// fixture too.
class CloseNoteRoom : public CloseNotesPage, public ::testing::WithParamInterface<CloseNotes> {};

TEST_P(CloseNoteRoom, EveryHeadAndSignInksItsOwnRoomBeforeAndAfterAutoLayout) {
  song->StartNewOperation("write", kUndoableOperation);
  for (const WrittenCloseNote& written : GetParam().notes) Write(written);
  EndAfterBars(1);
  const std::string& name = GetParam().name;
  const auto written = InkOfNotes();
  // Entries are keyed by tick and step, so equal sizes show that every written note reached page 1
  // and none were merged.
  ASSERT_EQ(written.size(), GetParam().notes.size());
  const bool signShown =
      std::ranges::any_of(written, [](const CloseNoteInk& ink) { return ink.sign.count > 0; });
  // Guards the sign checks, which would pass unnoticed if no sign had been printed.
  EXPECT_TRUE(signShown) << name << ": no sign was printed";
  ExpectEachInItsOwnRoom(written, name + ", as written");

  song->StartNewOperation("Auto Layout", kUndoableOperation);
  score.AutoLayout();
  ExpectEachInItsOwnRoom(InkOfNotes(), name + ", after Auto Layout");
}

// Each case has at least one sign and fits in one bar, as the undo test places them a bar apart.
// The longest reaches tick 240: a dotted quaver of 180, then a semiquaver of 60.
const std::vector<CloseNotes> kCloseNotes{
    {"semiquavers B5 then A sharp 5",
     {{0, treble::kB5, kRoomSemiquaver},
      {kRoomSemiquaver, treble::kA5, kRoomSemiquaver, kRoomSharp}}},
    {"semiquavers B4 then A sharp 4 on the middle line",
     {{0, treble::kB4, kRoomSemiquaver},
      {kRoomSemiquaver, treble::kA4, kRoomSemiquaver, kRoomSharp}}},
    {"demisemiquavers F4 then F sharp 4 on one step",
     {{0, treble::kF4, kRoomSemiquaver / 2},
      {kRoomSemiquaver / 2, treble::kF4, kRoomSemiquaver / 2, kRoomSharp}}},
    {"semiquavers A4 then B double flat 4",
     {{0, treble::kA4, kRoomSemiquaver},
      {kRoomSemiquaver, treble::kB4, kRoomSemiquaver, kRoomDoubleFlat}}},
    {"a dotted quaver then a semiquaver with a sharp",
     {{0, treble::kC5, 3 * kRoomSemiquaver},
      {3 * kRoomSemiquaver, treble::kC5, kRoomSemiquaver, kRoomSharp}}},
    {"semiquavers G4 A flat 4 G4 A natural 4",
     {{0, treble::kG4, kRoomSemiquaver},
      {kRoomSemiquaver, treble::kA4, kRoomSemiquaver, kRoomFlat},
      {2 * kRoomSemiquaver, treble::kG4, kRoomSemiquaver},
      {3 * kRoomSemiquaver, treble::kA4, kRoomSemiquaver, kRoomNatural}}},
    {"a second with its upper head flipped, then a sharp",
     {{0, treble::kF4, kRoomSemiquaver},
      {0, treble::kG4, kRoomSemiquaver, kRoomPlain, true},
      {kRoomSemiquaver, treble::kF4, kRoomSemiquaver, kRoomSharp}}},
};

// Test names may not hold spaces, so the index is used and the readable name goes into the failure
// messages.
INSTANTIATE_TEST_SUITE_P(Cases, CloseNoteRoom, ::testing::ValuesIn(kCloseNotes),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Auto Layout undone prints the page it was laid out from, pixel for pixel.
TEST_F(CloseNotesPage, AutoLayoutUndonePrintsThePageAsBefore) {
  song->StartNewOperation("write", kUndoableOperation);
  for (const CloseNotes& notes : kCloseNotes) {
    // The index comes from the element's address, so the loop must bind by reference. The fourth
    // case has index 3 and starts at 3 * 960 = 2880.
    const Tick bar = static_cast<Tick>(&notes - kCloseNotes.data()) * 4 * kRoomCrotchet;
    // Copied, because the tick is shifted and the shared cases are const.
    for (WrittenCloseNote written : notes.notes) {
      written.tick += bar;
      Write(written);
    }
  }
  EndAfterBars(static_cast<int>(kCloseNotes.size()));
  const auto before = PrintFirstPage();
  song->StartNewOperation("Auto Layout", kUndoableOperation);
  score.AutoLayout();
  const auto laidOut = PrintFirstPage();
  // If layout changed nothing, the comparison after undo would prove nothing.
  EXPECT_GT(Difference(*before, *laidOut).count, 0) << "Auto Layout changed nothing printed";
  song->Undo();
  const auto undone = PrintFirstPage();
  EXPECT_EQ(Difference(*before, *undone).count, 0) << "the page after undo is not the page before";
}

}  // namespace
}  // namespace qv::test
