// A saved score of 8,001 notes damaged as files are damaged (bytes of its own inserted again,
// bytes gone, bytes changed, runs of random bytes inserted): every damaged file that reads back
// with fewer objects than the whole one says so, and the whole file says nothing.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>

#include "qvcore/events/endofsong.h"
#include "qvcore/events/event.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/slur.h"
#include "qvcore/notes/tie.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/text.h"
#include "qvcore/symbols/timesig.h"
#include "qvwfixture.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

// The count at which PianoPiece stops adding notes, and the count the first test expects to read
// back. FourVoices comes to the same number by its own sum, 4 times 2,000 plus one, so changing
// this constant does not change that piece.
constexpr int kNotes = 8001;
// Ticks in one 4/4 bar. A quaver is 120, a crotchet 240 and a triplet note 160, so both staves
// fill the bar exactly: 8 x 120 above, 3 x 160 + 240 + 240 below.
constexpr Tick kBar = 960;

// A piano piece written as a user writes one: a melody of beamed quavers with a tie, a slur,
// a lyric and now and then a dynamic, a rest and a controller; under it triplets and crotchets;
// a page text every 32 bars.
class PianoPiece {
 public:
  PianoPiece(IQVContext& context, const std::shared_ptr<Song>& song)
      : context_(context), song_(song) {
    auto [right, rightClef, rightKey] =
        MakeStave(&context_, song_, Notifier(), Undo(), 0, 2, 3, "Right", true, true, 0, 0, true,
                  true, false, false);
    auto [left, leftClef, leftKey] =
        MakeStave(&context_, song_, Notifier(), Undo(), 1, 2, 3, "Left", false, false, 0, 1, true,
                  true, false, false);
    right_ = right;
    left_ = left;
    for (const auto& [stave, clef, key] :
         {std::tuple{right, rightClef, rightKey}, std::tuple{left, leftClef, leftKey}}) {
      song_->AddToList(stave);
      song_->AddToList(clef, 2);
      song_->AddToList(key, 2);
    }
    // Staves and tracks have to exist before the first bar is written, because the notes, beams
    // and curves that WriteBar makes are given these pointers.
    melody_ = AddTrack("Melody", 0);
    bass_ = AddTrack("Bass", 1);
    song_->AddToList(
        std::make_shared<TimeSig>(&context_, song_, Notifier(), Undo(), 0, 4, 4, false));
    song_->AddToList(std::make_shared<Tempo>(&context_, song_, Notifier(), Undo(), 0, 96));
    Tick bar = 0;
    // A full bar adds 13 notes, or 12 when its number leaves 3 on division by 8, so eight bars
    // give 103. After 616 bars there are 7,931 notes, and bar 621 gets only the last six. The loop
    // thus ends with bar at 622 x 960 = 597,120, where the end of song is put.
    while (notes_ < kNotes) {
      WriteBar(bar);
      bar += kBar;
    }
    song_->AddToList(std::make_shared<EndOfSong>(&context_, song_, Notifier(), Undo(), bar));
  }

 private:
  std::shared_ptr<Track> AddTrack(const std::string& name, std::uint8_t channel) {
    auto track = MakeTrack(&context_, song_, Notifier(), Undo(), name, channel, 0, "Piano",
                           0x00224466, 0, 100, ObjectAttributes{}, 0);
    song_->AddToList(track);
    return track;
  }

  std::shared_ptr<Note> AddNote(const std::shared_ptr<Track>& track,
                                const std::shared_ptr<Stave>& stave, Tick tick, int pitch,
                                Tick length) {
    // Once the limit is reached every further call gives null, so the last bar can break off at
    // any note. Callers that join notes must check for this before they use the result.
    if (notes_ == kNotes) return nullptr;
    ++notes_;
    return AddNoteOf(context_, song_, NoteFieldsOf(track, stave, tick, pitch, length, 80));
  }

  ConnectorOwner Owner(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave) {
    return {&context_, song_, Notifier(), Undo(), track, stave};
  }

  // Joins the notes both ways, the beam listing its notes and each note pointing to its beam. A
  // group cut short by the note limit gets no beam at all. The list must not be empty, since front
  // and back are read. Track and stave are fixed to the melody, so bass notes do not belong here.
  void Beam(const std::vector<std::shared_ptr<Note>>& notes) {
    if (std::ranges::any_of(notes, [](const auto& note) { return !note; })) return;
    // The type is written qv::Beam because inside this class the plain name means the method.
    auto beam = std::make_shared<qv::Beam>(Owner(melody_, right_), notes.front()->GetPitch(),
                                           notes.back()->GetPitch(), 1);
    for (const auto& note : notes) {
      beam->AddNote(note);
      note->SetBeam(beam);
    }
    song_->AddToList(beam);
  }

  void WriteBar(Tick bar) {
    const int number = static_cast<int>(bar / kBar);
    std::vector<std::shared_ptr<Note>> quavers;
    for (int step = 0; step < 8; ++step) {
      // Step 4 repeats the pitch of step 3 so that the tie below joins two equal notes. In bar 7,
      // where number % 5 is 2, the eight pitches are 37, 38, 39, 40, 40, 42, 43, 44.
      const int pitch = 35 + (step == 4 ? 3 : step) + number % 5;
      quavers.push_back(AddNote(melody_, right_, bar + step * 120, pitch, 120));
    }
    // The braces build a new vector from a pair of iterators, here the first four quavers, and the
    // next call takes the other four.
    Beam({quavers.begin(), quavers.begin() + 4});
    Beam({quavers.begin() + 4, quavers.end()});
    // The tie runs from the last note of the first beam to the first note of the second. In the
    // cut-off bar 621 quavers 0 to 5 exist, so it still gets its tie and slur although its second
    // beam is left out.
    if (quavers[3] && quavers[4]) {
      auto tie = std::make_shared<Tie>(Owner(melody_, right_), quavers[3], quavers[4],
                                       CurveShape{1, 2, 2, 4});
      quavers[3]->SetTieRight(tie);
      quavers[4]->SetTieLeft(tie);
      song_->AddToList(tie);
    }
    if (quavers[0] && quavers[2]) {
      auto slur = std::make_shared<Slur>(Owner(melody_, right_), quavers[0], quavers[2],
                                         CurveShape{0, 15, 15, 20});
      quavers[0]->SetSlurRight(slur);
      quavers[2]->SetSlurLeft(slur);
      song_->AddToList(slur);
    }
    song_->AddToList(std::make_shared<Lyric>(&context_, song_, Notifier(), Undo(), melody_, right_,
                                             bar, 30, 0, "la" + std::to_string(number),
                                             SharedFont{}, 1));
    if (number % 4 == 0) {
      song_->AddToList(std::make_shared<Ornament>(&context_, song_, Notifier(), Undo(), melody_,
                                                  right_, bar, 44, 38, 0, Links{}, 14));
      song_->AddToList(std::make_shared<Event>(&context_, song_, Notifier(), Undo(), bass_, left_,
                                               bar, 1, 0xB0, EventData{7, 90}));
    }
    // This holds for bars 0, 32 and so on up to 608, giving twenty texts from "Part 0" to "Part
    // 19", each one unit further along the second coordinate than the one before.
    if (number % 32 == 0) {
      song_->AddToList(std::make_shared<Text>(
          &context_, song_, Notifier(), Undo(), melody_, geom::Point<int>{40, 20 + number / 32}, 1,
          "Part " + std::to_string(number / 32), SharedFont{}, 0));
    }
    std::vector<std::shared_ptr<Note>> triplet;
    for (int step = 0; step < 3; ++step) {
      triplet.push_back(AddNote(bass_, left_, bar + step * 160, 28 - step, 160));
    }
    // Checking the last note is enough: AddNote never gives a note again after its first null, so
    // if the third is there, the first two are as well.
    if (triplet.back()) {
      auto tuplet = std::make_shared<Triplet>(Owner(bass_, left_), triplet.front(), triplet.back(),
                                              ObjectAttributes{}, CurveShape{1, 15, 15, 20}, 3);
      for (const auto& note : triplet) note->SetTripletFlag(1);
      triplet.front()->SetTripletRight(tuplet);
      triplet.back()->SetTripletLeft(tuplet);
      song_->AddToList(tuplet);
    }
    AddNote(bass_, left_, bar + 480, 24, 240);
    // In bars 3, 11, 19 and so on an ornament stands at the tick where other bars have their last
    // bass note. That is why these bars count 12 notes.
    if (number % 8 == 3) {
      song_->AddToList(std::make_shared<Ornament>(&context_, song_, Notifier(), Undo(), bass_,
                                                  left_, bar + 720, 28, 38, 0, Links{}, 14));
    } else {
      AddNote(bass_, left_, bar + 720, 26, 240);
    }
  }

  INotifier* Notifier() const { return context_.GetNotifier(); }
  IUndoManager* Undo() const { return context_.GetUndoManager(); }

  // Held by reference, so the context must outlive this object.
  IQVContext& context_;
  std::shared_ptr<Song> song_;
  std::shared_ptr<Stave> right_;
  std::shared_ptr<Stave> left_;
  std::shared_ptr<Track> melody_;
  std::shared_ptr<Track> bass_;
  int notes_ = 0;
};

// How many objects of each kind a song holds, staves and tracks included.
using KindCounts = std::map<int, std::size_t>;

KindCounts CountKinds(const ISong& song) {
  KindCounts counts;
  const auto add = [&counts](const auto& object) { ++counts[object->GetObjectType()]; };
  // The four lists here hold key and object pairs and can share one loop. Texts, staves and tracks
  // come as plain sequences and are counted separately below.
  for (const auto* list : {&song.GetNoteList(), &song.GetExtrasList(), &song.GetGlobalsList(),
                           &song.GetKeySigList()}) {
    for (const auto& [key, object] : *list) add(object);
  }
  for (const auto& object : song.GetTextList()) add(object);
  for (const auto& stave : song.GetStaves()) add(stave);
  for (const auto& track : song.GetTracks()) add(track);
  return counts;
}

// The kinds of which the damaged song holds fewer than the whole one, with how many fewer.
std::string Lost(const KindCounts& whole, const KindCounts& read) {
  std::string lost;
  // Only kinds present in the whole song are looked at, and only by number, so extra objects in
  // the damaged song are passed over. With 10 whole and 7 read the text gains " 3 of kind" and the
  // kind. The test kept < count also keeps the unsigned subtraction from wrapping. An empty result
  // means nothing was lost.
  for (const auto& [kind, count] : whole) {
    const auto found = read.find(kind);
    const std::size_t kept = found == read.end() ? 0 : found->second;
    if (kept < count) lost += fmt::format(" {} of kind {}", count - kept, kind);
  }
  return lost;
}

// One way to damage a file. The name goes into the failure trace, and apply returns a new, damaged
// copy, so the same whole file serves for every entry of the table. The functions below capture
// their arguments by value because the entry outlives the call that made it.
struct Damage {
  std::string name;
  std::function<Bytes(const Bytes&)> apply;
};

// `length` of the file's own bytes from `from` inserted again at `at`.
Damage InsertedAgain(std::size_t at, std::size_t from, std::size_t length) {
  return {fmt::format("{} bytes from {} inserted again at {}", length, from, at),
          [=](const Bytes& whole) {
            Bytes damaged(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(at));
            damaged.insert(damaged.end(), whole.begin() + static_cast<std::ptrdiff_t>(from),
                           whole.begin() + static_cast<std::ptrdiff_t>(from + length));
            damaged.insert(damaged.end(), whole.begin() + static_cast<std::ptrdiff_t>(at),
                           whole.end());
            return damaged;
          }};
}

// The range from at to at + length must lie inside the file.
Damage Deleted(std::size_t at, std::size_t length) {
  return {fmt::format("{} bytes deleted at {}", length, at), [=](const Bytes& whole) {
            Bytes damaged = whole;
            damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(at),
                          damaged.begin() + static_cast<std::ptrdiff_t>(at + length));
            return damaged;
          }};
}

// Overwrites in place, so the file keeps its size and everything after the change stays where it
// was. The bytes must fit between at and the end of the file.
Damage Changed(std::size_t at, const Bytes& bytes) {
  return {fmt::format("{} bytes changed at {}", bytes.size(), at), [=](const Bytes& whole) {
            Bytes damaged = whole;
            std::ranges::copy(bytes, damaged.begin() + static_cast<std::ptrdiff_t>(at));
            return damaged;
          }};
}

// Where the note record at the tick begins: its type word, then its time.
std::size_t NoteRecordAt(const Bytes& file, Tick tick) {
  const Bytes record = ByteBuilder().U16(15).U32(static_cast<std::uint32_t>(tick)).bytes;
  // A search without a match ends at the end of the file, so the result is then file.size(), and
  // the caller has to check for it.
  const auto found = std::ranges::search(file, record);
  return static_cast<std::size_t>(found.begin() - file.begin());
}

// Four voices of 2,000 notes, each on a stave and track of its own, and one note more; every
// note at a tick of its own, every 500th with aftertouch points.
class FourVoices {
 public:
  static constexpr int kVoices = 4;
  static constexpr int kNotesEach = 2000;
  static constexpr Tick kStep = 60;

  FourVoices(IQVContext& context, const std::shared_ptr<Song>& song) {
    WrittenSong written(context, song);
    written.AddTimeSig(0, 4, 4);
    for (int voice = 0; voice < kVoices; ++voice) {
      staves_.push_back(written.AddStave(fmt::format("Stave {}", voice), voice % 2));
      tracks_.push_back(written.AddTrack(TrackName(voice), voice));
    }
    // Steps run outside and voices inside, so notes are added in rising tick order, going round
    // the four voices.
    for (int step = 0; step < kNotesEach; ++step) {
      for (int voice = 0; voice < kVoices; ++voice) AddNote(context, song, voice, step);
    }
    AddNote(context, song, 0, kNotesEach);
  }

  static std::string TrackName(int voice) { return fmt::format("Voice {}", voice); }
  // Four voices take turns on a 60-tick grid, so no two notes share a tick: voice 3 at step 1,000
  // gives (4,000 + 3) x 60 = 240,180. TrackBlockPlaces relies on this to find a note's record by
  // its tick alone.
  static Tick TickOf(int voice, int step) { return (step * kVoices + voice) * kStep; }
  // True for steps 250, 750, 1,250 and 1,750. TrackBlockPlaces uses step 250 for a note with
  // points and step 1,000 for one without, so a change here must keep both as they are.
  static bool HasPoints(int step) { return step % 500 == 250; }

  // The tick and pitch of every note written.
  [[nodiscard]] const std::set<std::pair<Tick, int>>& Written() const { return written_; }

 private:
  void AddNote(IQVContext& context, const std::shared_ptr<Song>& song, int voice, int step) {
    const auto index = static_cast<std::size_t>(voice);
    const int pitch = 30 + (step + voice) % 9;
    NoteFields fields =
        NoteFieldsOf(tracks_[index], staves_[index], TickOf(voice, step), pitch, kStep, 90);
    if (HasPoints(step)) fields.afterTouches = {AfterTouch(0, 40), AfterTouch(30, 127)};
    AddNoteOf(context, song, std::move(fields));
    written_.emplace(TickOf(voice, step), pitch);
  }

  std::vector<std::shared_ptr<Stave>> staves_;
  std::vector<std::shared_ptr<Track>> tracks_;
  std::set<std::pair<Tick, int>> written_;
};

// How many of the notes written the song does not hold.
std::size_t NotesMissing(const std::set<std::pair<Tick, int>>& written, const ISong& song) {
  // Notes are matched by tick and pitch rather than counted. A note read back with another tick or
  // pitch counts as missing, and additional notes cannot make up for a lost one.
  std::set<std::pair<Tick, int>> read;
  for (const auto& [key, object] : song.GetNoteList()) {
    if (const auto note = std::dynamic_pointer_cast<Note>(object)) {
      read.emplace(note->GetTick(), note->GetPitch());
    }
  }
  return std::ranges::count_if(written, [&read](const auto& note) { return !read.contains(note); });
}

std::size_t Find(const Bytes& file, const Bytes& wanted) {
  const auto found = std::ranges::search(file, wanted);
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns one. After a failure the result is file.size().
  EXPECT_FALSE(found.empty()) << "not in the file";
  return static_cast<std::size_t>(found.begin() - file.begin());
}

// Where a run is inserted in each track block: in its track record, at its first code, at every
// byte of a note record, inside aftertouch points, and at the end of the block's list.
std::vector<std::size_t> TrackBlockPlaces(const Bytes& file) {
  // Measured from the first byte of the track's name, so the last byte of the record is at track +
  // 104 and the block's first code at track + 105.
  constexpr std::size_t kTrackRecord = 105;
  // Two points, as many as FourVoices gives to each note that has any. The last offset tried below
  // is therefore the first byte after them.
  constexpr std::size_t kPoints = 2 * io::qvw::kAfterTouchSize;
  std::vector<std::size_t> places;
  for (int voice = 0; voice < FourVoices::kVoices; ++voice) {
    const std::size_t track = Find(file, ByteBuilder().Text(FourVoices::TrackName(voice), 8).bytes);
    for (const std::size_t at : {track, track + 1, track + 40, track + kTrackRecord - 1}) {
      places.push_back(at);
    }
    places.push_back(track + kTrackRecord);
    const auto recordAt = [&](int step) {
      return Find(file, ByteBuilder()
                            .U16(io::qvw::kNote)
                            .U32(static_cast<std::uint32_t>(FourVoices::TickOf(voice, step)))
                            .bytes);
    };
    const std::size_t note = recordAt(1000);
    // Offset 0 puts the run in front of the record, and every later offset splits the record at
    // that byte.
    for (std::size_t offset = 0; offset < io::qvw::kRecordSize; ++offset) {
      places.push_back(note + offset);
    }
    const std::size_t points = recordAt(250) + io::qvw::kRecordSize;
    for (const std::size_t offset : {std::size_t{0}, std::size_t{3}, std::size_t{6}, kPoints}) {
      places.push_back(points + offset);
    }
    // A block is taken to end where the next track's name begins. The last voice has no next
    // track, so its block runs to the end of the file.
    const bool last = voice + 1 == FourVoices::kVoices;
    const std::size_t blockEnd =
        last ? file.size()
             : Find(file, ByteBuilder().Text(FourVoices::TrackName(voice + 1), 8).bytes);
    places.push_back(blockEnd - 2);
    places.push_back(blockEnd - 1);
  }
  // Here the run is simply appended after the last byte.
  places.push_back(file.size());
  return places;
}

Bytes WithRunInserted(const Bytes& whole, std::size_t at, std::size_t length,
                      std::mt19937& random) {
  Bytes damaged(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(at));
  // The distribution draws int because the standard does not allow it for byte-sized types. The
  // range 0 to 255 makes the cast lossless.
  std::uniform_int_distribution<int> byte(0, 0xFF);
  for (std::size_t index = 0; index < length; ++index) {
    damaged.push_back(static_cast<std::uint8_t>(byte(random)));
  }
  damaged.insert(damaged.end(), whole.begin() + static_cast<std::ptrdiff_t>(at), whole.end());
  return damaged;
}

class DamagedScoreTest : public QvwFixture {
 protected:
  Bytes SavedPiece() {
    const auto song = NewSong();
    // The constructor does all the writing into the song, and the object itself is not needed
    // afterwards.
    const PianoPiece piece(context, song);
    return QuietSave(*song);
  }

  Bytes QuietSave(Song& song) {
    // The log level is global to spdlog, so the old one is kept and put back after the save. A
    // failed save is recorded as a test failure and gives empty bytes.
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
    auto saved = writer.SaveBytes(&song, 0, 77, true, nullptr);
    spdlog::set_level(level);
    EXPECT_TRUE(saved.has_value());
    return saved.value_or(Bytes{});
  }

  // Reads without a log line for each of thousands of objects.
  io::ReadResult QuietRead(const Bytes& bytes) {
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
    notifier.ClearRecords();
    auto read = reader.LoadBytes(bytes, Factory(), 0, 0, false, nullptr);
    spdlog::set_level(level);
    return read;
  }
};

// A record cut out whole leaves a score that is whole in itself: one note fewer, nothing to
// tell. Every other damage of the table breaks the records around it.
TEST_F(DamagedScoreTest, EveryDamageThatLosesObjectsIsTold) {
  const Bytes whole = SavedPiece();
  // Besides showing that the piece was saved, this keeps the fixed offsets in the table below
  // inside the file; the furthest of them reads up to byte 408,361.
  ASSERT_GT(whole.size(), 500'000U);
  const auto wholeRead = QuietRead(whole);
  ASSERT_TRUE(wholeRead.Succeeded());
  EXPECT_EQ(wholeRead.counts.at("Note"), static_cast<std::uint64_t>(kNotes));
  // The message after << is evaluated only when the expectation fails, and then there is at least
  // one report for front() to return.
  EXPECT_TRUE(reader.GetReports().empty()) << reader.GetReports().front();
  const KindCounts wholeCounts = CountKinds(*wholeRead.song);

  // Tick 360 of bar 300 is the fourth melody quaver, which ends a beam and starts a tie. No bass
  // note begins there, since those fall at 0, 160, 320, 480 and 720. Zeroing three bytes at its
  // record wipes the type word and the first byte of the time.
  const std::size_t note = NoteRecordAt(whole, 300 * kBar + 360);
  ASSERT_LT(note, whole.size());
  std::vector<Damage> damages{
      InsertedAgain(28'450, 407'705, 656),
      Changed(329'580, {0, 0, 0}),
      Changed(note, {0, 0, 0}),
  };
  constexpr std::size_t kRecordSize = 60;
  // The step is 11 more than a multiple of 60, so successive places shift against the 60-byte
  // record length instead of hitting the same offset each time. With more than 500,000 bytes there
  // are at least 25 places.
  for (std::size_t at = 3'001; at + 700 < whole.size(); at += 19'991) {
    // The remainder keeps the source at least 701 bytes before the end, enough for the 656 bytes
    // copied. At 3,001 the source is 21,007.
    damages.push_back(InsertedAgain(at, (at * 7) % (whole.size() - 700), 656));
    damages.push_back(InsertedAgain(at, at + 1'000, 1 + at % 7));
    // Between 1 and 59 bytes go, never the 60 of a whole record, which could vanish without
    // leaving broken data behind. At 3,001 it is 1 + 51 = 52 bytes.
    damages.push_back(Deleted(at, 1 + at % (kRecordSize - 1)));
    damages.push_back(Changed(at, {0, 0, 0}));
    damages.push_back(Changed(at + 1, {0xFF, 0xFF}));
  }
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    const auto read = QuietRead(damage.apply(whole));
    // An error from the read or any report from the reader counts as telling. A read that gives no
    // song counts as losing everything, so it passes only if it told.
    const bool told = read.error.has_value() || !reader.GetReports().empty();
    const std::string lost = read.song ? Lost(wholeCounts, CountKinds(*read.song)) : " all";
    EXPECT_TRUE(lost.empty() || told) << "lost without a word:" << lost;
  }
}

// A run of random bytes inserted anywhere in a track block throws the walk off its records;
// whatever it then takes for a record, every note of the file is read or the loss is told.
TEST_F(DamagedScoreTest, EveryNoteIsReadOrTheLossToldAfterARunInsertedInATrackBlock) {
  const auto song = NewSong();
  const FourVoices voices(context, song);
  const Bytes whole = QuietSave(*song);
  const auto wholeRead = QuietRead(whole);
  ASSERT_TRUE(wholeRead.Succeeded());
  EXPECT_TRUE(reader.GetReports().empty()) << reader.GetReports().front();
  ASSERT_EQ(NotesMissing(voices.Written(), *wholeRead.song), 0U);

  // The fixed seed repeats the same runs each time the test is run with the same library. Lengths
  // and bytes come from this one generator, so adding a place or a length changes every run after
  // it.
  std::mt19937 random(104);
  std::uniform_int_distribution<std::size_t> runLength(1, 96);
  for (const std::size_t at : TrackBlockPlaces(whole)) {
    // Each place gets one run of 80 bytes and two of random length from 1 to 96.
    for (const std::size_t length : {std::size_t{80}, runLength(random), runLength(random)}) {
      SCOPED_TRACE(fmt::format("{} random bytes inserted at {}", length, at));
      const auto read = QuietRead(WithRunInserted(whole, at, length, random));
      const bool told = read.error.has_value() || !reader.GetReports().empty();
      // Without a song all 8,001 notes count as missing, so such a read must have told of it.
      const std::size_t missing =
          read.song ? NotesMissing(voices.Written(), *read.song) : voices.Written().size();
      EXPECT_TRUE(missing == 0 || told) << missing << " notes lost without a word";
    }
  }
}

}  // namespace
}  // namespace qv::test
