// Session: an eight-bar melody written on the empty song a start gives, as a new user writes
// it: the note tool from the tool bar, lengths, accidentals and pitches from the note-entry
// keys with Space at the insertion marker, a chord's note and the joins (tie, slur, beam,
// triplet) with the mouse, a rest from the Rests palette; saved, exported as MIDI, and the
// exported notes checked one by one; then every note selected by Edit > Select All, laid out
// by Tools > Auto Layout with its default options, saved again, and every slur, tuplet and
// sounding pitch found in the laid-out file.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "qvcore/palettes/iconbuttons.h"
#include "qvcore/palettes/palettebutton.h"
#include "qvcore/palettes/propertybuttons.h"
#include "session/sessiontest.h"
#include "session/writingsession.h"
#include "support/session/exportednotes.h"
#include "support/session/framebuttons.h"
#include "support/session/screenpage.h"
#include "support/session/songnotes.h"
#include "support/session/staveonscreen.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kCrotchetRest = 4;

// Stave positions on the treble stave (35 the middle line) and the keys they sound.
constexpr int kG4 = 33, kA4 = 34, kB4 = 35, kC5 = 36, kD5 = 37;
constexpr int kKeyG4 = 67, kKeyA4 = 69, kKeyB4 = 71, kKeyC5 = 72, kKeyCSharp5 = 73, kKeyD5 = 74;

class MelodySession : public NoteEntrySession {
 protected:
  Image Settled() { return SettledGrab(page_); }

  // Note-entry keys; each waits for the screen to settle, as a user waits to see the note.
  void Press(std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
      session.Keys(key);
      if (!session.TakesEverythingSent(10s)) ADD_FAILURE() << "the program did not take " << key;
    }
    Settled();
  }

  // A join tool dragged from one note to another; a question is answered with OK.
  void Join(const std::string& what, int toolId, Tick from, int fromPosition, Tick to,
            int toPosition) {
    session.Step(what);
    const auto a = Place(from, fromPosition);
    const auto b = Place(to, toPosition);
    ASSERT_TRUE(a && b) << "the notes are not on the first page\n"
                        << testing::PrintToString(SongNotesByTrack(file_)) << session.Where();
    ClickTool(toolId);
    session.Display().Drag(a->x, a->y, b->x, b->y);
    session.AnswerDialogIfShown("Return");
    Settled();
    ClickTool(kNoteTool);
  }

  // The Rests palette from the Palette menu and its crotchet rest: the note tool then places
  // rests.
  void ChooseCrotchetRest() {
    session.Step("choose the crotchet rest in the Rests palette");
    const Image before = Settled();
    ASSERT_TRUE(session.Menu("p", "r")) << session.Where();
    std::optional<ScreenRect> palette;
    ASSERT_TRUE(session.WaitUntil([&] {
      return (palette = ShownPaletteTop(Grab(), before)).has_value();
    })) << "the Rests palette did not show\n"
        << session.Where();
    Settled();
    const auto rests = RestButtons();
    const auto crotchet = std::ranges::find(rests, kCrotchetRest, &RestButton::noteType);
    ASSERT_NE(crotchet, rests.end());
    const ScreenPoint button = PaletteButtonCentre(
        {page_.x + palette->x, page_.y + palette->y, palette->width, palette->height},
        crotchet->button);
    session.Display().Click(button.x, button.y);
    Settled();
  }
};

TEST_F(MelodySession, AMelodyWrittenWithMouseAndKeysExportsEveryNoteAsWritten) {
  file_ = session.Home() / "melody.qvw";
  const fs::path exported = session.Home() / "melody.mid";
  const fs::path laidOut = session.Home() / "laidout.qvw";
  ASSERT_TRUE(Start()) << session.Where();
  SaveAs(file_);

  session.Step("the insertion marker at the first beat, on the middle line");
  // The pointer may be current from the start: another tool first, so that choosing it shows.
  ClickTool(kNoteTool);
  ClickTool(kPointerTool);
  const auto first = Place(0, kB4);
  ASSERT_TRUE(first) << session.Where();
  session.Display().Click(first->x, first->y);
  ClickTool(kNoteTool);

  session.Step("bar 1: crotchets B4 and D5, a minim C5 (keys)");
  Press({"3", "space", "Tab", "Up", "Up", "space", "Tab", "2", "Down", "space"});
  session.Step("bar 2: crotchet C5, quavers B4 A4 G4 A4, crotchet B4 (keys)");
  Press({"Tab", "3",    "space", "Tab", "4",  "Down",  "space", "Tab", "Down", "space",
         "Tab", "Down", "space", "Tab", "Up", "space", "3",     "Tab", "Up",   "space"});
  Join("tie the minim C5 to the crotchet C5 across the bar line", kTieTool, 480, kC5, 960, kC5);
  Join("beam the four quavers", kBeamTool, 1200, kB4, 1560, kA4);
  Join("slur bar 2", kSlurTool, 960, kC5, 1680, kB4);

  session.Step("bar 3: C sharp (A key), a chord G4 with B4 by the mouse");
  Press({"Tab", "a", "Up", "space", "a", "a", "a", "a", "a"});
  Press({"Tab", "Down", "Down", "Down", "space"});
  const auto chordNote = Place(2160, kB4);
  ASSERT_TRUE(chordNote) << session.Where();
  session.Display().MoveTo(chordNote->x, chordNote->y);
  Settled();
  session.Display().Click(chordNote->x, chordNote->y);
  Settled();

  session.Step("bar 3: quavers G4 A4 B4 (keys) made a triplet (mouse)");
  Press({"Tab", "4", "space", "Tab", "Up", "space", "Tab", "Up", "space"});
  Join("the triplet", kTupletTool, 2400, kG4, 2640, kB4);

  ChooseCrotchetRest();
  session.Step("bar 3: the rest at beat 4 (Space)");
  Press({"3", "space"});
  ASSERT_TRUE(session.Menu("p", "r")) << session.Where();
  ClickTool(kPointerTool);
  ClickTool(kNoteTool);

  session.Step("bars 4 to 8 (keys)");
  Press({"Tab", "2", "period", "space", "period", "period", "Tab", "3", "Tab", "Down", "space"});
  Press({"Tab", "Down", "space", "Tab", "Up", "space", "Tab", "Up", "space", "Tab", "Up", "space"});
  Press({"2", "Tab", "Up", "space", "Tab", "Down", "Down", "space"});
  Press({"Tab", "3", "Down", "space", "Tab", "Down", "space", "2", "Tab", "Up", "space"});
  Press({"Tab", "Down", "space", "Tab", "Up", "Up", "space"});

  session.Keys("ctrl+s");
  session.Step("export as MIDI through File > Save As");
  session.Menu("f", "a");
  ASSERT_TRUE(session.AnswerFileDialog(exported)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("melody.mid")) << session.Where();

  session.Step("Edit > Select All, Tools > Auto Layout with its default options");
  ASSERT_TRUE(session.Menu("e", "a")) << session.Where();
  ASSERT_TRUE(session.Menu("t", "a")) << session.Where();
  ASSERT_TRUE(session.AnswerDialog("Return")) << "no Auto Layout dialog\n" << session.Where();
  ASSERT_TRUE(session.WaitForTitle("edited")) << "auto layout changed nothing\n" << session.Where();
  ASSERT_TRUE(
      session.WaitUntil([&] { return !session.WaitForDialog(0s); }, ProgramSession::kBusyLimit))
      << "the auto layout progress box stayed\n"
      << session.Where();
  SaveAs(laidOut);
  ASSERT_TRUE(QuitByMenu()) << session.Where();

  session.Step("check the exported notes one by one");
  const std::vector<WrittenNote> melody{
      {0, kKeyB4, 240},         {240, kKeyD5, 240},  {480, kKeyC5, 720},  {1200, kKeyB4, 120},
      {1320, kKeyA4, 120},      {1440, kKeyG4, 120}, {1560, kKeyA4, 120}, {1680, kKeyB4, 240},
      {1920, kKeyCSharp5, 240}, {2160, kKeyG4, 240}, {2160, kKeyB4, 240}, {2400, kKeyG4, 80},
      {2480, kKeyA4, 80},       {2560, kKeyB4, 80},  {2880, kKeyB4, 720}, {3600, kKeyA4, 240},
      {3840, kKeyG4, 240},      {4080, kKeyA4, 240}, {4320, kKeyB4, 240}, {4560, kKeyC5, 240},
      {4800, kKeyD5, 480},      {5280, kKeyB4, 480}, {5760, kKeyA4, 240}, {6000, kKeyG4, 240},
      {6240, kKeyA4, 480},      {6720, kKeyG4, 480}, {7200, kKeyB4, 480},
  };
  const ExportedNotes read = ReadExportedNotes(exported);
  ASSERT_NO_FATAL_FAILURE(ExpectExportedAsWritten(read, melody, "melody"));
  for (std::size_t i = 0; i < read.notes.size(); ++i)
    EXPECT_GT(read.notes[i].velocity, 0) << "note " << i + 1;
  const auto counts = SongObjectCounts(file_);
  for (const char* kind : {"Tie", "Slur", "Beam"}) {
    EXPECT_TRUE(counts.contains(kind)) << "no " << kind << " in the saved song";
  }
  EXPECT_TRUE(std::ranges::any_of(
      counts, [](const auto& kind) { return kind.first.find("plet") != std::string::npos; }))
      << "no triplet in the saved song: " << testing::PrintToString(counts);

  session.Step("auto layout kept every slur, tuplet and pitch");
  const auto laidOutCounts = SongObjectCounts(laidOut);
  for (const auto& [kind, count] : counts) {
    if (kind != "Slur" && kind.find("plet") == std::string::npos) continue;
    const auto kept = laidOutCounts.find(kind);
    EXPECT_EQ(kept == laidOutCounts.end() ? 0 : kept->second, count)
        << kind << " after auto layout: " << testing::PrintToString(laidOutCounts);
  }
  std::vector<int> meantKeys;
  for (const WrittenNote& meant : melody) meantKeys.push_back(meant.key);
  std::vector<int> laidOutKeys;
  for (const NoteOnTrack& note : SongNotesByTrack(laidOut)) laidOutKeys.push_back(note.key);
  std::ranges::sort(meantKeys);
  std::ranges::sort(laidOutKeys);
  EXPECT_EQ(laidOutKeys, meantKeys) << "the pitches after auto layout";
}

}  // namespace
}  // namespace qv::test
