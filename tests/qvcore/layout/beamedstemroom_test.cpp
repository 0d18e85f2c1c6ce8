// Runs of demisemiquavers beamed up on low notes, each followed at once by a dotted quaver and
// a semiquaver high on the stave, beamed down, laid out by Auto Layout and printed headless:
// the stem of the last low note runs up through the steps of the high head after it, and the
// down stem of that head down through the low one, so spacing keeps the two apart and no beam
// inks over a head or stem of the other beam. The page goes to the test pictures as PNG.

#include <gtest/gtest.h>

#include <array>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/events/endofsong.h"
#include "support/noteink.h"
#include "support/picturefolder.h"
#include "support/printedscore.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

constexpr Tick kStemCrotchet = 240;
constexpr Tick kStemRunNote = kStemCrotchet / 8;
constexpr int kStemBars = 6;

TEST(BeamedStemRoom, NoBeamInksOverTheHeadAfterItsLastStem) {
  ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  PrintedScore score;
  QVContext& context = score.Context();
  const auto song = context.GetSong();
  OneStaveSong tune(context, song, "Keys");
  tune.AddTimeSig(4, 4);
  context.SetHeadWidth(static_cast<int>(context.GetLineGap() * 1.3));
  constexpr std::array<int, 8> kRun{33, 35, 37, 38, 37, 35, 36, 31};  // treble steps
  for (int beat = 0; beat < 4 * kStemBars; beat += 2) {
    const Tick start = beat * kStemCrotchet;
    for (std::size_t i = 0; i < kRun.size(); ++i) {
      tune.AddNote(start + static_cast<Tick>(i) * kStemRunNote, kRun[i], kStemRunNote);
    }
    tune.AddNote(start + kStemCrotchet, 45, 3 * kStemCrotchet / 4);
    tune.AddNote(start + 7 * kStemCrotchet / 4, 43, kStemCrotchet / 4);
  }
  song->AddToList(std::make_shared<EndOfSong>(&context, song, context.GetNotifier(),
                                              context.GetUndoManager(),
                                              4 * kStemBars * kStemCrotchet));
  score.AutoLayout();
  ASSERT_GT(score.CountPages(), 0);
  const auto image = score.PrintPageImage(1, 200);
  EXPECT_TRUE(image->WritePng(Pictures() / "beamed_stem_room.png").has_value());
  score.BuildCountedPage(1);
  NoteInk ink(context);
  const NoteInk::Counts counts = ink.Count(ink.PartsOfPage());
  EXPECT_EQ(counts.marks.beams, 0) << counts.marks.first[3];
}

}  // namespace
}  // namespace qv::test
