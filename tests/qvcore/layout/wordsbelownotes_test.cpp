// Two verses under a tune that goes two and three ledger lines below the stave, printed
// headless: on each system the words stand below the lowest ink of their stave, one verse under
// the other, and no syllable inks over a head, stem, ledger line or another syllable. The page
// goes to the test pictures as PNG. Two texts at one tick on one line, below the stave or above
// it, stand one under the other, the first on top, both printed.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/symbols/lyric.h"
#include "support/noteink.h"
#include "support/picturefolder.h"
#include "support/printedscore.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

constexpr Tick kWordsCrotchet = 240;
constexpr int kWordsF3 = 31;  // treble steps: middle C is 35, three ledger lines down at 31
constexpr int kWordsA3 = 33;
constexpr int kWordsG4 = 39;
constexpr int kVerseOne = 25;  // display pitches of the two lines of words
constexpr int kVerseTwo = 21;

TEST(WordsBelowNotes, EachVerseStandsBelowTheLowestInkOfItsSystem) {
  ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  PrintedScore score;
  QVContext& context = score.Context();
  const auto song = context.GetSong();
  OneStaveSong tune(context, song, "Voice");
  tune.AddTimeSig(4, 4);
  context.SetHeadWidth(static_cast<int>(context.GetLineGap() * 1.3));
  const int steps[] = {kWordsG4, kWordsA3, kWordsF3, kWordsG4};
  for (int beat = 0; beat < 4; ++beat) {
    const Tick tick = beat * kWordsCrotchet;
    tune.AddNote(tick, steps[beat], kWordsCrotchet);
    for (const int verse : {kVerseOne, kVerseTwo}) {
      song->AddToList(std::make_shared<Lyric>(
          &context, song, context.GetNotifier(), context.GetUndoManager(), tune.GetTrack(),
          tune.GetStave(), tick, verse, 0, verse == kVerseOne ? "la" : "lo",
          SharedFont(context.GetDefaultFont()), 0));
    }
  }
  song->AddToList(std::make_shared<EndOfSong>(&context, song, context.GetNotifier(),
                                              context.GetUndoManager(), 4 * kWordsCrotchet));
  context.GetPageDetails().InvalidateFrom(0);
  ASSERT_GT(score.CountPages(), 0);
  const auto image = score.PrintPageImage(1, 200);
  EXPECT_TRUE(image->WritePng(Pictures() / "words_below_notes.png").has_value());
  score.BuildCountedPage(1);
  NoteInk ink(context);
  const auto parts = ink.PartsOfPage();
  const NoteInk::Counts counts = ink.Count(parts);
  EXPECT_EQ(counts.marks.words, 0) << counts.marks.first[1];
  int lowestNote = 0;
  int highestWord = 1 << 30;
  for (const NoteInk::Part& part : parts) {
    if (part.note != nullptr) lowestNote = std::max(lowestNote, part.box.bottom);
    if (part.kind == DisplayObjectType::Lyric) highestWord = std::min(highestWord, part.box.top);
  }
  EXPECT_LT(lowestNote, highestWord) << "the words stand below every note";
}

struct StackedTexts {
  const char* name;
  int pitch;  // the line both texts are filed on
};

TEST(WordsBelowNotes, TextsAtOneTickOnOneLineStandOneUnderTheOther) {
  ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  constexpr StackedTexts kLines[] = {{"below the stave", 19}, {"above the stave", 49}};
  for (const StackedTexts& line : kLines) {
    SCOPED_TRACE(line.name);
    PrintedScore score;
    QVContext& context = score.Context();
    const auto song = context.GetSong();
    OneStaveSong tune(context, song, "Voice");
    tune.AddTimeSig(4, 4);
    for (int beat = 0; beat < 4; ++beat)
      tune.AddNote(beat * kWordsCrotchet, kWordsG4, kWordsCrotchet);
    for (const char* text : {"Intro", "Verse"}) {
      song->AddToList(std::make_shared<Lyric>(
          &context, song, context.GetNotifier(), context.GetUndoManager(), tune.GetTrack(),
          tune.GetStave(), 0, line.pitch, 0, text, SharedFont(context.GetDefaultFont()), 0));
    }
    song->AddToList(std::make_shared<EndOfSong>(&context, song, context.GetNotifier(),
                                                context.GetUndoManager(), 4 * kWordsCrotchet));
    context.GetPageDetails().InvalidateFrom(0);
    ASSERT_GT(score.CountPages(), 0);
    score.BuildCountedPage(1);
    NoteInk ink(context);
    const auto parts = ink.PartsOfPage();
    EXPECT_EQ(ink.Count(parts).marks.words, 0);
    std::map<std::string, NoteInk::Box> texts;
    for (const NoteInk::Part& part : parts) {
      if (part.kind != DisplayObjectType::Lyric) continue;
      texts[static_cast<const Lyric*>(part.owner)->GetText()] = part.box;
    }
    ASSERT_EQ(texts.size(), 2u) << "both texts are printed";
    EXPECT_LE(texts["Intro"].bottom, texts["Verse"].top) << "the first text stands over the second";
  }
}

}  // namespace
}  // namespace qv::test
