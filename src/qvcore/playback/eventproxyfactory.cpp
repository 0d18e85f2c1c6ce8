/*
 * Turns song objects into MIDI messages one object at a time: a converter chosen by object type
 * appends to a common list, ticks become milliseconds through Timing, and a stable sort then sets
 * the sending order. The programs and volumes sent and the notes already sounded are remembered
 * between objects, so the result depends on their order. WriteTrackSetup belongs before the notes,
 * since it records the volumes they are compared with. MakePlayEvent finally packs a message for
 * its output.
 */
#include "qvcore/playback/eventproxyfactory.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "common/log.h"
#include "qvcore/events/eventimpl.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/playback/midistatus.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/timebeatconverter.h"

namespace qv {
namespace {

using namespace midistatus;

constexpr std::int32_t kHighestKey = 127;
// Stands for the track's channel, both in an object and in the control flags. kUseOwnChannel is
// meant for the flags alone and keeps the object's channel, which may itself be 255.
constexpr std::uint8_t kOwnChannel = 255;
constexpr std::int32_t kUseOwnChannel = -1;
constexpr std::uint8_t kChannelMask = 0x0F;

std::uint8_t Byte(std::int64_t value) { return static_cast<std::uint8_t>(value); }

// Rank of a message among those due at one instant.
int RankOf(const EventProxy& proxy) {
  // Tested before the status, so that the note-off of an instant note shares the rank of its
  // note-on instead of going ahead of it with rank 0.
  if (proxy.instantNote) return 2;
  if (proxy.bytes.empty()) return 1;
  const std::uint8_t first = proxy.bytes.front();
  // Drops the channel from a channel message, 0x93 becoming 0x90; from 0xF0 up the low bits are
  // part of the status and stay.
  const std::uint8_t kind = first >= kSysEx ? first : static_cast<std::uint8_t>(first & 0xF0);
  if (kind == kNoteOff) return 0;
  if (kind == kNoteOn) return 3;
  return 1;
}

// Event data may be shorter than its message needs; a missing byte reads as 0.
std::uint8_t DataAt(const EventData& data, std::size_t index) {
  return index < data.size() ? data[index] : std::uint8_t{0};
}

// The tracks that hold a playable object of the note list. The walk ends as soon as every
// track of the song has been found.
std::unordered_set<const Track*> TracksWithPlayables(const ISong& song) {
  std::unordered_set<const Track*> tracks;
  const std::size_t all = song.GetTracks().size();
  for (const auto& [key, element] : song.GetNoteList()) {
    if (tracks.size() >= all) break;
    const auto* object = dynamic_cast<const MusicObjectImpl*>(element.get());
    if (object == nullptr || !object->IsPlayable()) continue;
    if (const auto track = object->GetTrack()) tracks.insert(track.get());
  }
  return tracks;
}

}  // namespace

// Lives only for one WriteBlock or AppendConverted call and borrows the converter.
struct EventProxyFactory::Timing {
  TimeBeatConverter* converter;
  std::int32_t offsetMs;

  [[nodiscard]] std::int32_t At(std::int64_t tick) const {
    // Callers add durations to ticks in 64 bits, so the sum is brought into range before it is
    // narrowed. The result is held at 0 as well: 30 ms with an offset of -50 gives 0, not -20.
    const Tick clamped = static_cast<Tick>(std::clamp<std::int64_t>(tick, 0, kNoEnd));
    const std::int64_t ms = std::int64_t{converter->GetTime(clamped, false)} + offsetMs;
    return static_cast<std::int32_t>(std::max<std::int64_t>(ms, 0));
  }
};

// The members are built in the header's order, which must keep song_ before soundingKeys_ and that
// before keyReader_: each is made from the one before. The song is read through song_ because the
// parameter is already moved from. Context and song must not be null. The flags are copied here,
// so a later change to them does not reach this factory.
EventProxyFactory::EventProxyFactory(IQVContext* context, std::shared_ptr<ISong> song,
                                     Tick startTick, Tick endTick)
    : context_(context),
      song_(std::move(song)),
      startTick_(startTick),
      endTick_(endTick == 0 ? kNoEnd : endTick),
      soundingKeys_(*song_, context->GetCrotchetDuration(),
                    bl::TimeSigUtils::DefaultMeter(context)),
      keyReader_(soundingKeys_),
      singleChannel_(context->GetControlFlags().channel),
      tieTolerance_(context->GetControlFlags().tieTolerance),
      writeVelocityChanges_(context->GetControlFlags().writeVelocityChanges),
      playEmptyTracks_(context->GetControlFlags().playEmptyTracks) {}

std::vector<EventProxy> EventProxyFactory::WriteTrackSetup(const Filter* filter) {
  const bool patchPasses =
      filter == nullptr || (filter->PassesPlacement() && filter->Test(FilterBit::Patch));
  const bool volumePasses = filter == nullptr || filter->PassesController(kChannelVolume);
  const auto withPlayables = TracksWithPlayables(*song_);
  std::vector<EventProxy> proxies;
  for (const auto& track : song_->GetTracks()) {
    if (!track || !track->IsVisible()) continue;
    if (!playEmptyTracks_ && !withPlayables.contains(track.get())) continue;
    const auto channel = static_cast<std::uint8_t>(track->GetChannel() & kChannelMask);
    if (patchPasses) {
      // Agrees with patch_, which starts at 0 on each channel: a first note with program 0 sends
      // no change, one with another program does.
      proxies.push_back({0, 0, {Byte(kProgramChange | channel), 0, 0, 0}});
    }
    if (volumePasses) {
      proxies.push_back(
          {0, 0, {Byte(kControlChange | channel), kChannelVolume, Byte(track->GetVelocity()), 0}});
      // Spares the first note an equal volume message. When the filter holds the volume back there
      // is no entry, and the first note on the track's channel may send it.
      trackVolume_[{track.get(), channel}] = track->GetVelocity();
    }
    // Done whether or not the volume passed the filter, so notes are compared with the track's own
    // velocity.
    track->SetVelocityToPlay(track->GetVelocity());
  }
  return proxies;
}

std::vector<EventProxy> EventProxyFactory::WriteBlock(TimeBeatConverter& converter,
                                                      std::int32_t timeOffsetMs,
                                                      const NextObject& nextObject) {
  using Clock = std::chrono::steady_clock;
  const auto elapsedMs = [](Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
  };
  const auto started = Clock::now();
  std::vector<EventProxy> proxies;
  Timing timing{&converter, timeOffsetMs};
  // The previous object is handed back to find the next, and stays alive meanwhile.
  for (Object object = nextObject(nullptr); object; object = nextObject(object)) {
    AppendObject(timing, *object, proxies);
  }
  QV_LOG_INFO("get data elapsed time {}ms", elapsedMs(started));
  const auto sortStarted = Clock::now();
  // Needed even for objects in tick order: a note from 0 to 500 ms appends its note-off before a
  // note starting at 250 ms appends anything.
  SortByTime(proxies);
  QV_LOG_INFO("sort elapsed time {}ms", elapsedMs(sortStarted));
  return proxies;
}

void EventProxyFactory::SortByTime(std::vector<EventProxy>& proxies) {
  // Stability matters: messages of equal time and rank keep the order they were appended in, which
  // puts the note-on of an instant note before its note-off.
  std::ranges::stable_sort(proxies, SendsBefore);
}

bool EventProxyFactory::SendsBefore(const EventProxy& a, const EventProxy& b) {
  if (a.timeMs != b.timeMs) return a.timeMs < b.timeMs;
  // If a key ends and starts again at 500 ms, the note-off must go first or it would silence the
  // new note. A program change due then also precedes the note-on it is for.
  return RankOf(a) < RankOf(b);
}

EventProxyFactory::Converter EventProxyFactory::ConverterFor(int objectType) {
  struct Row {
    ObjectType type;
    Converter converter;
  };
  static constexpr std::array kConverters{
      Row{ObjectType::Event, &EventProxyFactory::ConvertEvent},
      Row{ObjectType::ChannelPressure, &EventProxyFactory::ConvertEvent},
      Row{ObjectType::PitchWheel, &EventProxyFactory::ConvertEvent},
      Row{ObjectType::Note, &EventProxyFactory::ConvertNote},
      Row{ObjectType::SysEx, &EventProxyFactory::ConvertSysEx},
  };
  const auto* row = std::ranges::find_if(
      kConverters, [&](const Row& r) { return static_cast<int>(r.type) == objectType; });
  // Null for any other type, which AppendObject then passes over.
  return row == kConverters.end() ? nullptr : row->converter;
}

std::vector<EventProxy> EventProxyFactory::ConvertObject(TimeBeatConverter& converter,
                                                         std::int32_t timeOffsetMs,
                                                         const MusicObjectImpl& object) {
  std::vector<EventProxy> proxies;
  AppendConverted(converter, timeOffsetMs, object, proxies);
  return proxies;
}

// Appends without sorting; a note-off may be later than the next object's messages, so ordering
// the list is left to the caller.
void EventProxyFactory::AppendConverted(TimeBeatConverter& converter, std::int32_t timeOffsetMs,
                                        const MusicObjectImpl& object,
                                        std::vector<EventProxy>& out) {
  Timing timing{&converter, timeOffsetMs};
  AppendObject(timing, object, out);
}

void EventProxyFactory::AppendObject(Timing& timing, const MusicObjectImpl& object,
                                     std::vector<EventProxy>& out) {
  if (const Converter convert = ConverterFor(object.GetObjectType())) {
    (this->*convert)(timing, object, out);
  }
}

std::uint8_t EventProxyFactory::ChannelOf(std::uint8_t channel,
                                          const MusicObjectImpl& object) const {
  // With the flag at -1, a channel of 255 on a track with channel 18 gives 2 after the mask; with
  // the flag at 3, each object plays on 3.
  std::int32_t chosen = singleChannel_ == kUseOwnChannel ? channel : singleChannel_;
  if (chosen == kOwnChannel) {
    const auto track = object.GetTrack();
    chosen = track ? track->GetChannel() : 0;
  }
  // A channel outside 0..15 would index past the channel tables and spill into the status.
  return static_cast<std::uint8_t>(chosen & kChannelMask);
}

void EventProxyFactory::ConvertEvent(Timing& timing, const MusicObjectImpl& object,
                                     std::vector<EventProxy>& out) {
  const auto* event = dynamic_cast<const EventImpl*>(&object);
  if (event == nullptr) return;
  const Tick tick = std::max(0, event->GetSoundingTick());
  const std::uint32_t toMetronome = event->GetTrack() ? 0 : 1;
  const std::uint8_t channel = ChannelOf(event->GetChannel(), *event);
  const EventData& data = event->GetData();
  const std::int32_t time = timing.At(tick);
  // Only the kind is taken from the event's status; its channel bits give way to ChannelOf. Any
  // kind not listed sends nothing.
  switch (event->GetStatus() & 0xF0) {
    case kControlChange:
      out.push_back({time,
                     toMetronome,
                     {Byte(kControlChange | channel), DataAt(data, 0), DataAt(data, 1), 0}});
      break;
    case kChannelPressure:
      out.push_back({time, toMetronome, {Byte(kChannelPressure | channel), DataAt(data, 0), 0, 0}});
      break;
    case kPitchWheel: {
      EventProxy proxy{time, toMetronome, {Byte(kPitchWheel | channel)}};
      // Copies all data bytes, so the length of this message follows the event, unlike the fixed
      // four of the others.
      proxy.bytes.insert(proxy.bytes.end(), data.begin(), data.end());
      out.push_back(std::move(proxy));
      break;
    }
    default:
      break;
  }
}

void EventProxyFactory::ConvertSysEx(Timing& timing, const MusicObjectImpl& object,
                                     std::vector<EventProxy>& out) {
  const auto* sysEx = dynamic_cast<const EventImpl*>(&object);
  // Without data there is no message, rather than a lone 0xF0.
  if (sysEx == nullptr || sysEx->GetData().empty()) return;
  EventProxy proxy{
      timing.At(std::max(0, sysEx->GetSoundingTick())), sysEx->GetTrack() ? 0U : 1U, {kSysEx}};
  proxy.bytes.insert(proxy.bytes.end(), sysEx->GetData().begin(), sysEx->GetData().end());
  out.push_back(std::move(proxy));
}

// Follows the ties to the right and adds up play durations: 480 ticks tied to a note of 480 give
// 960. A gap within the tolerance is not added. Each note taken in is marked as played, so
// ConvertNote does not strike it again.
Tick EventProxyFactory::TiedDuration(const Note& note, Tick start) {
  Tick duration = note.GetPlayDuration();
  std::shared_ptr<const MusicObjectImpl> current;
  const MusicObjectImpl* cur = &note;
  Tick curStart = start;
  while (const auto tie = cur->GetTieRight()) {
    const auto farEnd = tie->GetTieTo();
    if (!farEnd) break;
    const std::int64_t curEnd = std::int64_t{curStart} + cur->GetPlayDuration();
    // Nothing is joined on once the range end is reached, but the notes already counted keep their
    // full length.
    if (curEnd >= endTick_) break;
    if (farEnd->GetObjectClass() != static_cast<int>(ObjectClass::Note)) break;
    auto far = std::dynamic_pointer_cast<const MusicObjectImpl>(farEnd);
    if (!far) break;
    const Tick farStart = far->GetSoundingTick();
    if (std::llabs(farStart - curEnd) > tieTolerance_) break;
    // The played test also ends a chain whose ties lead back to a note already counted.
    if (far->GetPitch() != cur->GetPitch() || playedNotes_.contains(far->GetId())) break;
    duration += far->GetPlayDuration();
    playedNotes_.insert(far->GetId());
    // cur is a plain pointer, so current must own the note after far goes out of scope.
    current = std::move(far);
    cur = current.get();
    curStart = farStart;
  }
  return duration;
}

void EventProxyFactory::ConvertNote(Timing& timing, const MusicObjectImpl& object,
                                    std::vector<EventProxy>& out) {
  const auto* note = dynamic_cast<const Note*>(&object);
  if (note == nullptr) return;
  const Tick start = note->GetSoundingTick();
  // Both ends are included: with a range of 480 to 960, a note at 479 is dropped and one at 960
  // sounds. A dropped note leaves the remembered program and volume untouched.
  if (start < startTick_ || start > endTick_) return;
  const auto track = note->GetTrack();
  const std::int32_t patch =
      note->GetPatch() == kPatchFromTrack ? (track ? track->GetPatch() : 0) : note->GetPatch();
  const std::uint8_t channel = ChannelOf(note->GetChannel(), *note);
  const Tick tick = std::max(0, start);
  const std::uint32_t toMetronome = track ? 0 : 1;
  const std::int32_t time = timing.At(tick);
  // A track's velocity is the volume of its own channel; a note of the track that keeps
  // another channel leaves that channel's volume to its own tracks and controllers.
  const bool onTrackChannel = track && channel == ChannelOf(kOwnChannel, *note);
  if (writeVelocityChanges_ && onTrackChannel) {
    // -1 marks a volume not sent yet, so it differs from any velocity of 0 or more. After a set-up
    // at 100, a velocity to play of 80 is sent once, and later notes stay silent about it until it
    // changes.
    const auto [sent, added] = trackVolume_.try_emplace({track.get(), channel}, -1);
    if (sent->second != track->GetVelocityToPlay()) {
      sent->second = track->GetVelocityToPlay();
      out.push_back({time,
                     toMetronome,
                     {Byte(kControlChange | channel), kChannelVolume, Byte(sent->second), 0}});
    }
  }
  const bool noteOn = (note->GetStatus() & 0xF0) == kNoteOn;
  // A note played inside the tie chain of an earlier one sounds with that note's program.
  const bool sounded = track && playedNotes_.contains(note->GetId());
  // The program is remembered by channel, not by track: tracks with programs 5 and 9 taking turns
  // on one channel send a change at each turn.
  if (noteOn && !sounded && patch != patch_[channel]) {
    patch_[channel] = patch;
    out.push_back({time, toMetronome, {Byte(kProgramChange | channel), Byte(patch), 0, 0}});
  }
  // The volume step has already run, so a changed velocity still takes effect at a tied note that
  // is not struck again.
  if (!noteOn || sounded) return;
  // A spelt pitch may lie past the MIDI range (B sharp 9); it sounds as the nearest key.
  const std::int32_t key =
      std::clamp(track ? keyReader_.KeyOf(*note) : note->GetPitch(), 0, kHighestKey);
  // An index, because later appends may move the vector's elements; the note-on can be marked
  // instant only once the end is known.
  const std::size_t onIndex = out.size();
  out.push_back(
      {time, toMetronome, {Byte(kNoteOn | channel), Byte(key), Byte(note->GetVelocity()), 0}});
  for (const auto& point : note->GetAfterTouches()) {
    out.push_back({timing.At(std::int64_t{start} + point.GetTick()),
                   toMetronome,
                   {Byte(kKeyPressure | channel), Byte(key), Byte(point.GetPressure()), 0}});
  }
  // Entered before the ties are followed, so that a tie leading back here stops the chain.
  if (track) playedNotes_.insert(note->GetId());
  const Tick duration = TiedDuration(*note, start);
  // Two different ticks can fall in the same millisecond. Such a note counts as instant, and both
  // its messages are marked; otherwise the note-off would sort before its note-on and leave the
  // key sounding.
  const std::int32_t end = std::max(time, timing.At(std::int64_t{tick} + duration));
  const bool instant = end == time;
  out[onIndex].instantNote = instant;
  out.push_back({end, toMetronome, {Byte(kNoteOff | channel), Byte(key), 0, 0}, instant});
}

PlayEvent MakePlayEvent(const EventProxy& proxy, midi::IMidiOutput* playOutput,
                        midi::IMidiOutput* metronomeOutput) {
  PlayEvent event;
  event.device = proxy.toMetronome != 0 ? metronomeOutput : playOutput;
  event.timeMs = proxy.timeMs;
  if (!proxy.bytes.empty() && proxy.bytes.front() == kSysEx) {
    event.payload = std::make_shared<const MidiSysExType>(proxy.bytes);
    return event;
  }
  for (std::size_t i = 0; i < std::min<std::size_t>(proxy.bytes.size(), 4); ++i) {
    // 0x90, 0x3C, 0x64, 0 becomes 0x00643C90. Only four bytes fit; any beyond them are left out.
    event.message |= std::uint32_t{proxy.bytes[i]} << (8 * i);
  }
  return event;
}

}  // namespace qv
