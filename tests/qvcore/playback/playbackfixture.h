/*
 * Wires a song, config, control flags, undo manager and notifier into one fake context, so
 * playback code runs on real model objects. The constructor connects the parts and makes the first
 * song; ResetSong swaps in an empty one. The helpers build an object for the current song, add it
 * to that song and, except for tempo changes, return it for later calls. The sink turns player
 * callbacks into text lines under a mutex, so one thread can play while another reads.
 */
#pragma once
// A real song over a fake context, with helpers to add tracks, staves, notes, ties, MIDI
// events and tempo changes, and a sink that records what the player sends and reports.

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "qvcore/events/event.h"
#include "qvcore/events/sysex.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/playback/imidieventplayer.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/tempo.h"
#include "support/fakecontext.h"
#include "support/recordingnotifier.h"
#include "support/writtensong.h"

namespace qv::test {

// Records every call as a line: "short <time> <message hex> <text>", "long <time> <bytes>",
// "position a b", "count-in", "finished a b". Any thread.
class RecordingSink final : public IMidiEventPlayer {
 public:
  void CountInOver() override { Add("count-in"); }
  void Finished(std::int32_t first, std::int32_t second) override {
    Add(fmt::format("finished {} {}", first, second));
  }
  // The message is padded to six hex digits, so bytes sit at fixed places: 0x05C2 becomes
  // "0005c2", with the status last. The space before the text is written only if there is text,
  // which keeps lines without it free of a trailing blank.
  void ShortMessage(std::int32_t timeMs, midi::IMidiOutput* /*device*/, std::uint32_t message,
                    const std::string& text) override {
    Add(fmt::format("short {} {:06x}{}{}", timeMs, message, text.empty() ? "" : " ", text));
  }
  void LongMessage(std::int32_t timeMs, midi::IMidiOutput* /*device*/,
                   std::span<const std::uint8_t> message) override {
    Add(fmt::format("long {} {:02x}", timeMs, fmt::join(message, " ")));
  }
  void Position(std::int32_t first, std::int32_t second) override {
    Add(fmt::format("position {} {}", first, second));
  }
  void RaiseEvent4() override { Add("event 4"); }

  [[nodiscard]] std::vector<std::string> Lines() const {
    const std::scoped_lock lock(mutex_);
    return lines_;
  }
  // The lines recorded since the last call.
  std::vector<std::string> TakeLines() {
    const std::scoped_lock lock(mutex_);
    // Taking and emptying happen under one lock, so a line added by another thread lands either in
    // this result or in the next.
    return std::exchange(lines_, {});
  }

 private:
  // The mutex is not recursive, so this must not be called while it is held.
  void Add(std::string line) {
    const std::scoped_lock lock(mutex_);
    lines_.push_back(std::move(line));
  }

  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

class PlaybackFixture : public ::testing::Test {
 protected:
  // The context gets raw pointers to the fixture's own members, and it must be filled in before
  // ResetSong, which passes it to MakeSong.
  PlaybackFixture() {
    flags.doNotSaveConfig = true;
    context.controlFlags = &flags;
    context.notifier = &notifier;
    context.undoManager = &undo;
    context.config = config;
    ResetSong();
  }

  // A new empty song becomes the context's.
  void ResetSong() {
    // Tracks, staves and notes of the previous song do not move over: a test has to add them again
    // after a reset, as the add helpers work on the current song.
    song = MakeSong(&context, &notifier, &undo, *config, 240);
    context.song = song;
  }

  std::shared_ptr<Track> AddTrack(const std::string& name, std::int32_t channel, std::int32_t patch,
                                  std::int32_t velocity = 100, bool visible = true) {
    ObjectAttributes attributes;
    attributes.isVisible = visible;
    auto track = MakeTrack(&context, song, &notifier, &undo, name, channel, patch, "", 0, 0,
                           velocity, attributes, 0);
    song->AddToList(track);
    return track;
  }

  std::shared_ptr<Stave> AddStave(const std::string& name, std::int32_t number) {
    // MakeStave returns a tuple, of which only the first element, the stave, is needed.
    auto stave = std::get<0>(MakeStave(&context, song, &notifier, &undo, 0, 2, 2, name, false,
                                       false, 0, number, true, true, false, false));
    song->AddToList(stave);
    return stave;
  }

  // The defaults describe a middle C of 240 ticks at tick 0 whose accidental comes from the key
  // and whose patch and channel come from the track, so a test names just the fields it cares
  // about.
  struct NoteSpec {
    Tick tick = 0;
    int pitch = NotePitch::kMiddleC;
    Tick duration = 240;
    std::int32_t accidental = accidental::kFromKey;
    std::uint16_t patch = kPatchFromTrack;
    std::uint8_t channel = BaseNoteImpl::kChannelFromTrack;
  };

  std::shared_ptr<Note> AddNote(const std::shared_ptr<Track>& track,
                                const std::shared_ptr<Stave>& stave, const NoteSpec& spec) {
    NoteFields fields;
    fields.track = track;
    fields.stave = stave;
    fields.tick = spec.tick;
    fields.pitch = spec.pitch;
    fields.duration = spec.duration;
    // Fixed at 96, unlike the track default of 100, so a note's own velocity can be told from its
    // track's.
    fields.velocity = 96;
    fields.patch = spec.patch;
    fields.channel = spec.channel;
    fields.attributes.accidental = spec.accidental;
    return AddNoteOf(context, song, std::move(fields));
  }

  static void Tie(const std::shared_ptr<Note>& from, const std::shared_ptr<Note>& to) {
    // The callback answers true to whatever it is asked. A failing ASSERT leaves only this
    // function, so the test itself runs on with the failure recorded.
    ASSERT_TRUE(ConnectorAttacher(*from).AddTie(to, [](int) { return true; }));
  }

  std::shared_ptr<Event> AddController(const std::shared_ptr<Track>& track,
                                       const std::shared_ptr<Stave>& stave, Tick tick,
                                       std::uint8_t channel, EventData data) {
    // 0xB0 is the control change status without a channel; the channel is passed separately.
    auto event = std::make_shared<Event>(&context, song, &notifier, &undo, track, stave, tick,
                                         channel, 0xB0, std::move(data));
    song->AddToList(event);
    return event;
  }

  std::shared_ptr<SysEx> AddSysEx(const std::shared_ptr<Track>& track,
                                  const std::shared_ptr<Stave>& stave, Tick tick, EventData data) {
    auto sysEx = std::make_shared<SysEx>(&context, song, &notifier, &undo, track, stave, tick,
                                         std::uint8_t{0}, std::uint8_t{0xF0}, std::move(data));
    song->AddToList(sysEx);
    return sysEx;
  }

  void AddTempo(Tick tick, std::int32_t tempo) {
    song->AddToList(std::make_shared<Tempo>(&context, song, &notifier, &undo, tick, tempo));
  }

  // The order of these members matters: config takes the notifier's address, undo the context's,
  // and flags those of both context and config, so each must follow what it is built from.
  RecordingNotifier notifier;
  FakeContext context;
  UndoManager undo{&context};
  std::shared_ptr<Config> config = std::make_shared<Config>(&notifier);
  ControlFlags flags{&context, config.get(), &bl::KeySigUtils::KeySigIndexFromName};
  std::shared_ptr<Song> song;
};

}  // namespace qv::test
