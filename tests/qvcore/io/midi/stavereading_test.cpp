// A note sounds what a reader of its stave reads, in playback (from any start) and in a MIDI
// export alike: its own accidental, else the one its stave shows earlier in its bar, whichever
// track shows it, else its stave's key; never another stave's accidental, one struck with it
// or one hidden. A tied note sounds its chain's key, and the accidental it shows holds on.
// Every edit keeps what the notes of the bars it touches sound: one that moves, copies, scales
// or removes notes, or moves bar lines, plays afterwards what the song played before (or what
// it was told to play), and its undo gives back the song as it was; keeping a one-note edit
// measures the notes of its bar, not the song. Values shown for a note read its bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "midiexportfixture.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/edits/songmerge.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/layout/compressor.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/model/song.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/notes/soundingpitches.h"
#include "qvcore/playback/eventproxyfactory.h"
#include "qvcore/playback/tracklisteventgrabber.h"
#include "qvcore/records/editselectedargs.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/timebeatconverter.h"
#include "qvcore/symbols/timesig.h"
#include "support/generatedmidi.h"
#include "support/writtensong.h"

namespace qv::test::stavereading {
namespace {

using namespace accidental;

constexpr Tick kQuaver = 120;
constexpr Tick kBar = 720;  // 6/8
constexpr std::int32_t kFMajor = 7;
constexpr std::int32_t kBFlatMajor = 6;
constexpr std::int32_t kGMajor = 9;
// Steps: 35 is middle C.
constexpr int kC = 35;
constexpr int kE = 37;
constexpr int kF = 38;
constexpr int kB = 41;
constexpr int kStepsPerOctave = 7;

// A note as written: stave (0 voice, 1 right hand, 2 left hand), track (0 the song's, 1 a
// second one), tick, step, accidental, shown or hidden, tied from the note written before.
struct Written {
  int stave = 1;
  int track = 0;
  Tick tick = 0;
  int step = kC;
  AccidentalCode accidental = kFromKey;
  bool shown = true;
  bool tied = false;
  Tick length = kQuaver;
};

class StaveReadingTest : public MidiExportFixture {
 protected:
  // Voice and piano in 6/8: F major, B flat major from bar 3, on every stave.
  std::shared_ptr<ISong> Write(const std::vector<Written>& notes) {
    WrittenSong written(context, Factory()());
    written.AddTimeSig(0, 6, 8);
    const std::vector tracks{written.AddTrack("Song", 0), written.AddTrack("Descant", 1)};
    const std::vector staves{written.AddStave("Voice", WrittenSong::kTrebleClef),
                             written.AddStave("Right", WrittenSong::kTrebleClef),
                             written.AddStave("Left", WrittenSong::kBassClef)};
    for (const auto& stave : staves) {
      written.AddKeySig(stave, 0, kFMajor);
      written.AddKeySig(stave, 2 * kBar, kBFlatMajor);
    }
    std::shared_ptr<Note> last;
    for (const Written& note : notes) {
      auto made = written.AddNote(tracks.at(note.track), staves.at(note.stave), note.tick,
                                  note.step, note.length, note.accidental, note.shown);
      if (note.tied) WrittenSong::Tie(last, made);
      last = std::move(made);
    }
    return written.Song();
  }

  // The keys the player strikes from the tick on, in time order (keys rising at one time).
  std::vector<int> Played(const std::shared_ptr<ISong>& song, Tick from) {
    TimeBeatConverter converter(&context, &song->GetGlobalsList(), from);
    EventProxyFactory factory(&context, song, from, 0);
    TrackListEventGrabber grabber(&song->GetNoteList());
    const auto proxies =
        factory.WriteBlock(converter, 0, [&](const EventProxyFactory::Object& previous) {
          return grabber.GetEvents(previous, from, 0);
        });
    std::vector<std::pair<std::int32_t, int>> struck;
    for (const auto& proxy : proxies) {
      if ((proxy.bytes[0] & 0xF0) == 0x90 && proxy.bytes[2] > 0) {
        struck.emplace_back(proxy.timeMs, proxy.bytes[1]);
      }
    }
    return KeysOf(std::move(struck));
  }

  // The keys of the song's MIDI export, in time order.
  std::vector<int> Exported(const std::shared_ptr<ISong>& song) {
    const auto path = folder.path / "reading.mid";
    EXPECT_TRUE(
        MidiFileWriter(&context, "Quavermint Solo").SaveFile(song, path, 0, 0, true, nullptr));
    std::vector<std::pair<std::int32_t, int>> struck;
    for (const auto& note : MiniReader(ReadMidiFileBytes(path)).Read().notes) {
      struck.emplace_back(static_cast<std::int32_t>(note.onset), note.key);
    }
    return KeysOf(std::move(struck));
  }

  // What the song plays: the player's keys and the export's, which must agree.
  std::vector<int> Heard(const std::shared_ptr<ISong>& song) {
    const std::vector<int> played = Played(song, 0);
    EXPECT_EQ(Exported(song), played) << "the export and the player";
    return played;
  }

  // The notes of a song, each in its place, ready to be picked by stave and tick.
  static std::shared_ptr<Note> NoteAt(const ISong& song, int stave, Tick tick) {
    for (const auto& [key, object] : song.GetNoteList()) {
      auto note = std::dynamic_pointer_cast<Note>(object);
      if (note && note->GetTick() == tick && note->GetStave() == song.GetStaves().at(stave)) {
        return note;
      }
    }
    return nullptr;
  }

  // The selected notes copied as Copy puts them on the clipboard, read back as Paste reads them
  // for the tick.
  std::shared_ptr<ISong> Copied(ISong& song, Tick tick = 0) {
    const auto bytes =
        QV2FileWriter(&context, "Quavermint Solo")
            .SaveBytes(&song, song.GetSelectionStartTick(), io::qvw::kSave, false, nullptr);
    EXPECT_TRUE(bytes.has_value());
    const auto shown = context.song;
    auto read = QV2FileReader(&context, "Quavermint Solo")
                    .LoadBytes(*bytes, Factory(), 0, tick, false, nullptr);
    context.song = shown;
    return read.song;
  }

  // Runs an edit as one operation the way a user action does: opened, edited, kept. Undo
  // recording stays on until the test turns it off.
  void AsOneAction(ISong& song, const std::function<void()>& edit) {
    undoManager.Enable(true);
    song.StartNewOperation("Edit", kUndoableOperation);
    edit();
    song.KeepSounds();
  }

  // The song's time signature at the tick.
  static std::shared_ptr<TimeSig> TimeSigAt(const ISong& song, Tick tick) {
    for (const auto& [key, object] : song.GetGlobalsList()) {
      auto timeSig = std::dynamic_pointer_cast<TimeSig>(object);
      if (timeSig && timeSig->GetTick() == tick) return timeSig;
    }
    return nullptr;
  }

  static std::vector<int> KeysOf(std::vector<std::pair<std::int32_t, int>> struck) {
    std::ranges::sort(struck);
    std::vector<int> keys;
    for (const auto& [time, key] : struck) keys.push_back(key);
    return keys;
  }
};

TEST_F(StaveReadingTest, EveryNoteSoundsWhatItsStaveReads) {
  struct Row {
    const char* name;
    std::vector<Written> notes;
    std::vector<int> keys;
    Tick from = 0;  // where the player starts; the export is heard only for a start at 0
  };
  const Row rows[] = {
      {"a natural on the voice leaves the right hand's B its key's B flat",
       {{.stave = 0, .tick = 0, .step = kB, .accidental = kNatural, .length = 3 * kQuaver},
        {.stave = 1, .tick = 3 * kQuaver, .step = kB}},
       {71, 70}},
      {"the same after the key change, with E",
       {{.stave = 0, .tick = 2 * kBar, .step = kE, .accidental = kNatural},
        {.stave = 1, .tick = 2 * kBar + kQuaver, .step = kE}},
       {64, 63}},
      {"a sharp of another track on the stave holds for the bar",
       {{.track = 1, .tick = 0, .step = kF, .accidental = kSharp},
        {.track = 0, .tick = kQuaver, .step = kF},
        {.track = 0, .tick = kBar, .step = kF}},
       {66, 66, 65}},
      {"a note struck with a sharp does not take it",
       {{.track = 1, .tick = 0, .step = kF, .accidental = kSharp},
        {.track = 0, .tick = 0, .step = kF}},
       {65, 66}},
      {"a hidden sharp holds nothing",
       {{.tick = 0, .step = kF, .accidental = kSharp, .shown = false},
        {.tick = kQuaver, .step = kF}},
       {66, 65}},
      {"a sharp shown on a tied note of the next bar holds on",
       {{.tick = 3 * kQuaver, .step = kC, .accidental = kSharp, .length = 3 * kQuaver},
        {.tick = kBar, .step = kC, .accidental = kSharp, .tied = true},
        {.tick = kBar + 3 * kQuaver, .step = kC}},
       {61, 61}},
      {"played from after a sharp, the sharp holds",
       {{.tick = 0, .step = kF, .accidental = kSharp}, {.tick = 3 * kQuaver, .step = kF}},
       {66},
       3 * kQuaver},
      {"played from inside a chain tied from the bar before, the chain's key",
       {{.tick = 3 * kQuaver, .step = kC, .accidental = kSharp, .length = 3 * kQuaver},
        {.tick = kBar, .step = kC, .tied = true}},
       {61},
       kBar},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto song = Write(row.notes);
    EXPECT_EQ(Played(song, row.from), row.keys);
    if (row.from == 0) {
      EXPECT_EQ(Exported(song), row.keys);
    }
  }
}

// Right hand in F major: an F sharp with its sign, a plain F a quaver later that reads it (both
// 66); the voice writes the same step plain (65). Bar 2 is empty but for a plain F on the left
// hand an octave down (53), bar 3 is in B flat major.
std::vector<Written> SignReadLater() {
  return {{.stave = 0, .tick = 0, .step = kF},
          {.stave = 1, .tick = 0, .step = kF, .accidental = kSharp},
          {.stave = 1, .tick = kQuaver, .step = kF},
          {.stave = 2, .tick = kBar + 4 * kQuaver, .step = kF - kStepsPerOctave}};
}

TEST_F(StaveReadingTest, EveryEditKeepsWhatTheNotesSound) {
  using Song = std::shared_ptr<ISong>;
  struct Row {
    const char* name;
    std::vector<Written> notes;
    std::function<void(const Song&)> edit;
    // The keys played afterwards, in time order; empty: those played before.
    std::vector<int> keys;
  };
  const auto select = [](const Song& song, std::initializer_list<std::pair<int, Tick>> places) {
    for (const auto& [stave, tick] : places) song->GetSelectList().Add(NoteAt(*song, stave, tick));
  };
  const auto compress = [&](const Song& song, records::CompressArgs args) {
    AsOneAction(*song, [&] { MakeCompressor(song, nullptr, args, true, kFMajor)->Execute(); });
  };
  const auto paste = [&](const Song& song, const Song& copy, Tick tick) {
    AsOneAction(*song,
                [&] { MergeSong(song, copy.get(), tick, 1, nullptr, &notifier, &undoManager); });
  };
  // Edit Selected with the pitch texts alone.
  const auto editSelected = [&](const Song& song, const char* octave, const char* note) {
    records::EditSelectedArgs args;
    args.position = args.trackName = args.staveName = args.channel = records::kMultipleValues;
    args.octave = octave;
    args.noteName = note;
    AsOneAction(*song, [&] { EXPECT_TRUE(SelectionEdits::EditSelected(*song, args, 0)); });
  };
  const auto keySigAt = [](const Song& song, int stave, Tick tick) {
    for (const auto& [key, object] : song->GetKeySigList()) {
      auto keySig = std::dynamic_pointer_cast<KeySig>(object);
      if (keySig && keySig->GetTick() == tick &&
          keySig->GetStave() == song->GetStaves().at(stave)) {
        return keySig;
      }
    }
    return std::shared_ptr<KeySig>();
  };
  const auto placeTimeSig = [&](const Song& song, Tick tick, int numerator) {
    AsOneAction(*song, [&] {
      song->AddToList(std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, tick,
                                                numerator, 8, false));
    });
  };
  const auto signShown = [](const Song& song, Tick tick, AccidentalCode code) {
    const auto note = NoteAt(*song, 1, tick);
    EXPECT_EQ(note->GetAccidental(), code) << "the sign it is given";
    EXPECT_TRUE(note->GetShowAccidental());
  };
  const Row rows[] = {
      {"a 3/8 time signature inserted at bar 2: the plain F three quavers after the F sharp, "
       "in a bar of its own, still plays 66",
       {{.stave = 1, .tick = kBar, .step = kF, .accidental = kSharp},
        {.stave = 1, .tick = kBar + 3 * kQuaver, .step = kF}},
       [&](const Song& song) {
         placeTimeSig(song, kBar, 3);
         signShown(song, kBar + 3 * kQuaver, kSharp);
       },
       {}},
      {"the 6/8 replaced by a 3/8: the same",
       {{.stave = 1, .tick = 0, .step = kF, .accidental = kSharp},
        {.stave = 1, .tick = 3 * kQuaver, .step = kF}},
       [&](const Song& song) {
         placeTimeSig(song, 0, 3);
         signShown(song, 3 * kQuaver, kSharp);
       },
       {}},
      {"the 6/8 edited to 3/8: the same",
       {{.stave = 1, .tick = 0, .step = kF, .accidental = kSharp},
        {.stave = 1, .tick = 3 * kQuaver, .step = kF}},
       [&](const Song& song) {
         AsOneAction(*song, [&] { TimeSigAt(*song, 0)->SetNumerator(3); });
         signShown(song, 3 * kQuaver, kSharp);
       },
       {}},
      {"the 6/8 deleted: the plain F of the next bar, now in the F sharp's 4/4 bar, keeps 65",
       {{.stave = 1, .tick = 0, .step = kF, .accidental = kSharp},
        {.stave = 1, .tick = kBar, .step = kF}},
       [&](const Song& song) {
         AsOneAction(*song, [&] { song->DetachFromList(TimeSigAt(*song, 0), kQuietDetach); });
         signShown(song, kBar, kNatural);
       },
       {}},
      {"pitch scaled 200 % from the F sharp: the plain F read as 66 stays 66",
       SignReadLater(),
       [&](const Song& song) {
         select(song, {{1, 0}, {1, kQuaver}});
         compress(song, {.beatPercent = 100, .pitchPercent = 200});
       },
       {}},
      {"pitch scaled 200 % from the voice's F: the plain F's 66 is scaled, not 65",
       SignReadLater(),
       [&](const Song& song) {
         select(song, {{0, 0}, {1, kQuaver}});
         compress(song, {.beatPercent = 100, .pitchPercent = 200});
       },
       {65, 66, 67, 53}},
      {"time scaled 800 %: the plain F lands in bar 2 and still plays 66",
       SignReadLater(),
       [&](const Song& song) {
         select(song, {{1, 0}, {1, kQuaver}});
         compress(song, {.beatPercent = 800, .adjustLength = false, .adjustPitch = false});
         EXPECT_EQ(NoteAt(*song, 1, 8 * kQuaver)->GetAccidental(), kSharp) << "its sign shown";
       },
       {}},
      {"the plain F copied alone and pasted into bar 2 plays 66",
       SignReadLater(),
       [&](const Song& song) {
         select(song, {{1, kQuaver}});
         paste(song, Copied(*song), kBar);
       },
       {65, 66, 66, 66, 53}},
      {"an F sharp pasted before a plain F of its stave leaves it its 65",
       {{.stave = 1, .tick = 0, .step = kF, .accidental = kSharp},
        {.stave = 1, .tick = kBar + 3 * kQuaver, .step = kF}},
       [&](const Song& song) {
         select(song, {{1, 0}});
         paste(song, Copied(*song), kBar + kQuaver);
       },
       {66, 66, 65}},
      {"a plain B pasted after a natural in its bar keeps its B flat",
       {{.stave = 1, .tick = 0, .step = kB},
        {.stave = 1, .tick = kBar, .step = kB, .accidental = kNatural}},
       [&](const Song& song) {
         select(song, {{1, 0}});
         paste(song, Copied(*song), kBar + 2 * kQuaver);
       },
       {70, 71, 70}},
      {"a song merged after a natural in the bar keeps its B flat",
       {{.stave = 1, .tick = 0, .step = kB},
        {.stave = 1, .tick = kBar, .step = kB, .accidental = kNatural}},
       [&](const Song& song) {
         const auto shown = context.song;
         const auto merged = Write({{.stave = 1, .tick = 2 * kQuaver, .step = kB}});
         context.song = shown;
         paste(song, merged, kBar);
       },
       {70, 71, 70}},
      {"G major placed on the left hand's bar 2: its plain F keeps 53, with a natural",
       SignReadLater(),
       [&](const Song& song) {
         AsOneAction(*song, [&] {
           song->AddToList(std::make_shared<KeySig>(&context, song, &notifier, &undoManager,
                                                    song->GetStaves().at(2), kBar,
                                                    KeySigDetails{kGMajor, 0}, 0));
         });
         EXPECT_EQ(NoteAt(*song, 2, kBar + 4 * kQuaver)->GetAccidental(), kNatural);
       },
       {}},
      {"the right hand's B flat major removed: its plain E keeps 63, with a flat",
       {{.stave = 1, .tick = 2 * kBar + kQuaver, .step = kE}},
       [&](const Song& song) {
         AsOneAction(*song,
                     [&] { song->DetachFromList(keySigAt(song, 1, 2 * kBar), kQuietDetach); });
         EXPECT_EQ(NoteAt(*song, 1, 2 * kBar + kQuaver)->GetAccidental(), kFlat);
       },
       {}},
      {"+1 on the F sharp and the plain F that reads it: both play G",
       SignReadLater(),
       [&](const Song& song) {
         select(song, {{1, 0}, {1, kQuaver}});
         editSelected(song, "+0", "+1");
       },
       {65, 67, 67, 53}},
      {"-1 on the F sharp alone: F, and the plain F after it keeps 66",
       SignReadLater(),
       [&](const Song& song) {
         select(song, {{1, 0}});
         editSelected(song, "+0", "-1");
       },
       {65, 65, 66, 53}},
      {"+1 on a B and the A after it: the A plays B flat, not the B natural before it",
       {{.stave = 1, .tick = 0, .step = kB}, {.stave = 1, .tick = kQuaver, .step = kB - 1}},
       [&](const Song& song) {
         select(song, {{1, 0}, {1, kQuaver}});
         editSelected(song, "+0", "+1");
       },
       {71, 70}},
      {"Edit Note's +1 on the F sharp: G",
       SignReadLater(),
       [&](const Song& song) {
         AsOneAction(*song,
                     [&] { (void)NoteAt(*song, 1, 0)->BaseNoteImpl::SetPitch("+0", "+1", 0); });
       },
       {65, 67, 66, 53}},
      {"the F sharp deleted: the plain F after it still plays 66",
       SignReadLater(),
       [&](const Song& song) {
         AsOneAction(*song, [&] { song->DetachFromList(NoteAt(*song, 1, 0), kQuietDetach); });
       },
       {65, 66, 53}},
      {"a plain G raised a semitone, then the F sharp lowered one: the plain F after it keeps 66",
       {{.stave = 1, .tick = 0, .step = kF + 1},
        {.stave = 1, .tick = kQuaver, .step = kF, .accidental = kSharp},
        {.stave = 1, .tick = 2 * kQuaver, .step = kF}},
       [&](const Song& song) {
         AsOneAction(*song, [&] {
           (void)NoteAt(*song, 1, 0)->BaseNoteImpl::SetPitch("+0", "+1", 0);
           (void)NoteAt(*song, 1, kQuaver)->BaseNoteImpl::SetPitch("+0", "-1", 0);
         });
       },
       {68, 65, 66}},
      {"an F of bar 2 raised to G, then G major placed there: the other F keeps 65, with a natural",
       {{.stave = 1, .tick = kBar, .step = kF}, {.stave = 1, .tick = kBar + kQuaver, .step = kF}},
       [&](const Song& song) {
         AsOneAction(*song, [&] {
           (void)NoteAt(*song, 1, kBar)->BaseNoteImpl::SetPitch("+0", "+2", 0);
           song->AddToList(std::make_shared<KeySig>(&context, song, &notifier, &undoManager,
                                                    song->GetStaves().at(1), kBar,
                                                    KeySigDetails{kGMajor, 0}, 0));
         });
         EXPECT_EQ(NoteAt(*song, 1, kBar + kQuaver)->GetAccidental(), kNatural);
       },
       {67, 65}},
      {"an F sharp moved into bar 2, an F there raised to G, the plain F after it moved past the "
       "sharp: it keeps 65",
       {{.stave = 1, .tick = 0, .step = kF, .accidental = kSharp},
        {.stave = 1, .tick = kBar, .step = kF},
        {.stave = 1, .tick = kBar + kQuaver, .step = kF}},
       [&](const Song& song) {
         const auto sharp = NoteAt(*song, 1, 0);
         const auto raised = NoteAt(*song, 1, kBar);
         const auto plain = NoteAt(*song, 1, kBar + kQuaver);
         AsOneAction(*song, [&] {
           sharp->SetTick(kBar + 2 * kQuaver);
           (void)raised->BaseNoteImpl::SetPitch("+0", "+2", 0);
           plain->SetTick(kBar + 3 * kQuaver);
         });
         EXPECT_EQ(plain->GetAccidental(), kNatural);
       },
       {67, 66, 65}},
      {"a G of bar 2 moved on, then the plain F of bar 1 moved past the F sharp there: it keeps 65",
       {{.stave = 1, .tick = 0, .step = kF},
        {.stave = 1, .tick = kBar, .step = kF, .accidental = kSharp},
        {.stave = 1, .tick = kBar + kQuaver, .step = kF + 1}},
       [&](const Song& song) {
         const auto moved = NoteAt(*song, 1, kBar + kQuaver);
         const auto plain = NoteAt(*song, 1, 0);
         AsOneAction(*song, [&] {
           moved->SetTick(kBar + 3 * kQuaver);
           plain->SetTick(kBar + 2 * kQuaver);
         });
         EXPECT_EQ(plain->GetAccidental(), kNatural);
       },
       {66, 65, 67}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto song = Write(row.notes);
    const std::vector<int> before = Heard(song);
    row.edit(song);
    EXPECT_EQ(Heard(song), row.keys.empty() ? before : row.keys);
    song->Undo();
    EXPECT_EQ(Heard(song), before) << "after undo";
    undoManager.Enable(false);
  }
}

// No operation records the default meter: bar lines it moves are found when the operation is
// kept.
TEST_F(StaveReadingTest, AChangedDefaultMeterKeepsWhatTheNotesSound) {
  ControlFlags& flags = context.GetControlFlags();
  const int numerator = flags.defaultNumerator;
  const int denominator = flags.defaultDenominator;
  flags.defaultNumerator = 6;
  flags.defaultDenominator = 8;
  const auto song = Write({{.stave = 1, .tick = 0, .step = kF, .accidental = kSharp},
                           {.stave = 1, .tick = 3 * kQuaver, .step = kF}});
  song->DetachFromList(TimeSigAt(*song, 0), kQuietDetach);
  ASSERT_EQ(Heard(song), (std::vector<int>{66, 66}));
  AsOneAction(*song, [&] { flags.defaultNumerator = 3; });
  EXPECT_EQ(Heard(song), (std::vector<int>{66, 66})) << "the plain F in a 3/8 bar of its own";
  EXPECT_EQ(NoteAt(*song, 1, 3 * kQuaver)->GetAccidental(), kSharp);
  undoManager.Enable(false);
  flags.defaultNumerator = numerator;
  flags.defaultDenominator = denominator;
}

// A one-note edit in a long song measures the notes of its line (its stave's step) in its bar
// alone, however long the song.
TEST_F(StaveReadingTest, KeepingAOneNoteEditMeasuresItsBarAlone) {
  constexpr int kBars = 200;
  std::vector<Written> notes;
  for (int bar = 0; bar < kBars; ++bar) {
    notes.push_back({.stave = 1, .tick = bar * kBar, .step = kF, .accidental = kSharp});
    notes.push_back({.stave = 1, .tick = bar * kBar + 3 * kQuaver, .step = kF});
    notes.push_back({.stave = 2, .tick = bar * kBar, .step = kC});
  }
  const auto song = Write(notes);
  const auto* kept = dynamic_cast<const qv::Song*>(song.get());
  ASSERT_NE(kept, nullptr);
  const std::vector<int> before = Heard(song);
  const auto sharp = NoteAt(*song, 1, 100 * kBar);
  AsOneAction(*song, [&] { sharp->SetTick(sharp->GetTick() + 4 * kQuaver); });
  EXPECT_EQ(Heard(song), before) << "the plain F the sharp moved past plays 66";
  EXPECT_EQ(kept->NotesMeasuredForSound(), 2U) << "the two Fs of the stave's bar";
  song->Undo();
  EXPECT_EQ(Heard(song), before) << "after undo";
  undoManager.Enable(false);
}

// An edit of one note that shows no accidental of its own and is tied to none reads no bar,
// unless the note no longer reads the key it is to sound.
TEST_F(StaveReadingTest, AnEditOfOnePlainNoteReadsItsBarOnlyWhenItsKeyMoves) {
  using Edit = std::function<void(ISong & song, const std::shared_ptr<Note>& plainF)>;
  struct Row {
    const char* name;
    Edit edit;
    bool barRead;
    std::vector<int> keys;
  };
  const std::vector<Row> rows{
      {"the plain F, which reads the sharp, raised a semitone: it plays G",
       [](ISong&, const std::shared_ptr<Note>& plainF) {
         (void)plainF->BaseNoteImpl::SetPitch("+0", "+1", 0);
       },
       false,
       {67, 66, 67}},
      {"the plain F deleted",
       [](ISong& song, const std::shared_ptr<Note>& plainF) {
         song.DetachFromList(plainF, kQuietDetach);
       },
       false,
       {67, 66}},
      {"the plain F moved before the F sharp: it keeps 66, with a sharp",
       [](ISong&, const std::shared_ptr<Note>& plainF) { plainF->SetTick(0); },
       true,
       {66, 67, 66}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto song = Write({{.stave = 1, .tick = 0, .step = kF + 1},
                             {.stave = 1, .tick = kQuaver, .step = kF, .accidental = kSharp},
                             {.stave = 1, .tick = 2 * kQuaver, .step = kF}});
    const auto* kept = dynamic_cast<const qv::Song*>(song.get());
    ASSERT_NE(kept, nullptr);
    const std::vector<int> before = Heard(song);
    AsOneAction(*song, [&] { row.edit(*song, NoteAt(*song, 1, 2 * kQuaver)); });
    EXPECT_EQ(Heard(song), row.keys);
    EXPECT_EQ(kept->NotesMeasuredForSound() > 0, row.barRead);
    song->Undo();
    EXPECT_EQ(Heard(song), before) << "after undo";
    undoManager.Enable(false);
  }
}

TEST_F(StaveReadingTest, ValuesShownForANoteReadTheSignsOfItsBar) {
  const auto song = Write(SignReadLater());
  const auto plain = NoteAt(*song, 1, kQuaver);
  EXPECT_EQ(plain->GetMidiPitch(), 66) << "the selection readout and note comparison";
  EXPECT_EQ(NoteAt(*song, 0, 0)->GetMidiPitch(), 65);
  EXPECT_EQ(bl::ObjectListUtils::CollectSoundingPitches(*song, song->GetTracks().front()),
            (std::vector<int>{65, 66, 66, 53}))
      << "a track's pitch range";
  const auto sounding = SoundingKeys::Of(*song);
  const Stave* right = song->GetStaves().at(1).get();
  EXPECT_EQ(sounding.WrittenKey(right, {kF, kFromKey}, 2 * kQuaver), 66) << "the note preview";
  EXPECT_EQ(sounding.WrittenKey(right, {kF, kFromKey}, 0), 65) << "struck with the sign";
  EXPECT_EQ(sounding.WrittenKey(right, {kF, kFromKey}, kBar), 65) << "the next bar";
  plain->BaseNoteImpl::SetPitch("+0", "+1", 0);
  EXPECT_EQ(plain->GetMidiPitch(), 67) << "a semitone up from 66";
}

// What a paste costs where its signatures take the place of those the song's staves start
// with: the notes ahead of a key change are read for one stave's, not for every stave's, and
// none where no key changes.
class PasteKeyChangeTest : public StaveReadingTest {
 protected:
  // A song of quavers on four tracks, and a copy of it merged at its end as one user action.
  void MergeQuaversAtTheEnd(const std::function<void(const ISong& merged)>& beforeMerging) {
    constexpr int kNotes = 480;
    constexpr int kTracks = 4;
    song_ = Load(QuaverFile(kNotes, kTracks)).song;
    ASSERT_NE(song_, nullptr);
    heardBefore_ = Heard(song_);
    const auto merged = Load(QuaverFile(kNotes, kTracks)).song;
    ASSERT_NE(merged, nullptr);
    context.song = song_;
    const Tick end = song_->GetEndOfSongTick();
    beforeMerging(*merged);
    AsOneAction(*song_,
                [&] { MergeSong(song_, merged.get(), end, 1, nullptr, &notifier, &undoManager); });
    std::vector<int> twice = heardBefore_;
    twice.insert(twice.end(), heardBefore_.begin(), heardBefore_.end());
    EXPECT_EQ(Heard(song_), twice) << "the merged notes sound what they sounded";
  }

  std::shared_ptr<ISong> song_;
  std::vector<int> heardBefore_;
};

// Select All, Copy, Ctrl+End, Paste in an imported song: the clefs pasted stand where the copied
// ones stood and take their places; the key signatures behind them stay.
TEST_F(PasteKeyChangeTest, APasteOverEveryStavesKeyReadsTheNotesAheadOnce) {
  constexpr int kNotes = 960;
  constexpr int kTracks = 6;
  const auto song = Load(QuaverFile(kNotes, kTracks)).song;
  ASSERT_NE(song, nullptr);
  const auto* kept = dynamic_cast<const qv::Song*>(song.get());
  ASSERT_NE(kept, nullptr);
  const std::vector<int> before = Heard(song);
  for (const auto& [key, object] : song->GetNoteList()) {
    song->GetSelectList().Add(std::dynamic_pointer_cast<Note>(object));
  }
  const Tick end = song->GetEndOfSongTick();
  const auto copy = Copied(*song, end);
  song->GetSelectList().Reset();
  AsOneAction(*song,
              [&] { MergeSong(song, copy.get(), end, 1, nullptr, &notifier, &undoManager); });

  std::vector<int> twice = before;
  twice.insert(twice.end(), before.begin(), before.end());
  EXPECT_EQ(Heard(song), twice) << "the pasted notes sound what they were copied from";
  const std::size_t notes = song->GetNoteList().size();
  EXPECT_LE(kept->NotesReadForKeyChanges(), 2 * notes)
      << "the notes ahead of the key signatures replaced, read once for all staves";
  song->Undo();
  EXPECT_EQ(Heard(song), before) << "after undo";
  undoManager.Enable(false);
}

// A song merged at the end of another, its key signatures with it: no note of the target stands
// ahead of them, and the merged notes sound what they sounded wherever the keys land, so no note
// is read for a key change; the bars the merged notes fill hold no note untouched whose key the
// merged key signatures could change.
TEST_F(PasteKeyChangeTest, AMergeAtTheEndReadsNoNoteForItsKeySignatures) {
  std::uint64_t heard = 0;
  MergeQuaversAtTheEnd([&](const ISong&) { heard = WorkDone(Work::StaveBarsHeard); });
  ASSERT_NE(song_, nullptr);

  EXPECT_EQ(dynamic_cast<const qv::Song&>(*song_).NotesReadForKeyChanges(), 0U);
  EXPECT_EQ(WorkDone(Work::StaveBarsHeard) - heard, 0U);
  song_->Undo();
  EXPECT_EQ(Heard(song_), heardBefore_) << "after undo";
  undoManager.Enable(false);
}

class MergeRoomCost : public PasteKeyChangeTest {};

// Every object a merge records is added: the keepers make room for one chord and one touched
// place each, one line each when kept, and no key of a note beside them.
TEST_F(MergeRoomCost, AMergeMakesRoomForWhatItsObjectsAddOnly) {
  std::size_t objects = 0;
  std::uint64_t reserved = 0;
  MergeQuaversAtTheEnd([&](const ISong& merged) {
    objects = merged.GetNoteList().size() + merged.GetExtrasList().size() +
              merged.GetGlobalsList().size() + merged.GetKeySigList().size();
    reserved = WorkDone(Work::KeeperRoomReserved);
  });
  ASSERT_NE(song_, nullptr);

  EXPECT_LE(WorkDone(Work::KeeperRoomReserved) - reserved, 3 * objects);
  undoManager.Enable(false);
}

// A song merged at the start of one with the same key signatures: each takes the place of one
// of the same key, so no stave's key changes and no note is read for it.
TEST_F(PasteKeyChangeTest, KeySignaturesMergedOverTheSameKeysReadNoNote) {
  const std::vector<Written> notes{{.stave = 0, .tick = kQuaver, .step = kB},
                                   {.stave = 1, .tick = kBar, .step = kF, .accidental = kSharp},
                                   {.stave = 1, .tick = kBar + kQuaver, .step = kF},
                                   {.stave = 2, .tick = 2 * kBar + kQuaver, .step = kE}};
  const auto song = Write(notes);
  const auto* kept = dynamic_cast<const qv::Song*>(song.get());
  ASSERT_NE(kept, nullptr);
  const std::vector<int> before = Heard(song);
  const auto merged = Write(notes);
  context.song = song;
  AsOneAction(*song,
              [&] { MergeSong(song, merged.get(), 0, 1, nullptr, &notifier, &undoManager); });

  EXPECT_EQ(kept->NotesReadForKeyChanges(), 0U);
  std::vector<int> twice;
  for (const int key : before) twice.insert(twice.end(), {key, key});
  EXPECT_EQ(Heard(song), twice) << "each note and its copy sound alike";
  song->Undo();
  EXPECT_EQ(Heard(song), before) << "after undo";
  undoManager.Enable(false);
}

}  // namespace
}  // namespace qv::test::stavereading
