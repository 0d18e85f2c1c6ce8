#include "qvcore/layout/autolayout.h"

#include <gtest/gtest.h>

#include "../notes/linkfixture.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/ornament.h"

namespace qv::test {
namespace {

constexpr Tick C = 240;  // crotchet

class AutoLayoutTest : public LinkFixture {
 protected:
  AutoLayoutTest() {
    song->GetStaves().push_back(stave);
    song->GetTracks().push_back(track);
    song->AddToList(MakeClef(&context, song, &notifier, &undo, stave, 0, 0, 100));
    args = Only();
  }

  static dlg::AutoLayoutArgs Only(bool dlg::AutoLayoutArgs::*option = nullptr) {
    dlg::AutoLayoutArgs none{};
    none.ConcatenateNotes = none.VisualQuantise = none.AutoSplit = none.AutoRest = false;
    none.AutoOrient = none.AutoFlip = none.AutoAccident = none.AutoBeam = false;
    if (option != nullptr) none.*option = true;
    return none;
  }

  std::shared_ptr<AutoLayout> Job(int numerator = 4, int denominator = 4) {
    auto job = std::make_shared<AutoLayout>(
        song, C, numerator, denominator, nullptr, &args, true,
        [this](const std::shared_ptr<Track>& on, const std::shared_ptr<Stave>& at, Tick tick,
               NotePitch pitch, SymbolIndex code) {
          auto rest = MakeOrnament(&context, song, &notifier, &undo, on, at, tick, pitch.step, code);
          song->AddToList(rest);
          return rest;
        },
        [this](int code) {
          warnings.push_back(code);
          return true;
        });
    job->ConnectProgress([this](const std::string& text) { texts.push_back(text); });
    return job;
  }

  std::shared_ptr<Note> Selected(Tick tick, int pitch = 35, Tick duration = 120) {
    auto note = At(tick, pitch, duration);
    Select(note);
    return note;
  }

  // {tick, duration} of every note in the song on the pitch, in list order.
  std::vector<std::pair<Tick, Tick>> NotesOn(int pitch) const {
    std::vector<std::pair<Tick, Tick>> found;
    for (const auto& [key, object] : song->GetNoteList()) {
      const auto note = std::dynamic_pointer_cast<Note>(object);
      if (note && note->GetPitch() == pitch) found.emplace_back(note->GetTick(), note->GetDuration());
    }
    return found;
  }

  // {tick, symbol} of every rest in the song.
  std::vector<std::pair<Tick, int>> Rests() const {
    std::vector<std::pair<Tick, int>> found;
    for (const auto& list : {&song->GetNoteList(), &song->GetExtrasList()}) {
      for (const auto& [key, object] : *list) {
        const auto rest = std::dynamic_pointer_cast<Ornament>(object);
        if (rest && rest->IsRest()) found.emplace_back(rest->GetTick(), rest->GetCharCode());
      }
    }
    std::ranges::sort(found);
    return found;
  }

  // Every note and ornament out of the song and the selection.
  void ClearMusic() {
    song->GetSelectList().DeselectAll();
    for (const auto* list : {&song->GetNoteList(), &song->GetExtrasList()}) {
      std::vector<std::shared_ptr<IPersistable>> music;
      for (const auto& [key, object] : *list) {
        if (std::dynamic_pointer_cast<Note>(object) || std::dynamic_pointer_cast<Ornament>(object)) {
          music.push_back(object);
        }
      }
      for (const auto& object : music) song->DetachFromList(object, 1);
    }
  }

  bool IsSelected(const std::shared_ptr<MusicObjectImpl>& object) const {
    return song->GetSelectList().Contains(static_cast<const ISelectable*>(object.get()));
  }

  dlg::AutoLayoutArgs args;
  std::vector<std::string> texts;
  std::vector<int> warnings;
};

TEST_F(AutoLayoutTest, TiedChainOfOnePitchBecomesOneNoteAndTheAbsorbedNotesLeaveSongAndSelection) {
  const auto first = Selected(0, 35, C);
  const auto second = Selected(C, 35, C);
  const auto third = Selected(2 * C, 35, C);
  const auto after = At(3 * C, 37, C);
  TieOf(first, second);
  TieOf(second, third);
  const auto onward = TieOf(third, after);
  const auto before = PropertiesOf(first, second, third, after);
  StartEdit();

  args = Only(&dlg::AutoLayoutArgs::ConcatenateNotes);
  Job()->Execute();

  EXPECT_EQ(first->GetDuration(), 3 * C);
  EXPECT_EQ(first->GetTieRight(), onward);
  EXPECT_EQ(onward->GetTieFrom(), first);
  EXPECT_EQ(NotesOn(35), (std::vector<std::pair<Tick, Tick>>{{0, 3 * C}}));
  EXPECT_FALSE(IsSelected(second));
  EXPECT_FALSE(IsSelected(third));
  EXPECT_EQ(texts, std::vector<std::string>{"Concatenating tied notes..."});

  song->Undo();
  EXPECT_EQ(NotesOn(35).size(), 3U);
  EXPECT_EQ(PropertiesOf(first, second, third, after), before);
}

TEST_F(AutoLayoutTest, TiedNotesThatDoNotContinueEachOtherStayApart) {
  struct Case {
    const char* name;
    Tick secondTick;
    int secondPitch;
  };
  for (const Case& c : {Case{"other pitch", C, 36}, Case{"gap", C + 10, 35}}) {
    SCOPED_TRACE(c.name);
    const auto first = Selected(4 * C * static_cast<Tick>(texts.size()), 35, C);
    const auto second = Selected(first->GetTick() + c.secondTick, c.secondPitch, C);
    TieOf(first, second);
    args = Only(&dlg::AutoLayoutArgs::ConcatenateNotes);
    Job()->Execute();
    EXPECT_EQ(first->GetDuration(), C);
    EXPECT_TRUE(IsSelected(second));
  }
}

TEST_F(AutoLayoutTest, OverlapsAreCutIntoTiedPartsThatEndTogether) {
  // A semibreve and a crotchet at 0, then a note at 720: the semibreve is cut at 240 and 720.
  const auto whole = Selected(0, 35, 4 * C);
  Selected(0, 40, C);
  Selected(3 * C, 42, C);
  args = Only(&dlg::AutoLayoutArgs::AutoSplit);
  Job()->Execute();

  EXPECT_EQ(NotesOn(35), (std::vector<std::pair<Tick, Tick>>{{0, C}, {C, 2 * C}, {3 * C, C}}));
  ASSERT_TRUE(whole->GetTieRight());
  const auto middle = whole->GetTieRight()->GetTieTo();
  EXPECT_TRUE(IsSelected(std::dynamic_pointer_cast<MusicObjectImpl>(middle)));
  EXPECT_EQ(NotesOn(40), (std::vector<std::pair<Tick, Tick>>{{0, C}}));
}

TEST_F(AutoLayoutTest, FinalChordOfMinimAndCrotchetSplitsTheMinimOnly) {
  Selected(0, 35, 2 * C);
  Selected(0, 37, C);
  args = Only(&dlg::AutoLayoutArgs::AutoSplit);
  Job()->Execute();
  EXPECT_EQ(NotesOn(35), (std::vector<std::pair<Tick, Tick>>{{0, C}, {C, C}}));
  EXPECT_EQ(NotesOn(37), (std::vector<std::pair<Tick, Tick>>{{0, C}}));
}

TEST_F(AutoLayoutTest, UnselectedAndOtherTrackNotesDoNotSplit) {
  const auto other = NewTrack("Other", 2, 0);
  song->GetTracks().push_back(other);
  Selected(0, 35, 4 * C);
  At(C, 37, C);  // not selected
  auto foreign = At(2 * C, 39, C);
  foreign->SetTrack(other);
  Select(foreign);
  args = Only(&dlg::AutoLayoutArgs::AutoSplit);
  Job()->Execute();
  EXPECT_EQ(NotesOn(35), (std::vector<std::pair<Tick, Tick>>{{0, 4 * C}}));
}

TEST_F(AutoLayoutTest, RestsFillSilencesOnTheirOwnLengthAndEndWithinTheBar) {
  struct Case {
    const char* name;
    int numerator;
    Tick firstLength;
    Tick nextTick;
    std::vector<std::pair<Tick, int>> rests;
  };
  const std::vector<Case> cases{
      {"4/4 crotchet then minim", 4, C, 4 * C, {{C, 116}, {2 * C, 114}}},
      {"3/4 third beat is no minim", 3, C, 3 * C, {{C, 116}, {2 * C, 116}}},
      {"3/4 whole bar", 3, 3 * C, 6 * C, {{3 * C, 114}, {5 * C, 116}}},
      {"4/4 across the bar line", 4, 3 * C, 6 * C, {{3 * C, 116}, {4 * C, 114}}},
      {"silence below a 128th", 4, C, C + 5, {}},
      {"off the 64th grid", 4, C - 7, C + C / 2, {{C, 117}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMusic();
    Selected(0, 35, c.firstLength);
    Selected(c.nextTick, 35, C);
    args = Only(&dlg::AutoLayoutArgs::AutoRest);
    Job(c.numerator)->Execute();
    EXPECT_EQ(Rests(), c.rests);
  }
}

}  // namespace
}  // namespace qv::test
