/*
 * Writes a song as a format 1 MIDI file: a conductor chunk with texts, tempos, time signatures and
 * the first stave's keys, then one chunk for each visible track. SaveFile checks the input and
 * fills the members that the writing methods read, so it has to run first. Each chunk has its own
 * MidiWriteContext, which carries the time last written, the note ends still due and the first
 * failure. Times are absolute until a write turns them into a delta from the last event. A note-on
 * queues its note-off, and the queue is emptied up to the current time before each further object.
 * After a failure the file is abandoned and the error reported.
 */
#include "qvcore/io/midifilewriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <optional>

#include "common/log.h"
#include "qvcore/events/eventimpl.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/io/fileerror.h"
#include "qvcore/io/midifilerules.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"

namespace qv {
namespace {

constexpr int kTextCreateFile = 221;
constexpr int kTextTrackBlock = 218;
// Passed to WriteNoteEnds to mean that no later object follows and everything still queued is due.
constexpr Tick kLastTick = std::numeric_limits<Tick>::max();

using midifile::Has;
using midifile::IsPlayable;
using midifile::kUnsetChannel;
using midifile::StaveChoice;
using midifile::TrackChoice;

// Needs both the filter's placement test and the bit. A missing filter passes both, as it does in
// Has.
bool Placed(const Filter* filter, FilterBit bit) {
  return (!filter || filter->PassesPlacement()) && Has(filter, bit);
}
bool ControllerPasses(const Filter* filter, int controller) {
  return !filter || filter->PassesController(controller);
}

// A sounding tick may lie before the song's start, but a MIDI file has no time below zero: -30 is
// written at 0.
Tick EventTime(const MusicObjectImpl& object) {
  return std::max<Tick>(object.GetSoundingTick(), 0);
}

// The channel shares a byte with the message kind, so it must fit in four bits. A channel of 20
// left as it is would alter the upper half of the status byte; clamped, it becomes 15. An unset
// channel is taken from the track, and that value is clamped too.
std::uint8_t ChannelOf(std::uint8_t channel, const Track& track) {
  const int chosen = channel == kUnsetChannel ? track.GetChannel() : channel;
  return static_cast<std::uint8_t>(std::clamp(chosen, 0, 15));
}

// The limit is applied after the conversion to narrow text, so it counts bytes written and not the
// UTF-8 bytes of the source. The closing zero is added after the cut and is not part of the limit.
std::vector<std::uint8_t> TextBytes(const std::string& text, bool terminated,
                                    std::size_t limit = std::string::npos) {
  std::string narrow = io::Utf8ToNarrow(text);
  if (narrow.size() > limit) narrow.resize(limit);
  std::vector<std::uint8_t> bytes(narrow.begin(), narrow.end());
  if (terminated) bytes.push_back(0);
  return bytes;
}

// A missing configuration or a standard exception while reading it gives the fallback, so a bad
// setting does not stop an export.
int ConfigInt(IQVContext* context, const char* key, int fallback) {
  try {
    const auto config = context->GetConfig();
    return config ? config->GetInt32(key, fallback) : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

// The context points to the file and the filter without owning them, so both must outlive it.
MidiWriteContext StartWrite(MidiFileBlock& file, const std::filesystem::path& path,
                            const Filter* filter) {
  MidiWriteContext write;
  write.file = &file;
  write.path = path;
  write.filter = filter;
  return write;
}

// The channel a note-on sounds on; none for other objects.
std::optional<std::uint8_t> NoteOnChannel(const MusicObjectImpl& object, const Track& track) {
  const auto* note = dynamic_cast<const Note*>(&object);
  if (note == nullptr || (note->GetStatus() & 0xF0) != 0x90) return std::nullopt;
  return ChannelOf(note->GetChannel(), track);
}

// The channels the notes of the song's exported tracks sound on.
std::bitset<16> ChannelsWithNotes(const ISong& song) {
  std::bitset<16> channels;
  for (const auto& [key, object] : song.GetNoteList()) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
    const auto track = music ? music->GetTrack() : nullptr;
    if (!track || !track->IsVisible()) continue;
    // ChannelOf keeps the number within 0 to 15, which is the range the bitset accepts.
    if (const auto channel = NoteOnChannel(*music, *track)) channels.set(*channel);
  }
  return channels;
}

}  // namespace

MidiFileWriter::MidiFileWriter(IQVContext* context, std::string caption)
    : context_(context), caption_(std::move(caption)) {}

int MidiFileWriter::Error(bool saving, const std::string& path, const std::string& message) const {
  return ReportFileError(context_, {saving ? "saving" : "loading", path, message});
}

// Keeps the first failure and ignores later ones, which may only follow from it. Writing methods
// therefore carry on without testing each result, and SaveFile looks at the failure once the chunk
// is done.
void MidiFileWriter::Check(Expected<void> result, MidiWriteContext& write) {
  if (!result && !write.failure) write.failure = result.error();
}

// Divides by beatFactor_ to get from song ticks to file ticks. With a crotchet of 480 and a factor
// of 1, an event at 720 after one at 480 gets a delta of 240. A time before the last event gives
// 0, and the upper bound is the largest number a variable-length quantity can hold.
std::uint32_t MidiFileWriter::DeltaTo(Tick time, const MidiWriteContext& write) const {
  const double delta = std::round(static_cast<double>(time - write.lastWrittenTime) / beatFactor_);
  return static_cast<std::uint32_t>(std::clamp(delta, 0.0, static_cast<double>(0x0FFFFFFF)));
}

void MidiFileWriter::WriteShort(Tick time, std::initializer_list<std::uint8_t> bytes,
                                MidiWriteContext& write) {
  Check(write.track.WriteShort(DeltaTo(time, write), std::span(bytes.begin(), bytes.size())),
        write);
  // The clock must not run backwards. If an event for tick 100 follows one at 120, it is written
  // with delta 0 and the clock stays at 120, so an event at 150 gets 30. Setting the clock back to
  // 100 would give 50 and shift the rest of the chunk.
  write.lastWrittenTime = std::max(write.lastWrittenTime, time);
}

void MidiFileWriter::WriteMeta(std::uint8_t type, Tick time, std::span<const std::uint8_t> data,
                               MidiWriteContext& write) {
  Check(write.track.WriteMeta(type, DeltaTo(time, write), data), write);
  write.lastWrittenTime = std::max(write.lastWrittenTime, time);
}

// A key measured by SoundingKeys takes precedence. Otherwise the track's offset is added to the
// note's own pitch, so 60 on a track with offset -12 gives 48. The result may leave the MIDI
// range; WriteMidiNote clamps it.
std::int32_t MidiFileWriter::KeyOf(const Note& note, const Track& track) const {
  const auto found = keys_.find(note.GetId());
  if (found != keys_.end()) return found->second;
  return track.GetPitchOffset() + note.GetMidiPitch();
}

Expected<void> MidiFileWriter::SaveFile(const std::shared_ptr<ISong>& song,
                                        const std::filesystem::path& path, int, int, bool,
                                        const Filter* filter) {
  const std::string name = path.string();
  // Each failing exit goes through here, so the user is told and the caller receives the same
  // reason.
  const auto fail = [&](ErrorKind kind, const std::string& reason) -> Expected<void> {
    Error(true, name, reason);
    return std::unexpected(qv::Error::Make(kind, reason));
  };
  if (!song) {
    return fail(ErrorKind::WrongState, "no song to save");
  }
  song_ = song;
  const auto& tracks = song->GetTracks();
  const auto visible = std::count_if(tracks.begin(), tracks.end(),
                                     [](const auto& track) { return track->IsVisible(); });
  crotchet_ = context_->GetCrotchetDuration();
  // The header has 16 bits for the division, and its top bit would select time-code based timing,
  // so it must lie between 1 and 32767. A crotchet of 65536 is masked to 0 and one of 32768 sets
  // the top bit; both are refused. The track limit leaves room for the conductor chunk in the
  // 16-bit track count.
  const auto division = static_cast<std::uint16_t>(crotchet_ & 0xFFFF);
  if (crotchet_ <= 0 || division == 0 || (division & 0x8000U) != 0 || visible >= 0xFFFF) {
    return fail(ErrorKind::OutOfRange,
                fmt::format("{}: crotchet duration {} cannot be a division",
                            ResourceStrings::GetString(kTextCreateFile), crotchet_));
  }
  beatFactor_ = static_cast<double>(crotchet_) / division;
  QV_LOG_INFO("MIDI write: context crotchet duration={}, beatFactor={}", crotchet_, beatFactor_);
  // Must be ready before the tracks are written, since KeyOf looks up each note here.
  keys_ = SoundingKeys(*song, crotchet_, bl::TimeSigUtils::DefaultMeter(context_))
              .MeasureWithTiedNotes();

  MidiFileBlock file;
  // The header announces the visible tracks plus the conductor. The loop below skips tracks by the
  // same visibility test, which keeps the announced number and the written chunks equal.
  if (auto created = file.Create(path, 1, static_cast<std::uint16_t>(visible + 1), division);
      !created) {
    return fail(created.error().kind,
                fmt::format("{}: {}", ResourceStrings::GetString(kTextCreateFile),
                            created.error().description));
  }
  MidiWriteContext conductor = StartWrite(file, path, filter);
  Check(conductor.track.BeginWrite(file), conductor);
  if (Has(filter, FilterBit::Copyright)) {
    WriteMeta(0x02, 0, TextBytes(context_->GetCopyright(), true), conductor);
  }
  if (TrackChoice(filter) && Has(filter, FilterBit::TrackName)) {
    WriteMeta(0x03, 0, TextBytes(context_->GetSongTitle() + " ; " + context_->GetComposer(), true),
              conductor);
  }
  // Without staves a null stave is passed, and the conductor chunk then has tempos and time
  // signatures but no keys.
  WriteConductorTrack(song->GetStaves().empty() ? nullptr : song->GetStaves().front(), conductor);
  WriteMeta(MidiTrackBlock::kEndOfTrack, conductor.lastWrittenTime, {}, conductor);
  Check(conductor.track.Finish(), conductor);
  std::optional<qv::Error> failure = conductor.failure;
  // Gathered over all visible tracks before the first is written, because a track's program
  // depends on what other tracks, including later ones, play on its channel.
  channelsWithNotes_ = ChannelsWithNotes(*song);
  for (const auto& track : tracks) {
    if (failure || !track->IsVisible()) continue;
    MidiWriteContext chunk = StartWrite(file, path, filter);
    WriteTrack(track, chunk);
    failure = chunk.failure;
  }
  if (!failure) {
    // The file is closed only when everything was written. A failing close counts as a failure
    // like the others and also leads to Abandon.
    if (auto closed = file.Close(); !closed) failure = closed.error();
  }
  if (failure) {
    file.Abandon();
    return fail(failure->kind, fmt::format("{}: {}", ResourceStrings::GetString(kTextCreateFile),
                                           failure->description));
  }
  return {};
}

// Collects keys and globals separately, sorts each by tick and merges them, since they come from
// two lists but must go into one chunk in time order.
void MidiFileWriter::WriteConductorTrack(const std::shared_ptr<Stave>& firstStave,
                                         MidiWriteContext& write) {
  std::vector<const MusicObjectImpl*> globals;
  for (const auto& [key, object] : song_->GetGlobalsList()) {
    const auto* global = dynamic_cast<const MusicObjectImpl*>(object.get());
    const int type = global ? global->GetObjectType() : -1;
    if (type == static_cast<int>(ObjectType::TimeSig) ||
        type == static_cast<int>(ObjectType::Tempo)) {
      globals.push_back(global);
    }
  }
  std::vector<const KeySig*> keys;
  for (const auto& [key, object] : song_->GetKeySigList()) {
    const auto* keySig = dynamic_cast<const KeySig*>(object.get());
    if (keySig && firstStave && keySig->GetObjectType() == static_cast<int>(ObjectType::KeySig) &&
        keySig->GetStave() == firstStave) {
      keys.push_back(keySig);
    }
  }
  // The sorts are stable, so objects at the same tick keep the order of their list.
  auto byTick = [](const auto* a, const auto* b) { return a->GetTick() < b->GetTick(); };
  std::stable_sort(globals.begin(), globals.end(), byTick);
  std::stable_sort(keys.begin(), keys.end(), byTick);
  std::size_t g = 0;
  std::size_t k = 0;
  while (g < globals.size() || k < keys.size()) {
    // At equal ticks the key goes first. Keys at 0 and 1920 with globals at 0 and 960 are written
    // as key 0, global 0, global 960, key 1920.
    if (k < keys.size() && (g == globals.size() || keys[k]->GetTick() <= globals[g]->GetTick())) {
      WriteKeySignature(*keys[k++], write);
    } else {
      WriteTimeSignature(*globals[g++], write);
    }
  }
}

void MidiFileWriter::WriteKeySignature(const KeySig& keySig, MidiWriteContext& write) {
  if (!StaveChoice(write.filter) || !Has(write.filter, FilterBit::KeySignatures)) return;
  const auto& details = keySig.GetKeySigDetails();
  // The format stores sharps as a positive and flats as a negative signed byte, so three flats,
  // -3, become 253 through the cast. The second byte is 1 for minor and 0 for major; a mode other
  // than 1 is written as major.
  const std::array<std::uint8_t, 2> data{
      static_cast<std::uint8_t>(bl::KeySigUtils::KeyIndexToSharps(details.keySigType)),
      static_cast<std::uint8_t>(details.keySigMode == 1 ? 1 : 0)};
  WriteMeta(0x59, EventTime(keySig), data, write);
}

// Handles both kinds of global that WriteConductorTrack collects, time signatures and tempos, and
// tells them apart by cast. Each has its own filter bit besides the common stave choice.
void MidiFileWriter::WriteTimeSignature(const MusicObjectImpl& global, MidiWriteContext& write) {
  if (!StaveChoice(write.filter)) return;
  if (const auto* timeSig = dynamic_cast<const TimeSig*>(&global)) {
    if (!Has(write.filter, FilterBit::TimeSignatures)) return;
    const auto split = SplitTimeSignature(timeSig->GetNumerator(), timeSig->GetDenominator());
    // The denominator is stored as a power of two, so 6/8 is written as 6 and 3. The last two
    // bytes are the MIDI clocks per metronome click and the notated 32nds per 24 clocks; 24 and 8
    // are the usual values, and the configuration may replace them.
    const std::array<std::uint8_t, 4> data{
        split.numerator, split.exponent,
        LowByte(ConfigInt(context_, "MidiFile.WriteMidiTime1", 24)),
        LowByte(ConfigInt(context_, "MidiFile.WriteMidiTime2", 8))};
    WriteMeta(0x58, EventTime(global), data, write);
  } else if (const auto* tempo = dynamic_cast<const Tempo*>(&global)) {
    if (!Has(write.filter, FilterBit::Tempo)) return;
    const auto micros = static_cast<std::uint32_t>(tempo->GetMicrosPerCrotchet());
    // The event has three bytes for the microseconds per crotchet. 120 beats per minute are
    // 500000, or 07 A1 20 in hexadecimal. Zero or a value above FFFFFF does not fit, so the event
    // is left out and a player keeps the tempo before it.
    if (micros == 0 || micros > 0xFFFFFF) {
      QV_LOG_WARN("tempo of {} beats per minute not written", tempo->GetTempo());
      return;
    }
    const std::array<std::uint8_t, 3> data{static_cast<std::uint8_t>(micros >> 16),
                                           static_cast<std::uint8_t>(micros >> 8),
                                           static_cast<std::uint8_t>(micros)};
    WriteMeta(0x51, EventTime(global), data, write);
  }
}

void MidiFileWriter::WriteLyric(const Lyric& lyric, MidiWriteContext& write) {
  if (!Has(write.filter, FilterBit::Lyrics)) return;
  WriteMeta(0x05, EventTime(lyric), TextBytes(lyric.GetText(), true), write);
}

// Writes one chunk in a fixed order: names, program and volume at tick 0, then the track's objects
// by time with note ends in between, then the end-of-track event.
void MidiFileWriter::WriteTrack(const std::shared_ptr<Track>& track, MidiWriteContext& write) {
  write.lastWrittenTime = 0;
  if (auto begun = write.track.BeginWrite(*write.file); !begun) {
    Error(true, write.path.string(), ResourceStrings::GetString(kTextTrackBlock));
    write.failure = begun.error();
    return;
  }
  const Filter* filter = write.filter;
  if (TrackChoice(filter) && Has(filter, FilterBit::TrackName))
    WriteMeta(0x03, 0, TextBytes(track->GetName(), false, 255), write);
  if (TrackChoice(filter) && Has(filter, FilterBit::InstrumentName)) {
    WriteMeta(0x04, 0, TextBytes(track->GetInstrumentName(), false, 255), write);
  }
  write.pendingEnds.clear();
  write.currentTrack = track;
  // -1 means no program has been sent on that channel in this chunk, so the first note there with
  // a valid patch differs from it and gets a program change.
  write.lastPatch.fill(-1);
  const auto channel = ChannelOf(kUnsetChannel, *track);

  // One walk picks the track's objects and answers two questions for the opening events: whether
  // anything playable is on the track, and whether a note of it sounds on the track's own channel.
  std::vector<const MusicObjectImpl*> objects;
  bool playable = false;
  bool soundsOnItsChannel = false;
  for (const auto& [key, object] : song_->GetNoteList()) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
    if (!music || music->GetTrack() != track) continue;
    objects.push_back(music);
    playable = playable || IsPlayable(music->GetObjectType());
    if (const auto sounding = NoteOnChannel(*music, *track)) {
      soundsOnItsChannel = soundsOnItsChannel || *sounding == channel;
    }
  }
  // The program of a track whose notes do not sound on its channel would change what the notes
  // of other tracks on that channel play.
  if (Placed(filter, FilterBit::Patch) && (soundsOnItsChannel || !channelsWithNotes_[channel])) {
    // A track set to channel 3 whose notes all carry channel 5 sends its program only if no
    // visible track has notes on channel 3.
    WriteShort(0, {static_cast<std::uint8_t>(0xC0 | channel), LowByte(track->GetPatch())}, write);
    // Remembered so that WriteMidiNote does not send the same program again before the first note.
    write.lastPatch[channel] = track->GetPatch();
  }
  // Controller 7 is the channel volume, taken here from the track's velocity. A track with nothing
  // playable gets it only if the configuration asks for empty tracks to play.
  if (ControllerPasses(filter, 7) &&
      (playable || ConfigInt(context_, "Play.PlayEmptyTracks", 0) != 0)) {
    WriteShort(0, {static_cast<std::uint8_t>(0xB0 | channel), 7, LowByte(track->GetVelocity())},
               write);
  }
  // The whole object loop depends on this bit: a filter that blocks notes also leaves the track's
  // controllers, system exclusive data and lyrics out of the chunk.
  if (Placed(filter, FilterBit::NoteOnOff)) {
    writtenNotes_.clear();
    // Stable, so objects at one time keep the list's order and exports repeat byte for byte.
    std::stable_sort(objects.begin(), objects.end(), [](const auto* a, const auto* b) {
      return a->GetSoundingTick() < b->GetSoundingTick();
    });
    for (const auto* object : objects) {
      // Ends due at or before this time go out first. If a note ends at 480 and the same key
      // starts again at 480, the note-off must precede the new note-on, or it would silence the
      // new note.
      WriteNoteEnds(EventTime(*object), write);
      switch (static_cast<ObjectType>(object->GetObjectType())) {
        case ObjectType::Event:
        case ObjectType::ChannelPressure:
        case ObjectType::PitchWheel:
          WriteControllerEvent(*object, write);
          break;
        case ObjectType::Note:
          if (const auto* note = dynamic_cast<const Note*>(object)) WriteMidiNote(*note, write);
          break;
        case ObjectType::SysEx:
          WriteSysEx(*object, write);
          break;
        case ObjectType::Lyric:
          if (const auto* lyric = dynamic_cast<const Lyric*>(object)) WriteLyric(*lyric, write);
          break;
        default:
          break;
      }
    }
    // Notes that end after the last object are still queued at this point and would otherwise hang
    // without a note-off.
    WriteNoteEnds(kLastTick, write);
  }
  WriteMeta(MidiTrackBlock::kEndOfTrack, write.lastWrittenTime, {}, write);
  Check(write.track.Finish(), write);
}

// The upper half of the status byte decides what is written, not the object type that led here.
// Controllers, channel pressure and pitch bend each have their own filter test; other statuses
// write nothing.
void MidiFileWriter::WriteControllerEvent(const MusicObjectImpl& object, MidiWriteContext& write) {
  const auto* event = dynamic_cast<const EventImpl*>(&object);
  if (!event) return;
  const auto& data = event->GetData();
  // Data bytes the event lacks are written as 0, so the message has its full length.
  const std::uint8_t first = data.empty() ? 0 : data[0];
  const std::uint8_t second = data.size() < 2 ? 0 : data[1];
  const auto channel = ChannelOf(event->GetChannel(), *write.currentTrack);
  const Tick time = EventTime(object);
  switch (event->GetStatus() & 0xF0) {
    case 0xB0:
      if (ControllerPasses(write.filter, first))
        WriteShort(time, {static_cast<std::uint8_t>(0xB0 | channel), first, second}, write);
      break;
    case 0xD0:
      if (Placed(write.filter, FilterBit::ChannelPressure))
        WriteShort(time, {static_cast<std::uint8_t>(0xD0 | channel), first}, write);
      break;
    case 0xE0:
      if (Placed(write.filter, FilterBit::PitchBend)) {
        WriteShort(time, {static_cast<std::uint8_t>(0xE0 | channel), first, second}, write);
      }
      break;
    default:
      break;
  }
}

void MidiFileWriter::WriteSysEx(const MusicObjectImpl& object, MidiWriteContext& write) {
  const auto* event = dynamic_cast<const EventImpl*>(&object);
  if (!event || event->GetData().empty() || !Has(write.filter, FilterBit::SystemExclusive)) return;
  // Works on a copy, so the closing F7 that the format requires is added to the output and not to
  // the song's event. Data that already ends in F7 is left as it is.
  std::vector<std::uint8_t> data = event->GetData();
  if (data.back() != 0xF7) data.push_back(0xF7);
  const Tick time = EventTime(object);
  Check(write.track.WriteSysEx(0xF0, DeltaTo(time, write), data), write);
  write.lastWrittenTime = std::max(write.lastWrittenTime, time);
}

// Sends a program change if needed and the note-on at once, then queues pressure points and one
// note-off for the whole tie chain. Objects must arrive in time order, so that the first note of a
// chain is met before those tied to it.
void MidiFileWriter::WriteMidiNote(const Note& note, MidiWriteContext& write) {
  const Track& track = *write.currentTrack;
  const int patch = note.GetPatch() == kPatchFromTrack ? track.GetPatch() : note.GetPatch();
  const Tick time = EventTime(note);
  const auto channel = ChannelOf(note.GetChannel(), track);
  const bool noteOn = (note.GetStatus() & 0xF0) == 0x90;
  // A note sounds once: as itself, or inside the tie chain of a note written before it, whose
  // program it keeps.
  const bool sounded = writtenNotes_.contains(note.GetId());
  // Sent only for a note that will start here and only if the program differs. After program 0, a
  // note with patch 40 sends a change, and the next note with 40 on that channel sends none.
  if (patch != write.lastPatch[channel] && noteOn && !sounded &&
      Placed(write.filter, FilterBit::Patch)) {
    WriteShort(time, {static_cast<std::uint8_t>(0xC0 | channel), LowByte(patch)}, write);
    write.lastPatch[channel] = patch;
  }
  if (!noteOn || !Placed(write.filter, FilterBit::NoteOnOff) || sounded) return;

  const auto stave = note.GetStave();
  int key = KeyOf(note, track);
  if (key < 0 || key > 127) {
    QV_LOG_WARN("Note pitch out of MIDI range: {}, clamping to 0-127", key);
    key = std::clamp(key, 0, 127);
  }
  int velocity = note.GetVelocity();
  if (velocity > 127) {
    QV_LOG_WARN("Note velocity out of MIDI range: {}, clamping to 0-127", velocity);
    velocity = 127;
  }
  WriteShort(time,
             {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key),
              static_cast<std::uint8_t>(velocity)},
             write);
  const int staveNumber = stave ? stave->GetStaveNumber() : 0;
  if (Placed(write.filter, FilterBit::AfterTouch)) {
    for (const auto& point : note.GetAfterTouches()) {
      // Point ticks count from the start of the note: a point at 120 in a note at 960 is due at
      // 1080. Queued, it takes its place in time among the events of other notes. The unused
      // velocity is 0.
      write.pendingEnds.push_back(
          {BaseEndNote::Kind::TempAfterTouch, note.GetSoundingTick() + point.GetTick(), key, 0,
           note.GetChannel(), static_cast<std::uint8_t>(point.GetPressure()), staveNumber});
    }
  }
  // Two tied notes of 480 ticks at 0 and 480 give a total of 960, so one note-on at 0 and one
  // note-off at 960 are written. The chain stops at a missing or already written note, a different
  // pitch, or a gap beyond the tolerance. The guard bounds the walk whatever the ties look like.
  Tick total = note.GetPlayDuration();
  const Tick tolerance = context_->GetControlFlags().tieTolerance;
  const Note* current = &note;
  for (std::size_t guard = 0; guard < 100000; ++guard) {
    const auto tie = current->GetTieRight();
    const auto next = tie ? std::dynamic_pointer_cast<Note>(tie->GetTieTo()) : nullptr;
    if (!next || next.get() == current || writtenNotes_.contains(next->GetId()) ||
        next->GetPitch() != current->GetPitch())
      break;
    // Positive for a rest between the notes and negative for an overlap; both are measured against
    // the tolerance. A note played for 470 ticks from 0 and followed at 480 leaves a gap of 10.
    const Tick gap =
        next->GetSoundingTick() - (current->GetSoundingTick() + current->GetPlayDuration());
    if (std::abs(gap) > tolerance) break;
    total += next->GetPlayDuration();
    // Marks the tied note as sounded, so that it starts no second note when the object loop
    // reaches it.
    writtenNotes_.insert(next->GetId());
    current = next.get();
  }
  // Queued after the note's pressure points, so that at the same time and key the stable sort
  // leaves the pressure ahead of the note-off. The channel is stored unresolved; WriteNoteEnds
  // passes it through ChannelOf with the same track, so on and off match.
  write.pendingEnds.push_back({BaseEndNote::Kind::NoteEnd, note.GetSoundingTick() + total, key,
                               velocity, note.GetChannel(), 0, staveNumber});
  writtenNotes_.insert(note.GetId());
}

// Sorts the queue by time, then key, and writes its front up to and including the given time. With
// ends at 480 and 960, a call for 480 writes the first and keeps the second.
void MidiFileWriter::WriteNoteEnds(Tick before, MidiWriteContext& write) {
  auto& pending = write.pendingEnds;
  std::stable_sort(pending.begin(), pending.end(), [](const BaseEndNote& a, const BaseEndNote& b) {
    return a.time != b.time ? a.time < b.time : a.key < b.key;
  });
  std::size_t done = 0;
  for (; done < pending.size() && pending[done].time <= before; ++done) {
    const BaseEndNote& end = pending[done];
    const Tick time = std::max<Tick>(end.time, 0);
    const auto channel = ChannelOf(end.channel, *write.currentTrack);
    const auto key = static_cast<std::uint8_t>(std::clamp(end.key, 0, 127));
    if (end.kind == BaseEndNote::Kind::NoteEnd) {
      // The note's velocity serves as release velocity, raised to at least 1.
      WriteShort(time,
                 {static_cast<std::uint8_t>(0x80 | channel), key,
                  static_cast<std::uint8_t>(std::clamp(end.velocity, 1, 127))},
                 write);
    } else {
      // The mask keeps the pressure below 128, since a data byte with its top bit set would be
      // read as a status byte.
      WriteShort(time,
                 {static_cast<std::uint8_t>(0xA0 | channel), key,
                  static_cast<std::uint8_t>(end.pressure & 0x7F)},
                 write);
    }
  }
  // Only the written front is removed; ends still in the future wait for the next call.
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(done));
}

}  // namespace qv
