#include "qvcore/edits/transposer.h"

#include <gtest/gtest.h>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/songeditsfixture.h"
#include "qvcore/notes/soundingkeys.h"

namespace qv::test {
namespace {

constexpr int kC = 35;  // middle C
constexpr int kCMajor = 8;
constexpr int kDMajor = 10;

TEST(TransposerRuleTest, PitchesMoveByTypeKeyAndSpelling) {
  struct Row {
    const char* name;
    NotePitch pitch;
    std::int32_t key;
    DeltaKeySig delta;
    bool withKeys;
    int type;
    NotePitch expected;
  };
  using namespace accidental;
  const Row rows[] = {
      {"C up two semitones in C major",
       {kC, kFromKey},
       kCMajor,
       {2, 0, true},
       false,
       0,
       {kC + 1, kFromKey}},
      {"with the key, C major to D major keeps code 1",
       {kC, kFromKey},
       kCMajor,
       {2, 0, true},
       true,
       0,
       {kC + 1, kFromKey}},
      {"with the key, written F sharp becomes G sharp",
       {kC + 3, kSharp},
       kCMajor,
       {2, 0, true},
       true,
       0,
       {kC + 4, kSharp}},
      {"with the key, F natural in D major becomes E flat in C major",
       {kC + 3, kNatural},
       kDMajor,
       {-2, 0, true},
       true,
       0,
       {kC + 2, kFlat}},
      {"with the key, seven semitones up take the letter up four",
       {kC, kFromKey},
       kCMajor,
       {7, 0, true},
       true,
       0,
       {kC + 4, kFromKey}},
      {"with the key, five semitones down take the letter down three",
       {kC, kFromKey},
       kCMajor,
       {-5, 0, true},
       true,
       0,
       {kC - 3, kFromKey}},
      {"with the key, an octave up is seven letters up",
       {kC + 3, kSharp},
       kCMajor,
       {12, 0, true},
       true,
       0,
       {kC + 10, kSharp}},
      {"with the key, an octave and a tone down",
       {kC, kFromKey},
       kDMajor,
       {-14, 0, true},
       true,
       0,
       {kC - 8, kFromKey}},
      {"with the key, a tritone up spelt with flats is a fifth of letters",
       {kC, kFromKey},
       kCMajor,
       {6, 0, false},
       true,
       0,
       {kC + 4, kFromKey}},
      {"with the key, a tritone down spelt with sharps is a fifth of letters down",
       {kC, kFromKey},
       kCMajor,
       {-6, 0, true},
       true,
       0,
       {kC - 4, kFromKey}},
      {"without the key, an octave up",
       {kC, kFromKey},
       kCMajor,
       {12, 0, true},
       false,
       0,
       {kC + 7, kFromKey}},
      {"by scale steps keeps the accidental",
       {kC, kSharp},
       kCMajor,
       {2, 0, true},
       false,
       1,
       {kC + 2, kSharp}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto keyAt = [&](Tick) { return row.key; };
    EXPECT_EQ(Transposer::TransposePitch(row.pitch, 0, row.delta, row.withKeys, row.type, keyAt),
              row.expected);
  }
}

TEST(TransposerRuleTest, SignatureAccidentalsFollowTheOrderOfSharpsAndFlats) {
  using namespace accidental;
  EXPECT_EQ(Transposer::SignatureAccidental(kCMajor, 3), kFromKey);
  EXPECT_EQ(Transposer::SignatureAccidental(kDMajor, 3), kSharp);    // F sharp
  EXPECT_EQ(Transposer::SignatureAccidental(kDMajor, 0), kSharp);    // C sharp
  EXPECT_EQ(Transposer::SignatureAccidental(kDMajor, 4), kFromKey);  // G
  EXPECT_EQ(Transposer::SignatureAccidental(6, 6), kFlat);           // B flat in B flat major
  EXPECT_EQ(Transposer::SignatureAccidental(6, 2), kFlat);           // E flat
  EXPECT_EQ(Transposer::SignatureAccidental(6, 5), kFromKey);        // A
  EXPECT_EQ(Transposer::TonicLetter(1), 0);
  EXPECT_EQ(Transposer::TonicLetter(kDMajor), 1);
  EXPECT_EQ(Transposer::TonicLetter(15), 0);
}

using TransposerTest = SongEditsTest;

TEST_F(TransposerTest, TransposesSelectedObjectsOnStavesOfEditableTracks) {
  const auto plain = AddNote(0, kC);
  const auto locked = AddNote(0, kC, 120, 1);
  tracks[1]->SetEditable(false);
  const auto noTrack = std::make_shared<EditNote>(&context, song, &notifier, &undoManager,
                                                  std::weak_ptr<Track>{}, staves[0], 240, kC, 120);
  song->AddToList(noTrack);
  const auto noStave = std::make_shared<EditNote>(&context, song, &notifier, &undoManager,
                                                  tracks[0], std::weak_ptr<Stave>{}, 480, kC, 120);
  song->AddToList(noStave);
  Select(plain, locked, noTrack, noStave);

  Transposer::Transpose(*song, {2, 0, true}, false, Transposer::kChromatic);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Transpose"});
  EXPECT_EQ(plain->GetPitch(), kC + 1);
  EXPECT_EQ(noTrack->GetPitch(), kC + 1);
  EXPECT_EQ(locked->GetPitch(), kC);
  EXPECT_EQ(noStave->GetPitch(), kC);

  song->Undo();
  EXPECT_EQ(plain->GetPitch(), kC);
  EXPECT_EQ(noTrack->GetPitch(), kC);
}

TEST_F(TransposerTest, ReadsTheKeyInForceOnTheNotesStave) {
  AddKeySig(staves[0], 480, kDMajor);
  const auto note = AddNote(480, kC + 2, 120, 0, 0, accidental::kNatural);  // E natural
  Select(note);
  Transposer::Transpose(*song, {-2, 0, true}, true, Transposer::kChromatic);  // D major to C major
  EXPECT_EQ(note->GetPitch(), kC + 1);
  EXPECT_EQ(note->GetAccidental(), accidental::kNatural);
}

TEST_F(TransposerTest, ZeroAmountStartsNothingAndKeySignaturesKeepTheirPlace) {
  const auto keySig = AddKeySig(staves[0], 480, kDMajor);
  Select(keySig);
  Transposer::Transpose(*song, {0, 0, true}, true, Transposer::kChromatic);
  EXPECT_TRUE(Operations().empty());
  Transposer::Transpose(*song, {2, 0, true}, true, Transposer::kChromatic);
  EXPECT_EQ(keySig->GetPitch(), NotePitch::kNoPitch);
  EXPECT_EQ(keySig->GetTick(), 480);
  EXPECT_EQ(keySig->GetKeySigDetails().keySigType, kDMajor + 2);  // E major
  song->Undo();
  EXPECT_EQ(keySig->GetKeySigDetails().keySigType, kDMajor);
  Transposer::Transpose(*song, {2, 0, true}, false, Transposer::kChromatic);
  EXPECT_EQ(keySig->GetKeySigDetails().keySigType, kDMajor);
}

// In F major, down a tone: a note moves from the key it sounds, which an accidental earlier in
// its bar on its stave may give it, and every note of the bar then sounds what it is to sound,
// by its own accidental where the bar would read another; every accidental of its own shows.
TEST_F(TransposerTest, NotesMoveFromTheKeyTheySoundAndTheBarKeepsTheRest) {
  constexpr int kFMajor = 7;
  constexpr int kA = kC + 5;
  constexpr int kB = kC + 6;
  struct Written {
    Tick tick;
    int step;
    AccidentalCode accidental;
    bool selected;
    bool shown = true;
  };
  struct Row {
    const char* name;
    std::vector<Written> notes;
    std::vector<int> keys;  // of the notes in their order, after the move
  };
  using namespace accidental;
  const Row rows[] = {
      {"A and C after a B natural become G and B flat, the B with its sign",
       {{0, kB, kNatural, false}, {240, kA, kFromKey, true}, {240, kC + 7, kFromKey, true}},
       {71, 67, 70}},
      {"a plain C sounding the C sharp before it becomes B",
       {{0, kC, kSharp, false}, {240, kC, kFromKey, true}},
       {61, 59}},
      {"a plain C after a C sharp that moves keeps its C sharp",
       {{0, kC, kSharp, true}, {240, kC, kFromKey, false}},
       {59, 61}},
      {"a C sharp hidden after another becomes a B natural that shows",
       {{0, kC, kSharp, false}, {240, kC, kSharp, true, false}},
       {61, 59}},
  };
  AddKeySig(staves[0], 0, kFMajor);
  const auto measure = [this](const std::vector<std::shared_ptr<Note>>& notes) {
    const auto heard = SoundingKeys(*song, song->GetCrotchetDuration(), {4, 4}).Measure();
    std::vector<int> keys;
    for (const auto& note : notes) keys.push_back(heard.at(note->GetId()));
    return keys;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::shared_ptr<Note>> notes;
    for (const Written& written : row.notes) {
      notes.push_back(AddRealNote(written.tick, 0, 0, 0, written.step));
      notes.back()->SetPitchAndAccidental({written.step, written.accidental});
      notes.back()->SetShowAccidental(written.shown);
      if (written.selected) Select(notes.back());
    }
    const auto before = measure(notes);
    Transposer::Transpose(*song, {-2, 0, false}, false, Transposer::kChromatic);
    EXPECT_EQ(measure(notes), row.keys);
    for (const auto& note : notes) {
      EXPECT_TRUE(note->GetAccidental() == kFromKey || note->GetShowAccidental())
          << "the sign of the note at " << note->GetTick();
    }
    song->Undo();
    EXPECT_EQ(measure(notes), before);
    song->Redo();
    EXPECT_EQ(measure(notes), row.keys) << "after redo";
    song->GetSelectList().DeselectAll();
    for (const auto& note : notes) song->DetachFromList(note, 2);
  }
}

}  // namespace
}  // namespace qv::test
