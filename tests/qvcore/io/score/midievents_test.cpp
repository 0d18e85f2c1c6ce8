/*
 * Puts MIDI events into a song, saves it, and checks the bytes written and the events read back.
 * Add makes an event through the kind table of the record code, Save writes the song, and
 * SaveWithoutEvents gives the same file without events, so that InsertedAt can find the first
 * event's bytes by comparing the two. Tests compare those bytes with a block built by hand, load
 * them again and gather the result with Events, or damage them at offsets counted from the found
 * position. The last test calls the record parser directly, without a song.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "qvcore/events/channelpressure.h"
#include "qvcore/events/event.h"
#include "qvcore/events/pitchwheel.h"
#include "qvcore/events/sysex.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/io/midieventrecord.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/stavecreation.h"
#include "scorebytes.h"
#include "scoresong.h"
#include "support/logcapture.h"

namespace qv::test {
namespace {

// What to put into the song. The types used here are 6 for control change, 18 for channel
// pressure, 19 for pitch wheel and 21 for system exclusive.
struct EventSpec {
  int type;
  Tick tick;
  std::uint8_t channel;
  // Given to the event on creation but not saved; a load sets the kind's own status.
  std::uint8_t status;
  EventData data;
};

// The shared score with a third stave, "Third", and MIDI events on the melody track.
class MidiEventsTest : public QvwFixture {
 protected:
  // The third stave gets index 2 in a file of the whole song, so a stave index lost on the way
  // would show instead of landing on the right stave by chance.
  MidiEventsTest() {
    song = NewSong();
    score = BuildScoreSong(&context, song);
    auto [stave, clef, key] = MakeStave(&context, song, &notifier, &undoManager, 0, 2, 3, "Third",
                                        false, false, 0, 2, true, true, false, false);
    third = stave;
    song->AddToList(stave);
    song->AddToList(clef, 2);
  }

  // Precondition: `spec.type` is in the kind table, which gives null for other types such as 20.
  // The event goes on the melody track.
  std::shared_ptr<EventImpl> Add(const EventSpec& spec, const std::shared_ptr<Stave>& stave) {
    const auto* kind = io::FindMidiEventKind(static_cast<std::uint16_t>(spec.type));
    io::MidiEventRecord record;
    record.channel = spec.channel;
    record.data = spec.data;
    auto event = kind->make(&context, song, score.melody, stave, spec.tick, spec.status, record);
    song->AddToList(event);
    return event;
  }

  // Events share the note list with the notes; the cast picks them out and keeps the list order,
  // so results can be compared by index.
  static std::vector<std::shared_ptr<EventImpl>> Events(const ISong& read) {
    std::vector<std::shared_ptr<EventImpl>> events;
    for (const auto& [key, object] : read.GetNoteList()) {
      if (auto event = std::dynamic_pointer_cast<EventImpl>(object)) events.push_back(event);
    }
    return events;
  }

  Bytes Save(const Filter* filter = nullptr) {
    return writer.SaveBytes(song.get(), 0, 77, true, filter).value();
  }

  // The score's bytes with the third stave's block: what a save without events writes.
  Bytes SaveWithoutEvents() {
    // Holds the events while they are detached, so the same objects can go back into the list
    // after the save. With no events yet the loops do nothing.
    std::vector<std::shared_ptr<IPersistable>> events;
    for (const auto& event : Events(*song)) events.push_back(event);
    for (const auto& event : events) song->DetachFromList(event, 1);
    Bytes bytes = Save();
    for (const auto& event : events) song->AddToList(event);
    return bytes;
  }

  std::shared_ptr<Song> song;
  ScoreSong score;
  std::shared_ptr<Stave> third;
};

// The 60-byte block of a record as the layout gives it.
Bytes Block(std::uint16_t type, std::uint32_t time, std::uint16_t stave, std::uint16_t channel,
            std::uint16_t first, std::uint16_t second) {
  // Offsets in the block: type 0, time 2, stave 6, channel 8, data words 10 and 12, then zeros: 14
  // + 46 = 60 bytes.
  return ByteBuilder()
      .U16(type)
      .U32(time)
      .U16(stave)
      .U16(channel)
      .U16(first)
      .U16(second)
      .Zeros(46)
      .bytes;
}

// Where `inserted` lies in `bytes`: the first byte that differs from `without`.
std::size_t InsertedAt(const Bytes& bytes, const Bytes& without) {
  // Works only when the inserted record differs from the displaced bytes at its first byte;
  // otherwise the answer would lie too far on. A type of 21 differs from a note's 15 and from the
  // 0xFF of an end mark.
  return static_cast<std::size_t>(
      std::mismatch(bytes.begin(), bytes.end(), without.begin(), without.end()).first -
      bytes.begin());
}

TEST_F(MidiEventsTest, ASysExOf300BytesIsItsBlockWithLength300AndTheDataAfterIt) {
  EventData data(300);
  // The pattern repeats only after 256 bytes, so data shifted by a few bytes would not compare
  // equal. For example, i = 37 gives 259, stored as 3.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
  const Bytes without = SaveWithoutEvents();
  Add({21, 1000, 5, 0xF0, data}, third);
  const Bytes bytes = Save();
  ASSERT_EQ(bytes.size(), without.size() + 360);
  const std::size_t at = InsertedAt(bytes, without);
  // For a system exclusive the word at offset 10 is the data length.
  Bytes expected = ByteBuilder().U16(21).U32(1000).U16(2).U16(5).U16(300).Zeros(48).bytes;
  ASSERT_EQ(expected.size(), 60u);
  expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 360), expected);

  const auto [read, counts, error] = Load(bytes);
  ASSERT_FALSE(error);
  const auto events = Events(*read);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(std::dynamic_pointer_cast<SysEx>(events[0]), nullptr);
  EXPECT_EQ(events[0]->GetData(), data);
  EXPECT_EQ(events[0]->GetStave()->GetName(), "Third");
  EXPECT_EQ(counts.at("SysExe"), 1u);
}

TEST_F(MidiEventsTest, AZeroLengthSysExIsOneBlockLoggedOnBothWays) {
  const Bytes without = SaveWithoutEvents();
  // The right stave has index 0 in the file, and channel 255 is written unchanged.
  Add({21, 1000, 255, 0xF0, {}}, score.right);
  LogCapture log;
  const Bytes bytes = Save();
  EXPECT_TRUE(log.Contains("found zero length sysex while writing file"));
  ASSERT_EQ(bytes.size(), without.size() + 60);
  const std::size_t at = InsertedAt(bytes, without);
  EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 60), Block(21, 1000, 0, 255, 0, 0));

  const auto [read, counts, error] = Load(bytes);
  ASSERT_FALSE(error);
  EXPECT_TRUE(log.Contains("found zero length sysex while reading file"));
  const auto events = Events(*read);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0]->GetData().empty());
}

TEST_F(MidiEventsTest, EveryKindComesBackOnItsStaveWithItsChannelAndData) {
  struct Case {
    EventSpec written;
    std::shared_ptr<Stave> stave;
    std::uint8_t status;  // the kind's status: the written one is not stored
    EventData data;       // as read back
  };
  // In tick order, because the events are compared by index after the load. The first case has
  // status 0xB5 but channel 3: the channel comes back as 3, from its own field, and the status as
  // 0xB0.
  const Case cases[] = {
      {{6, 600, 3, 0xB5, {7, 100}}, third, 0xB0, {7, 100}},
      {{6, 650, 0, 0xB0, {64}}, third, 0xB0, {64, 0}},  // a missing second byte is 0
      {{18, 700, 255, 0xD0, {90}}, third, 0xD0, {90}},
      {{19, 800, 2, 0xE2, {0x12, 0x40}}, score.left, 0xE0, {0x12, 0x40}},
      {{21, 900, 0, 0xF0, {0xF0, 0x7E, 0x7F, 0xF7}}, score.right, 0xF0, {0xF0, 0x7E, 0x7F, 0xF7}},
  };
  for (const auto& c : cases) Add(c.written, c.stave);
  const Bytes bytes = Save();
  const auto [read, counts, error] = Load(bytes);
  ASSERT_FALSE(error);
  EXPECT_EQ(counts.at("ControlChange"), 2u);
  EXPECT_EQ(counts.at("ChannelPressure"), 1u);
  EXPECT_EQ(counts.at("PitchWheel"), 1u);
  EXPECT_EQ(counts.at("SysExe"), 1u);
  const auto events = Events(*read);
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(testing::Message() << "event at " << c.written.tick);
    EXPECT_EQ(events[i]->GetObjectType(), c.written.type);
    EXPECT_EQ(events[i]->GetTick(), c.written.tick);
    EXPECT_EQ(events[i]->GetStave()->GetName(), c.stave->GetName());
    EXPECT_EQ(events[i]->GetTrack()->GetName(), "Melody");
    EXPECT_EQ(events[i]->GetChannel(), c.written.channel);
    EXPECT_EQ(events[i]->GetStatus(), c.status);
    EXPECT_EQ(events[i]->GetData(), c.data);
  }
  EXPECT_EQ(writer.SaveBytes(read.get(), 0, 77, true, nullptr).value(), bytes);
}

TEST_F(MidiEventsTest, ASelectionSaveNamesTheStaveAmongTheStavesItWrites) {
  const auto event = Add({6, 600, 0, 0xB0, {7, 100}}, third);
  // Only the stave the selection needs is written, so the third stave is index 0 in this file and
  // the event must use that instead of 2.
  song->GetSelectList().Add(event);
  const Bytes bytes = writer.SaveBytes(song.get(), 0, 77, false, nullptr).value();
  const auto [read, counts, error] = Load(bytes);
  ASSERT_FALSE(error);
  ASSERT_EQ(read->GetStaves().size(), 1u);
  const auto events = Events(*read);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->GetStave()->GetName(), "Third");
}

TEST_F(MidiEventsTest, ASysExTooLongForItsLengthWordIsNotSavedAndSaysSo) {
  const Bytes without = SaveWithoutEvents();
  // The length word holds at most 65535, and 70000 would wrap to 4464. The writer drops the whole
  // event, so the file equals the one without it.
  Add({21, 1000, 0, 0xF0, EventData(70000, 1)}, third);
  LogCapture log;
  EXPECT_EQ(Save(), without);
  EXPECT_TRUE(log.Contains("system exclusive of 70000 bytes at tick 1000 not saved"));
}

TEST_F(MidiEventsTest, FiltersChooseTheKindsReadAndWritten) {
  Add({6, 600, 0, 0xB0, {7, 100}}, third);
  Add({18, 700, 0, 0xD0, {90}}, third);
  Add({19, 800, 0, 0xE0, {0, 64}}, third);
  Add({21, 900, 0, 0xF0, EventData(10, 0x42)}, third);
  Add({6, 1000, 0, 0xB0, {10, 5}}, third);  // a later record, read after the skipped data
  struct Case {
    const char* name;
    void (*change)(Filter&);
    std::vector<int> kept;
  };
  // Setting overrideControlChange to false drops all controllers. Without a value it leaves the
  // choice to controlChanges, so with bit 10 alone the controller 7 event goes and the controller
  // 10 event stays.
  const Case cases[] = {
      {"every flag", [](Filter&) {}, {6, 18, 19, 21, 6}},
      {"no pitch bend",
       [](Filter& f) { f.flags.reset(static_cast<std::size_t>(FilterBit::PitchBend)); },
       {6, 18, 21, 6}},
      {"no channel pressure",
       [](Filter& f) { f.flags.reset(static_cast<std::size_t>(FilterBit::ChannelPressure)); },
       {6, 19, 21, 6}},
      {"no system exclusive",
       [](Filter& f) { f.flags.reset(static_cast<std::size_t>(FilterBit::SystemExclusive)); },
       {6, 18, 19, 6}},
      {"controllers off", [](Filter& f) { f.overrideControlChange = false; }, {18, 19, 21}},
      {"controller 10 only",
       [](Filter& f) {
         f.overrideControlChange.reset();
         f.controlChanges.reset();
         f.controlChanges.set(10);
       },
       {18, 19, 21, 6}},
  };
  const Bytes all = Save();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Filter filter;
    c.change(filter);
    const auto types = [](const ISong& read) {
      std::vector<int> found;
      for (const auto& event : Events(read)) found.push_back(event->GetObjectType());
      return found;
    };
    // The filter acts on reading a full file here and on writing below, where the load has no
    // filter, so each side is tested alone.
    const auto [read, counts, error] = Load(all, &filter);
    ASSERT_FALSE(error);
    EXPECT_EQ(types(*read), c.kept) << "reading";
    EXPECT_EQ(counts.contains("PitchWheel"), std::ranges::count(c.kept, 19) > 0);
    const auto [saved, savedCounts, savedError] = Load(Save(&filter));
    ASSERT_FALSE(savedError);
    EXPECT_EQ(types(*saved), c.kept) << "writing";
  }
}

// Each case changes the bytes of a file holding a 300-byte system exclusive on the third stave
// followed by a controller event.
TEST_F(MidiEventsTest, DamagedRecordsFailTheLoadOrLeaveOnlyTheirEvent) {
  Add({21, 1000, 0, 0xF0, EventData(300, 0x11)}, third);
  Add({6, 1100, 0, 0xB0, {7, 1}}, third);
  const Bytes without = SaveWithoutEvents();
  const Bytes good = Save();
  const std::size_t sysEx = InsertedAt(good, without);
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    bool ok;
    std::vector<int> events;
  };
  const auto put16 = [](Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = value & 0xFF;
    bytes[at + 1] = value >> 8;
  };
  // Valid stave indexes are 0 to 2. A bad index drops just that event, but its 300 data bytes
  // still have to be passed over for the controller to be read. A length of 65535, or a cut
  // halfway through the data or the block, fails the load and loses both events.
  const Case cases[] = {
      {"intact", [](Bytes&) {}, true, {21, 6}},
      {"stave index past the staves", [&](Bytes& b) { put16(b, sysEx + 6, 3); }, true, {6}},
      {"stave index far out", [&](Bytes& b) { put16(b, sysEx + 6, 0xFFFF); }, true, {6}},
      {"length past the end", [&](Bytes& b) { put16(b, sysEx + 10, 0xFFFF); }, false, {}},
      {"cut inside the data", [&](Bytes& b) { b.resize(sysEx + 60 + 150); }, false, {}},
      {"cut inside the block", [&](Bytes& b) { b.resize(sysEx + 30); }, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = good;
    c.damage(bytes);
    const auto [read, counts, error] = Load(bytes);
    EXPECT_EQ(!error, c.ok);
    // A failed load still hands back the song as far as it was read.
    ASSERT_TRUE(read);
    std::vector<int> types;
    for (const auto& event : Events(*read)) types.push_back(event->GetObjectType());
    EXPECT_EQ(types, c.events);
    EXPECT_EQ(read->GetStaves().size(), 3u);  // what came before the damage is kept
  }
}

TEST(MidiEventRecordTest, Before30TheTimeIs16BitAndTheFieldsLieTwoBytesEarlier) {
  const auto* kind = io::FindMidiEventKind(19);
  ASSERT_NE(kind, nullptr);
  // The bytes start after the type word. With a 16-bit time the stave index lies at offset 2,
  // where the 32-bit time puts it at 4.
  const Bytes old = ByteBuilder().U16(480).U16(1).U16(4).U16(0x112).U16(0x40).Zeros(12).bytes;
  const auto record = io::MidiEventRecord::Parse(*kind, old, 29);
  EXPECT_EQ(record.time, 480);
  EXPECT_EQ(record.staveIndex, 1);
  EXPECT_EQ(record.channel, 4);
  EXPECT_EQ(record.data, (EventData{0x12, 0x40}));  // the low byte of each word
  const Bytes current =
      ByteBuilder().U32(0xFFFFFFFF).U16(1).U16(4).U16(0x12).U16(0x40).Zeros(46).bytes;
  // The 32-bit time is signed, so all ones reads as -1.
  EXPECT_EQ(io::MidiEventRecord::Parse(*kind, current, 77).time, -1);
  EXPECT_EQ(io::FindMidiEventKind(20), nullptr);
}

}  // namespace
}  // namespace qv::test
