// Seconds written by hand, printed headless without Auto Layout: however the notes came (one at
// a time, as the note tool and palette add them; together, as a paste adds them; re-pitched,
// as Edit Note changes one), one head of each second stands on the other side of the stem
// once the user action ends, and the ties from a tied second curve apart. The pages go to the
// test pictures as PNG.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/notes/note.h"
#include "support/noteink.h"
#include "support/picturefolder.h"
#include "support/printedscore.h"
#include "support/treblesteps.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

constexpr Tick kSecondsCrotchet = 240;

class SecondsPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }

  SecondsPage() : song(score.Context().GetSong()), tune(score.Context(), song, "Voice") {
    tune.AddTimeSig(4, 4);
    auto& context = score.Context();
    context.SetHeadWidth(static_cast<int>(context.GetLineGap() * 1.3));
    song->AddToList(std::make_shared<EndOfSong>(&context, song, context.GetNotifier(),
                                                context.GetUndoManager(), 8 * kSecondsCrotchet));
  }

  // One user action: an operation, the edit, and the end of the action.
  template <typename Edit>
  void Act(const std::string& name, Edit&& edit) {
    song->StartNewOperation(name, kUndoableOperation);
    edit();
    song->KeepSounds();
  }

  std::shared_ptr<Note> Add(Tick tick, int step) {
    return tune.AddNote(tick, step, kSecondsCrotchet);
  }

  std::vector<NoteInk::Part> PrintFirstPage(const std::string& picture) {
    score.Context().GetPageDetails().InvalidateFrom(0);
    EXPECT_GT(score.CountPages(), 0);
    const auto image = score.PrintPageImage(1, 200);
    EXPECT_TRUE(image->WritePng(Pictures() / picture).has_value());
    score.BuildCountedPage(1);
    return ink.PartsOfPage();
  }

  static void ExpectOneHeadOver(const std::shared_ptr<Note>& lower,
                                const std::shared_ptr<Note>& upper, const std::string& how) {
    EXPECT_FALSE(lower->IsHeadFlipped()) << how;
    EXPECT_TRUE(upper->IsHeadFlipped()) << how;
  }

  PrintedScore score;
  NoteInk ink{score.Context()};
  std::shared_ptr<ISong> song;
  OneStaveSong tune;
};

TEST_F(SecondsPage, ASecondStandsApartWhoeverWroteIt) {
  const Tick q = kSecondsCrotchet;
  std::shared_ptr<Note> g;
  std::shared_ptr<Note> a;
  // The note tool and the palette: one note of the chord after the other.
  Act("Add Note", [&] { g = Add(0, treble::kG4); });
  Act("Add Note", [&] { a = Add(0, treble::kA4); });
  ExpectOneHeadOver(g, a, "written a note at a time");

  // A paste: the chord comes in one action.
  std::shared_ptr<Note> c;
  std::shared_ptr<Note> d;
  Act("Paste", [&] {
    c = Add(q, treble::kC5);
    d = Add(q, treble::kD5);
  });
  ExpectOneHeadOver(c, d, "pasted");

  // Edit Note: a third made a second, and back.
  std::shared_ptr<Note> low;
  std::shared_ptr<Note> high;
  Act("Add Chord", [&] {
    low = Add(2 * q, treble::kG4);
    high = Add(2 * q, treble::kC5);
  });
  EXPECT_FALSE(high->IsHeadFlipped());
  Act("Edit Note", [&] { high->SetPitch(treble::kA4); });
  ExpectOneHeadOver(low, high, "re-pitched");
  Act("Edit Note", [&] { high->SetPitch(treble::kC5); });
  EXPECT_FALSE(high->IsHeadFlipped()) << "a third again";

  // A note deleted from a second leaves the other head on its side.
  Act("Delete", [&] { song->DetachFromList(a, kQuietDetach); });
  EXPECT_FALSE(g->IsHeadFlipped());

  const NoteInk::Counts counts = ink.Count(PrintFirstPage("seconds_written.png"));
  EXPECT_EQ(counts.inChords.heads, 0) << counts.inChords.first;
}

TEST_F(SecondsPage, TheTiesOfATiedSecondCurveApart) {
  const Tick q = kSecondsCrotchet;
  Act("Write", [&] {
    const auto c = Add(0, treble::kC5);
    const auto d = Add(0, treble::kD5);
    WrittenSong::Tie(c, Add(q, treble::kC5));
    WrittenSong::Tie(d, Add(q, treble::kD5));
  });
  std::vector<NoteInk::Box> ties;
  for (const NoteInk::Part& part : PrintFirstPage("seconds_tied.png")) {
    if (part.kind == DisplayObjectType::Tie) ties.push_back(part.box);
  }
  ASSERT_EQ(ties.size(), 2u);
  const bool apart = ties[0].bottom < ties[1].top || ties[1].bottom < ties[0].top;
  EXPECT_TRUE(apart) << "ties at (" << ties[0].top << ", " << ties[0].bottom << ") and ("
                     << ties[1].top << ", " << ties[1].bottom << ")";
}

// A G tied on through demisemiquaver seconds, G-A and F-G by turns: each chord's second head
// stands right of the stem, so the chords stand closer than a tie between them needs unless
// spacing keeps room for it. No tie inks over a head or stem.
TEST_F(SecondsPage, TiesBetweenTightSecondsKeepOffHeadsAndStems) {
  const Tick demisemiquaver = kSecondsCrotchet / 8;
  Act("Write", [&] {
    std::shared_ptr<Note> last;
    for (int i = 0; i < 8; ++i) {
      const Tick tick = i * demisemiquaver;
      const auto g = tune.AddNote(tick, treble::kG4, demisemiquaver);
      tune.AddNote(tick, i % 2 == 0 ? treble::kA4 : treble::kF4, demisemiquaver);
      if (last) WrittenSong::Tie(last, g);
      last = g;
    }
  });
  const NoteInk::Counts counts = ink.Count(PrintFirstPage("seconds_tied_tight.png"));
  EXPECT_EQ(counts.marks.ties, 0) << counts.marks.first[2];
  EXPECT_EQ(counts.inChords.All() + counts.across.All(), 0) << counts.across.first;
}

}  // namespace
}  // namespace qv::test
