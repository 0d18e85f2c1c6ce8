// An eight-bar melody written as the program's tools write it (notes and a chord, a sharp, a
// rest, a tie across a bar line, a slur over two bars, a triplet, a minim on the second beat,
// lyrics and a text), then laid out with the Auto Layout dialog's default options over
// everything, as Ctrl+A and Tools > Auto Layout do: every slur, tuplet, lyric and text stays,
// and the song sounds as before, note for note.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "qvcore/edits/tupletedits.h"
#include "qvcore/io/midi/midiheard.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/text.h"
#include "support/printedscore.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr Tick kMelodyCrotchet = 240;
constexpr Tick kMelodyQuaver = kMelodyCrotchet / 2;
constexpr Tick kMelodyBar = 4 * kMelodyCrotchet;
constexpr int kMelodySharp = 3;
constexpr SymbolIndex kMelodyCrotchetRest = 116;

// A connector as it stands: the tick and pitch of the notes at its two ends.
using Ends = std::tuple<Tick, int, Tick, int>;

class HandWrittenMelody : public ::testing::Test {
 protected:
  HandWrittenMelody() : song(score.Context().GetSong()), tune(score.Context(), song, "Melody") {}

  INotifier* Notifier() { return score.Context().GetNotifier(); }
  IUndoManager* Undo() { return score.Context().GetUndoManager(); }

  std::shared_ptr<Note> Write(Tick tick, int pitch, Tick duration, int accidental = 1) {
    return tune.AddNote(tick, pitch, duration, accidental);
  }

  // Three quavers made a triplet with the tuplet tool's edit.
  void WriteTriplet(Tick tick, const std::vector<int>& pitches) {
    auto& selection = song->GetSelectList();
    selection.DeselectAll();
    std::vector<std::shared_ptr<Note>> notes;
    for (std::size_t i = 0; i < pitches.size(); ++i) {
      notes.push_back(
          Write(tick + static_cast<Tick>(i) * kMelodyQuaver, pitches[i], kMelodyQuaver));
      selection.Add(std::static_pointer_cast<ISelectable>(notes.back()));
    }
    const ConnectorOwner owner{&score.Context(), song,           Notifier(), Undo(),
                               tune.GetTrack(),  tune.GetStave()};
    const Triplet prototype(owner, notes.front(), notes.back(), ObjectAttributes{},
                            CurveShape{0, 15, 15, 20}, 3);
    ASSERT_TRUE(TupletEdits::MakeTuplet(*song, prototype, selection, 0, Refuse));
    selection.DeselectAll();
  }

  void WriteLyric(Tick tick, const std::string& text) {
    song->AddToList(std::make_shared<Lyric>(&score.Context(), song, Notifier(), Undo(),
                                            tune.GetTrack(), tune.GetStave(), tick, 28, 0, text,
                                            SharedFont(score.Context().GetDefaultFont()), 0));
  }

  void WriteMelody() {
    song->StartNewOperation("write", kUndoableOperation);
    // kMelodyBar 1: kMelodyCrotchet D E(minim), the slur starting on the kMelodyCrotchet, a lyric
    // under each note.
    const auto slurStart = Write(0, 42, kMelodyCrotchet);
    Write(kMelodyCrotchet, 43, kMelodyCrotchet);
    Write(2 * kMelodyCrotchet, 44, 2 * kMelodyCrotchet);
    WriteLyric(0, "Sing");
    WriteLyric(kMelodyCrotchet, "a");
    WriteLyric(2 * kMelodyCrotchet, "song");
    // kMelodyBar 2: F, a triplet G A G, E(minim) where the slur ends.
    Write(kMelodyBar, 45, kMelodyCrotchet);
    WriteTriplet(kMelodyBar + kMelodyCrotchet, {46, 47, 46});
    const auto slurEnd = Write(kMelodyBar + 2 * kMelodyCrotchet, 44, 2 * kMelodyCrotchet);
    ASSERT_TRUE(ConnectorAttacher(*slurStart).AddSlur(slurEnd, Refuse));
    // kMelodyBar 3: a dotted minim and a crotchet rest.
    Write(2 * kMelodyBar, 46, 3 * kMelodyCrotchet);
    song->AddToList(MakeOrnament(&score.Context(), song, Notifier(), Undo(), tune.GetTrack(),
                                 tune.GetStave(), 2 * kMelodyBar + 3 * kMelodyCrotchet, 31,
                                 kMelodyCrotchetRest));
    // kMelodyBar 4: a minim on the second beat between crotchets.
    Write(3 * kMelodyBar, 47, kMelodyCrotchet);
    Write(3 * kMelodyBar + kMelodyCrotchet, 48, 2 * kMelodyCrotchet);
    Write(3 * kMelodyBar + 3 * kMelodyCrotchet, 49, kMelodyCrotchet);
    // kMelodyBar 5: four quavers, then a chord.
    for (int i = 0; i < 4; ++i) Write(4 * kMelodyBar + i * kMelodyQuaver, 45 + i, kMelodyQuaver);
    Write(4 * kMelodyBar + 2 * kMelodyCrotchet, 42, 2 * kMelodyCrotchet);
    Write(4 * kMelodyBar + 2 * kMelodyCrotchet, 44, 2 * kMelodyCrotchet);
    // Bars 6 and 7: F sharp, G, a minim tied across the bar line.
    Write(5 * kMelodyBar, 45, kMelodyCrotchet, kMelodySharp);
    Write(5 * kMelodyBar + kMelodyCrotchet, 46, kMelodyCrotchet);
    const auto tiedFrom = Write(5 * kMelodyBar + 2 * kMelodyCrotchet, 47, 2 * kMelodyCrotchet);
    ASSERT_TRUE(
        ConnectorAttacher(*tiedFrom).AddTie(Write(6 * kMelodyBar, 47, kMelodyCrotchet), Refuse));
    Write(6 * kMelodyBar + kMelodyCrotchet, 48, kMelodyCrotchet);
    Write(6 * kMelodyBar + 2 * kMelodyCrotchet, 49, 2 * kMelodyCrotchet);
    // kMelodyBar 8: a semibreve.
    Write(7 * kMelodyBar, 42, kMelodyBar);
    auto text = std::make_shared<Text>(&score.Context(), song, Notifier(), Undo(), tune.GetTrack(),
                                       geom::Point<int>{400, 300}, 1, "Allegretto",
                                       SharedFont(score.Context().GetDefaultFont()), 0);
    song->AddToList(text);
  }

  static bool Refuse(int code) {
    ADD_FAILURE() << "link refused: " << code;
    return false;
  }

  // The ends of every connector of one class.
  std::multiset<Ends> Connectors(ObjectClass kind) const {
    std::multiset<Ends> found;
    for (const auto& [key, object] : song->GetExtrasList()) {
      const auto connector = std::dynamic_pointer_cast<ITie>(object);
      if (!connector || object->GetObjectClass() != static_cast<int>(kind)) continue;
      const auto from = connector->GetTieFrom();
      const auto to = connector->GetTieTo();
      if (!from || !to) {
        ADD_FAILURE() << object->GetClassName() << " without both ends";
        continue;
      }
      found.emplace(from->GetTick(), from->GetPitch(), to->GetTick(), to->GetPitch());
    }
    return found;
  }

  // Tick and pitch of every note of a tuplet.
  std::multiset<std::pair<Tick, int>> TupletNotes() const {
    std::multiset<std::pair<Tick, int>> found;
    for (const auto& [key, object] : song->GetNoteList()) {
      const auto note = std::dynamic_pointer_cast<Note>(object);
      if (note && note->GetTripletFlag() != 0) found.emplace(note->GetTick(), note->GetPitch());
    }
    return found;
  }

  std::multiset<std::pair<Tick, std::string>> Lyrics() const {
    std::multiset<std::pair<Tick, std::string>> found;
    for (const auto* list : {&song->GetNoteList(), &song->GetExtrasList()}) {
      for (const auto& [key, object] : *list) {
        if (const auto lyric = std::dynamic_pointer_cast<Lyric>(object))
          found.emplace(lyric->GetTick(), lyric->GetText());
      }
    }
    return found;
  }

  std::multiset<std::string> Texts() const {
    std::multiset<std::string> found;
    for (const auto& text : song->GetTextList()) {
      if (const auto written = std::dynamic_pointer_cast<Text>(text)) {
        found.insert(written->GetText());
      }
    }
    return found;
  }

  // The notes of the song's MIDI export, in ticks.
  std::vector<FileNote> Exported() {
    const fs::path file = fs::path(::testing::TempDir()) / fmt::format("melody-{}.mid", ::getpid());
    MidiFileWriter writer(&score.Context(), "Quavermint Solo");
    EXPECT_TRUE(writer.SaveFile(song, file, 0, 0, true, nullptr));
    auto notes = MiniReader(ReadMidiFileBytes(file)).Read().notes;
    fs::remove(file);
    return notes;
  }

  PrintedScore score;
  std::shared_ptr<ISong> song;
  OneStaveSong tune;
};

TEST_F(HandWrittenMelody, AutoLayoutKeepsSlursTupletsLyricsTextsAndTheSound) {
  WriteMelody();
  const auto slurs = Connectors(ObjectClass::Slur);
  const auto tuplets = Connectors(ObjectClass::Triplet);
  const auto tupletNotes = TupletNotes();
  const auto lyrics = Lyrics();
  const auto texts = Texts();
  const auto sounded = Exported();
  ASSERT_EQ(slurs.size(), 1U);
  ASSERT_EQ(tuplets.size(), 1U);
  ASSERT_EQ(tupletNotes.size(), 3U);
  ASSERT_EQ(lyrics.size(), 3U);
  ASSERT_EQ(texts.size(), 1U);
  ASSERT_EQ(sounded.size(), 24U);  // the tied pair is one

  song->StartNewOperation("Auto Layout", kUndoableOperation);
  score.AutoLayout();

  EXPECT_EQ(Connectors(ObjectClass::Slur), slurs);
  EXPECT_EQ(Connectors(ObjectClass::Triplet), tuplets);
  EXPECT_EQ(TupletNotes(), tupletNotes);
  EXPECT_EQ(Lyrics(), lyrics);
  EXPECT_EQ(Texts(), texts);
  const auto heard = Exported();
  ASSERT_EQ(heard.size(), sounded.size()) << "tied pieces play as the one note they were";
  for (std::size_t i = 0; i < heard.size(); ++i) {
    SCOPED_TRACE(fmt::format("note {} at tick {}", i, sounded[i].onset));
    EXPECT_EQ(heard[i].onset, sounded[i].onset);
    EXPECT_EQ(heard[i].key, sounded[i].key);
    EXPECT_LE(std::abs(heard[i].duration - sounded[i].duration), 1);
  }

  song->Undo();
  EXPECT_EQ(Connectors(ObjectClass::Slur), slurs);
  EXPECT_EQ(Connectors(ObjectClass::Triplet), tuplets);
  EXPECT_EQ(Exported(), sounded);
}

}  // namespace
}  // namespace qv::test
