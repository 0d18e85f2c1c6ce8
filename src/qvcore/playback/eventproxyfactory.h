#pragma once
// Turns song objects and metronome clicks into timed MIDI messages for one start of the
// player. It carries what the conversion needs from one object to the next: the last program
// sent on each channel and the velocity sent for each track, the reading of the accidentals
// written earlier in each bar (SoundingKeys::Reader), and the notes already sounded as part of
// a tie chain.
//
// Window thread only, inside the player's start.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/playback/eventproxy.h"
#include "qvcore/playback/playblock.h"

namespace qv {

class EventImpl;
class IQVContext;
class ISong;
class MusicObjectImpl;
class Note;
class TimeBeatConverter;
class Track;
class Filter;

class EventProxyFactory {
 public:
  using Object = std::shared_ptr<const MusicObjectImpl>;
  // Given the previous object (empty at first), the next one in tick order; empty at the end.
  using NextObject = std::function<Object(const Object& previous)>;

  static constexpr std::size_t kChannels = 16;
  static constexpr std::int32_t kNoEnd = 2147483647;

  // The range [startTick, endTick] of the notes to sound, end inclusive; an endTick of 0 means
  // no end. A note sounds the key the song gives it, whatever else is sounded: the accidentals
  // written before it in its bar hold, also before startTick and on notes not played.
  EventProxyFactory(IQVContext* context, std::shared_ptr<ISong> song, Tick startTick, Tick endTick);

  // A program change to 0 and the channel volume (controller 7) at the track's velocity for
  // every visible track that holds something to play (or every visible track with
  // Play.PlayEmptyTracks), at time 0, as far as the filter lets them through (a null filter
  // lets all through). Each track's velocity to play becomes its velocity.
  [[nodiscard]] std::vector<EventProxy> WriteTrackSetup(const Filter* filter);
  // Converts every object nextObject gives, then sorts the messages by time (SortByTime).
  [[nodiscard]] std::vector<EventProxy> WriteBlock(TimeBeatConverter& converter,
                                                   std::int32_t timeOffsetMs,
                                                   const NextObject& nextObject);
  // The messages of one object: controller events, channel pressure, pitch wheel, notes
  // (with their aftertouch and tie chains) and system exclusive; nothing for other kinds.
  // Times are the converter's milliseconds plus timeOffsetMs, never below 0.
  [[nodiscard]] std::vector<EventProxy> ConvertObject(TimeBeatConverter& converter,
                                                      std::int32_t timeOffsetMs,
                                                      const MusicObjectImpl& object);
  // ConvertObject's messages appended to out.
  void AppendConverted(TimeBeatConverter& converter, std::int32_t timeOffsetMs,
                       const MusicObjectImpl& object, std::vector<EventProxy>& out);

  // Sending order: by time, at equal times note-offs, then everything else, then the notes
  // that end where they start (each note-on with its note-off), then note-ons; stable
  // otherwise, so every note-off follows its own note-on.
  static void SortByTime(std::vector<EventProxy>& proxies);
  // Whether a goes before b in that order when they are not of one instant and rank.
  [[nodiscard]] static bool SendsBefore(const EventProxy& a, const EventProxy& b);

 private:
  struct Timing;
  using Converter = void (EventProxyFactory::*)(Timing&, const MusicObjectImpl&,
                                                std::vector<EventProxy>&);

  void ConvertEvent(Timing& timing, const MusicObjectImpl& object, std::vector<EventProxy>& out);
  void ConvertNote(Timing& timing, const MusicObjectImpl& object, std::vector<EventProxy>& out);
  void ConvertSysEx(Timing& timing, const MusicObjectImpl& object, std::vector<EventProxy>& out);
  [[nodiscard]] static Converter ConverterFor(int objectType);
  // ConvertObject's messages appended to out.
  void AppendObject(Timing& timing, const MusicObjectImpl& object, std::vector<EventProxy>& out);

  // The channel 0..15 an object plays on: its own, or the single channel of the control
  // flags; 255 takes the track's (0 without a track).
  [[nodiscard]] std::uint8_t ChannelOf(std::uint8_t channel, const MusicObjectImpl& object) const;
  // The sounding length of a note with the tied notes that continue it.
  [[nodiscard]] Tick TiedDuration(const Note& note, Tick start);

  IQVContext* context_;
  std::shared_ptr<ISong> song_;
  Tick startTick_;
  Tick endTick_;
  std::array<std::int32_t, kChannels> patch_{};
  // The velocity last sent for each track on each channel, by its set-up or by one of its notes:
  // a note sends its track's velocity to play only when that has changed since, so it never
  // undoes the song's own volume controllers.
  std::map<std::pair<const Track*, std::uint8_t>, std::int32_t> trackVolume_;
  SoundingKeys soundingKeys_;
  SoundingKeys::Reader keyReader_;
  std::unordered_set<ObjectId> playedNotes_;
  // From the control flags.
  std::int32_t singleChannel_;  // Play.SingleChannelPatch
  std::int32_t tieTolerance_;   // Midi.TieTolerance
  bool writeVelocityChanges_;
  bool playEmptyTracks_;
};

// The play event of a message: to the metronome output when the message comes from a click,
// else to the play output; system exclusive as a payload, any other message packed with its
// first byte lowest.
[[nodiscard]] PlayEvent MakePlayEvent(const EventProxy& proxy, midi::IMidiOutput* playOutput,
                                      midi::IMidiOutput* metronomeOutput);

}  // namespace qv
