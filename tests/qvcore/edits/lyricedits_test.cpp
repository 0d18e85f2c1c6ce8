/*
 * Checks how lyrics are aligned, how the selected ones are edited, and what SelectAll picks up.
 * AddLyric puts fake lyrics into the fixture's song and hands the same objects back, so after an
 * edit has run on the song the test can read the result straight from them. Operations() tells
 * which operations an edit opened: AlignLyrics opens one of its own, which Undo then takes back,
 * while EditSelectedLyrics opens none.
 */
#include "qvcore/edits/lyricedits.h"

#include <gtest/gtest.h>

#include "qvcore/model/ilyric.h"
#include "qvcore/model/selectedlyricseditdata.h"
#include "qvcore/model/songeditsfixture.h"
#include "qvcore/model/songselector.h"

namespace qv::test {
namespace {

// Keeps what the setters receive in plain fields, so a test can tell a value that was set from one
// left alone; font stays empty until SetFont is called.
class FakeLyric final : public ILyric {
 public:
  FakeLyric(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
            IUndoManager* undoManager, std::shared_ptr<Stave> stave, Tick tick, int pitch)
      : ILyric(context, std::move(song), notifier, undoManager, {}, stave, tick, pitch, 12,
               ObjectAttributes{}, 0, 0, 0, 0, 0, Links{}, false) {}
  int GetObjectClass() const override { return 290; }
  std::string GetClassName() const override { return "Lyric"; }
  std::string GetTypeName() const override { return "Lyric"; }
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<FakeLyric>(*this); }
  void BuildUndoObject() override { RecordUndoSnapshot(Clone()); }
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override {
    // The snapshot must also be an IPersistable, or the reference cast throws std::bad_cast.
    CopyFrom(dynamic_cast<const IPersistable&>(*snapshot));
  }
  void SetAlignment(std::int32_t value) override { alignment = value; }
  void SetText(const std::string& value) override { text = value; }
  void SetFont(const LogFont& value) override { font = value; }

  std::int32_t alignment = 0;
  std::string text;
  std::optional<LogFont> font;
};

class LyricEditsTest : public SongEditsTest {
 protected:
  std::shared_ptr<FakeLyric> AddLyric(Tick tick, int pitch, int stave = 0) {
    auto lyric = std::make_shared<FakeLyric>(&context, song, &notifier, &undoManager, staves[stave],
                                             tick, pitch);
    song->AddToList(lyric);
    return lyric;
  }
};

TEST_F(LyricEditsTest, AlignLyricsGivesEveryLyricThePitchOfTheEarliest) {
  // Listed out of time order. Two lyrics share tick 0; the one added first, at pitch 25 on the
  // lower stave, is expected to lead, so 30 and 28 both become 25.
  const std::vector lyrics{AddLyric(480, 30), AddLyric(0, 25, 1), AddLyric(0, 28)};
  LyricEdits::AlignLyrics(*song);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Align Lyrics"});
  for (const auto& lyric : lyrics) EXPECT_EQ(lyric->GetPitch(), 25);
  song->Undo();
  EXPECT_EQ(lyrics[0]->GetPitch(), 30);
  EXPECT_EQ(lyrics[1]->GetPitch(), 25);
  EXPECT_EQ(lyrics[2]->GetPitch(), 28);
}

TEST_F(LyricEditsTest, AlignLyricsWithoutLyricsStartsNothing) {
  AddNote(0);
  LyricEdits::AlignLyrics(*song);
  EXPECT_TRUE(Operations().empty());
}

TEST_F(LyricEditsTest, EditSelectedLyricsAppliesOnlyTheGivenFields) {
  const auto lyric = AddLyric(0, 30);
  const auto other = AddLyric(240, 31);
  const auto note = AddNote(0, 40);
  Select(lyric, note);
  context.activeUnitsToQvUnits = 2.0;
  SelectedLyricsEditData args;
  args.staveName = "Lower";
  args.text = "la";
  // Position 2 is expected to end as pitch 37, so positions count from 35. The x offset is scaled
  // by the active units: 1.5 * 2.0 = 3.
  args.pitchPosition = 2;
  args.xOffset = 1.5;

  LyricEdits::EditSelectedLyrics(*song, args);
  EXPECT_TRUE(Operations().empty());
  EXPECT_EQ(lyric->text, "la");
  EXPECT_EQ(lyric->GetPitch(), 37);
  EXPECT_EQ(lyric->GetXAdjust(), 3);
  EXPECT_EQ(lyric->GetStave(), staves[1]);
  // The arguments name no alignment or font, so both keep their defaults.
  EXPECT_EQ(lyric->alignment, 0);
  EXPECT_FALSE(lyric->font);
  EXPECT_EQ(other->text, "");
  EXPECT_EQ(note->GetPitch(), 40);
  EXPECT_TRUE(displayList.needsRebuild);
}

TEST_F(LyricEditsTest, SelectAllTakesTheFiveListsButNoStavesOrTracks) {
  const auto lyric = AddLyric(0, 30);
  const auto note = AddNote(240);
  song->SelectAll();
  const auto& selected = song->GetSelectList().GetObjects();
  EXPECT_EQ(selected.size(), 4U);  // the two key signatures, the note and the lyric
  EXPECT_TRUE(song->GetSelectList().Contains(static_cast<const ISelectable*>(lyric.get())));
  EXPECT_TRUE(song->GetSelectList().Contains(static_cast<const ISelectable*>(note.get())));
  EXPECT_FALSE(song->GetSelectList().Contains(static_cast<const ISelectable*>(staves[0].get())));
}

}  // namespace
}  // namespace qv::test
