// Chords with signs and a sharp held over bar lines, printed headless before and after Auto
// Layout: every sign of a chord stands left of every head of the chord, no sign, head, dot or
// flag inks over a head, the first signs of a bar keep clear of its bar line, and a tied note
// shows no sign of its own once laid out. Flagged chords with a flipped second and runs of
// flagged notes a step apart ink over no head either, nor do whole notes and breves beside other
// heads. The pages go to the test pictures as PNG.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/timesig.h"
#include "support/noteink.h"
#include "support/picturefolder.h"
#include "support/printedscore.h"
#include "support/treblesteps.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

constexpr Tick kSignsCrotchet = 240;
constexpr Tick kSignsBar = 4 * kSignsCrotchet;
constexpr int kSignsDpi = 200;

struct WrittenSign {
  Tick tick;
  int step;
  Tick length;
  AccidentalCode accidental = accidental::kFromKey;
  bool flipped = false;  // as Auto Layout flips the upper note of a second
  bool tiedOn = false;   // tied from the note written before it
};

class ChordSignsPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }

  ChordSignsPage() : song(score.Context().GetSong()), tune(score.Context(), song, "Piano") {
    tune.AddTimeSig(4, 4);
    // As an opened file has them: heads sized by the line gap.
    auto& context = score.Context();
    context.SetHeadWidth(static_cast<int>(context.GetLineGap() * 1.3));
  }

  INotifier* Notifier() { return score.Context().GetNotifier(); }
  IUndoManager* Undo() { return score.Context().GetUndoManager(); }

  // Stems down above the middle line, as Auto Layout turns them.
  void Write(const std::vector<WrittenSign>& music, int bars) {
    song->StartNewOperation("write", kUndoableOperation);
    std::shared_ptr<Note> last;
    for (const WrittenSign& written : music) {
      NoteFields fields =
          tune.FieldsOf(written.tick, written.step, written.length, written.accidental);
      fields.isHeadFlipped = written.flipped;
      fields.orientation = written.step > treble::kC5 - 1 ? Orientation::Down : Orientation::Up;
      fields.showAccidental = written.accidental != accidental::kFromKey;
      auto note = tune.Add(std::move(fields));
      if (written.tiedOn && last) {
        EXPECT_TRUE(ConnectorAttacher(*last).AddTie(note, [](int) { return true; }));
      }
      last = note;
      notes.push_back(note);
    }
    song->AddToList(
        std::make_shared<EndOfSong>(&score.Context(), song, Notifier(), Undo(), bars * kSignsBar));
  }

  // The ink of the note parts of page 1, its PNG written to the pictures.
  std::vector<NoteInk::Part> PrintFirstPage(const std::string& picture) {
    score.Context().GetPageDetails().InvalidateFrom(0);
    EXPECT_GT(score.CountPages(), 0);
    const auto image = score.PrintPageImage(1, kSignsDpi);
    EXPECT_TRUE(image->WritePng(Pictures() / picture).has_value());
    score.BuildCountedPage(1);
    return ink.PartsOfPage();
  }

  // Every sign left of every head at its tick, and right of the bar line at its tick.
  static void ExpectSignsLeftOfTheirChords(const std::vector<NoteInk::Part>& parts,
                                           const std::string& when) {
    for (const NoteInk::Part& sign : parts) {
      if (sign.kind != DisplayObjectType::NoteAccident) continue;
      const Tick tick = sign.note->GetTick();
      for (const NoteInk::Part& head : parts) {
        if (head.kind != DisplayObjectType::Note || head.note->GetTick() != tick) continue;
        EXPECT_LT(sign.box.right, head.box.left)
            << when << ": the sign of step " << sign.note->GetPitch() << " at tick " << tick
            << " reaches the head of step " << head.note->GetPitch();
      }
      for (const RuleMark& mark : sign.ruler->GetMarks()) {
        if (mark.type == RuleMarkType::Bar && mark.tick == tick) {
          EXPECT_GT(sign.box.left, mark.x) << when << ": the sign of step " << sign.note->GetPitch()
                                           << " at tick " << tick << " reaches its bar line";
        }
      }
    }
  }

  static void ExpectNothingOverAHead(const NoteInk::Counts& counts, const std::string& when) {
    EXPECT_EQ(counts.inChords.All(), 0) << when << ": " << counts.inChords.first;
    EXPECT_EQ(counts.across.All(), 0) << when << ": " << counts.across.first;
    EXPECT_EQ(counts.headsOverOtherStaves, 0) << when << ": " << counts.firstOverStave;
  }

  PrintedScore score;
  NoteInk ink{score.Context()};
  std::shared_ptr<ISong> song;
  OneStaveSong tune;
  std::vector<std::shared_ptr<Note>> notes;
};

TEST_F(ChordSignsPage, SecondsAndSignColumnsStandLeftOfTheirChords) {
  using namespace accidental;
  const Tick q = kSignsCrotchet;
  const Tick bar2 = kSignsBar;
  Write(
      {// Stem-down seconds with a sharp on the lower note, the upper head flipped left.
       {0, treble::kC5, q, kSharp},
       {0, treble::kD5, q, kFromKey, true},
       {q, treble::kG5, q, kSharp},
       {q, treble::kA5, q, kFromKey, true},
       {2 * q, treble::kD5, q, kSharp},
       {2 * q, treble::kE5, q, kFromKey, true},
       {3 * q, treble::kG4, q, kSharp},
       {3 * q, treble::kA4, q, kNatural, true},
       // A flipped second with a sharp and a double flat on the first beat of a bar.
       {bar2, treble::kC5, q, kSharp},
       {bar2, treble::kD5, q, kDoubleFlat, true},
       // Five sharps of one chord.
       {bar2 + q, treble::kC4, q, kSharp},
       {bar2 + q, treble::kF4, q, kSharp},
       {bar2 + q, treble::kG4, q, kSharp, true},
       {bar2 + q, treble::kA4, q, kSharp},
       {bar2 + q, treble::kC5, q, kSharp}},
      2);
  const auto written = PrintFirstPage("chord_signs_written.png");
  ExpectSignsLeftOfTheirChords(written, "as written");
  ExpectNothingOverAHead(ink.Count(written), "as written");

  song->StartNewOperation("Auto Layout", kUndoableOperation);
  score.AutoLayout();
  const auto laidOut = PrintFirstPage("chord_signs_laid_out.png");
  ExpectSignsLeftOfTheirChords(laidOut, "after Auto Layout");
  ExpectNothingOverAHead(ink.Count(laidOut), "after Auto Layout");
}

TEST_F(ChordSignsPage, ASharpHeldOverBarLinesShowsOneSign) {
  using namespace accidental;
  const Tick q = kSignsCrotchet;
  Write({{3 * q, treble::kF4, q, kSharp},
         {kSignsBar, treble::kF4, kSignsBar, kSharp, false, true},
         {2 * kSignsBar, treble::kF4, q, kSharp, false, true},
         {2 * kSignsBar + q, treble::kF4, q, kSharp}},
        3);
  ExpectSignsLeftOfTheirChords(PrintFirstPage("held_sharp_written.png"), "as written");

  song->StartNewOperation("Auto Layout", kUndoableOperation);
  score.AutoLayout();
  const auto laidOut = PrintFirstPage("held_sharp_laid_out.png");
  ExpectSignsLeftOfTheirChords(laidOut, "after Auto Layout");
  ExpectNothingOverAHead(ink.Count(laidOut), "after Auto Layout");
  std::vector<Tick> signedTicks;
  for (const NoteInk::Part& part : laidOut) {
    if (part.kind == DisplayObjectType::NoteAccident) signedTicks.push_back(part.note->GetTick());
  }
  // The held note's first piece, and the F sharp struck again after it.
  EXPECT_EQ(signedTicks, (std::vector<Tick>{3 * q, 2 * kSignsBar + q}));
}

TEST_F(ChordSignsPage, FlagsAndFlippedSecondsClearEveryHead) {
  using namespace accidental;
  const Tick q = kSignsCrotchet;
  const Tick bar2 = kSignsBar;
  const Tick bar3 = 2 * kSignsBar;
  const Tick bar4 = 3 * kSignsBar;
  std::vector<WrittenSign> music{
      // Stem-up seconds of each flagged value, the upper head flipped under the flag.
      {0, treble::kG4, q / 2},
      {0, treble::kA4, q / 2, kFromKey, true},
      {q, treble::kG4, q / 4},
      {q, treble::kA4, q / 4, kFromKey, true},
      {2 * q, treble::kG4, q / 8},
      {2 * q, treble::kA4, q / 8, kFromKey, true},
      {3 * q, treble::kG4, q / 16},
      {3 * q, treble::kA4, q / 16, kFromKey, true},
      // A quaver under a flipped crotchet of its chord: the flag stands past the crotchet's head.
      {bar2, treble::kG4, q / 2},
      {bar2, treble::kA4, q, kFromKey, true},
      // Whole notes a second apart.
      {bar3, treble::kF4, kSignsBar},
      {bar3, treble::kG4, kSignsBar, kFromKey, true}};
  // Semiquavers rising by steps, stems up, and demisemiquavers falling by steps, stems down:
  // each flag reaches toward the next head.
  for (int i = 0; i < 7; ++i) music.push_back({bar4 + i * q / 4, treble::kD4 + i, q / 4});
  for (int i = 0; i < 7; ++i) music.push_back({bar4 + 2 * q + i * q / 8, treble::kB5 - i, q / 8});
  Write(music, 4);
  ExpectNothingOverAHead(ink.Count(PrintFirstPage("flagged_seconds_written.png")), "as written");
}

// Wider heads: a flipped head beside a whole note, flags under a whole note of their chord,
// breves a third apart in a chord and a few ticks apart.
TEST_F(ChordSignsPage, WholeNotesAndBrevesClearEveryHead) {
  using namespace accidental;
  const Tick q = kSignsCrotchet;
  const Tick breve = 2 * kSignsBar;
  auto bar = [](int n) { return (n - 1) * kSignsBar; };
  Write(
      {// A crotchet a step above a whole note, flipped to the stem's side.
       {bar(1), treble::kG4, kSignsBar},
       {bar(1), treble::kA4, q, kFromKey, true},
       // A hemidemisemiquaver three steps below a whole note, a quaver four below one.
       {bar(2), treble::kF4, q / 16},
       {bar(2), treble::kF4 + 3, kSignsBar},
       {bar(3), treble::kD4, q / 2},
       {bar(3), treble::kD4 + 4, kSignsBar},
       // Breves a third apart, in a chord and struck five ticks apart.
       {bar(4), treble::kF4, breve},
       {bar(4), treble::kA4, breve, kFromKey, true},
       {bar(6), treble::kF4, breve},
       {bar(6) + 5, treble::kA4, breve}},
      7);
  ExpectNothingOverAHead(ink.Count(PrintFirstPage("wide_heads_written.png")), "as written");

  song->StartNewOperation("Auto Layout", kUndoableOperation);
  score.AutoLayout();
  ExpectNothingOverAHead(ink.Count(PrintFirstPage("wide_heads_laid_out.png")), "after Auto Layout");
}

}  // namespace
}  // namespace qv::test
