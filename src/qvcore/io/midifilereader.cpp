/*
 * Turns a MIDI file into a song made by the caller's factory. Load goes through the track chunks
 * twice: first to collect program changes and count note starts, then to make tracks, staves,
 * notes, texts and signatures from the events. The chunk with index 0 is the conductor and has to
 * be read first, because later staves start with copies of its key signatures. Steps that need the
 * whole song, such as spelling, clefs, start volumes and the removal of empty tracks, follow the
 * last chunk. Problems that do not stop the load are gathered in a report.
 */
#include "qvcore/io/midifilereader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <new>
#include <unordered_set>
#include <vector>

#include "common/log.h"
#include "qvcore/events/channelpressure.h"
#include "qvcore/events/event.h"
#include "qvcore/events/pitchwheel.h"
#include "qvcore/events/sysex.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/foundation/trim.h"
#include "qvcore/io/fileerror.h"
#include "qvcore/io/midifileblock.h"
#include "qvcore/io/midifilerules.h"
#include "qvcore/io/miditrackblock.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/songdocument.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/notes/chordseconds.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/notebuilder.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/records/addstaveargs.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"

namespace qv {
namespace {

constexpr int kChannels = 16;
constexpr std::uint32_t kTrackColour = 0xff000000;
// The channel volume a General MIDI player starts with: a track the file gives none keeps it.
constexpr int kGeneralMidiVolume = 100;
// Drop still logs further problems but no longer stores them, so a badly damaged file cannot make
// the report grow without end.
constexpr std::size_t kMaxReportLines = 50;

// "1 note", "2 notes".
std::string CountedNotes(std::uint64_t count) {
  return fmt::format("{} {}", count, count == 1 ? "note" : "notes");
}

// String-table texts of the import's failures.
constexpr int kTextUnableToOpen = 233;
constexpr int kTextTrackUnreadable = 225;
// Where the header keeps the division word.
constexpr std::size_t kMidiDivisionOffset = 12;
// What an imported note holds at the least: the note, its list node and its index places.
constexpr std::size_t kMidiImportedNoteBytes = 256;

using midifile::Has;
using midifile::IsPlayable;
using midifile::kUnsetChannel;
using midifile::StaveChoice;
using midifile::TrackChoice;

// No filter at all means that everything is wanted; the controller test below follows the same
// rule.
bool Destination(const Filter* filter) { return !filter || filter->PassesPlacement(); }
bool ControllerPasses(const Filter* filter, std::uint8_t controller) {
  return !filter || filter->PassesController(controller);
}

// The text of a meta event up to its first zero byte, as UTF-8.
std::string MetaText(std::span<const std::uint8_t> data) {
  // Text without a zero byte is taken whole, as the search then stops at the end of the data.
  const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
  return io::NarrowToUtf8(std::string(data.begin(), end));
}

// Control characters left out of names and titles.
std::string KeepPrintable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) out += c;
  }
  return out;
}

// The cast to unsigned char matters: tolower is undefined for the negative values that a char
// above 0x7F may have.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Ticks per crotchet of a time-code division, taken at 120 beats per minute: frames per second
// (29 stands for 29.97) times ticks per frame, over two.
std::uint32_t DivisionTicks(std::uint16_t division) {
  // With the top bit clear, the word already is the ticks per crotchet. Otherwise the high byte is
  // the negative frame rate: 0xE728 means 25 frames of 40 ticks, so 1000 ticks a second and 500
  // per crotchet.
  if ((division & 0x8000U) == 0) return division;
  const int frames = -static_cast<std::int8_t>(division >> 8);
  const double perSecond = (frames == 29 ? 29.97 : frames) * (division & 0xFFU);
  // Zero frames or zero ticks give 0, which Load refuses before it divides by the result.
  return perSecond > 0 ? static_cast<std::uint32_t>(std::lround(perSecond / 2.0)) : 0;
}

// The channel a note sounds on: its own, or its track's where it takes the track's.
int SoundingChannel(const Note& note, const Track& track) {
  return note.GetChannel() == Note::kChannelFromTrack ? track.GetChannel() : note.GetChannel();
}

// The stave goes last, numbered by its place (appending one by one keeps the list in order
// without sorting it again for every stave of a file with thousands of chunks).
void AppendStave(ISong& song, const std::shared_ptr<Stave>& stave) {
  // An id that is already set is kept; 0 stands for none yet.
  if (stave->GetId() == 0) stave->SetId(NewObjectId());
  // Taken before the stave is appended, so the number equals its index in the list.
  stave->SetStaveNumberRaw(static_cast<std::int32_t>(song.GetStaves().size()));
  song.GetStaves().push_back(stave);
}

}  // namespace

// The state of the chunk being read.
struct MidiFileReader::Chunk {
  // 0 marks the conductor chunk, whose key signatures go to every stave present and whose name
  // sets the song's title.
  int index = 0;
  int splitFlag = 0;  // 0: split by channel (format 0), else the format byte
  // In the file's own ticks, not scaled, so that rounding to song ticks cannot add up over a long
  // chunk.
  std::int64_t totalTime = 0;
  // Counts every event read, the ignored ones too, starting at 1. PrescanChunks has to count the
  // same way, because ProgramAt compares the numbers from both passes.
  std::int32_t eventNumber = 0;
  // Objects made per slot. FinishType0Tracks tells the channels in use from those without music by
  // it.
  std::array<int, kChannels> playable{};
  std::array<bool, kChannels> noteSeen{};  // the slot's track has its channel and patch
  bool named = false;                      // by a track-name event, which text events leave
  bool namedByText = false;                // by an early text event, which later ones leave
  TrackSet set;
  std::unique_ptr<INoteBuilder> builder;
  // The key index in force on each of the chunk's staves from each tick on: notes are spelt
  // from here rather than from the song's key signatures, which hold those of every stave.
  KeysInForceByStave keys;

  // In a format 0 chunk the slot is the channel, so status 0x93 goes to slot 3. Other chunks have
  // a single slot, and everything lands in slot 0.
  [[nodiscard]] int SlotOf(std::uint8_t status) const {
    return splitFlag == 0 && set.tracks.size() == kChannels ? status & 0x0F : 0;
  }
};

MidiFileReader::MidiFileReader(IQVContext* context, std::string caption)
    : context_(context), caption_(std::move(caption)) {}

MidiFileReader::~MidiFileReader() = default;

// Moves -7 to 7 sharps onto the key indexes 1 to 15: -7 gives 1, 0 gives 8 and 7 gives 15. The
// unsigned remainder keeps damaged values within that range as well, so 8 wraps round to 1. A mode
// byte other than 1 counts as major.
std::pair<std::int32_t, bool> MidiFileReader::KeySigFromMeta(std::int8_t sf, std::uint8_t mi) {
  const auto shifted = static_cast<std::uint64_t>(static_cast<std::int64_t>(sf) + 7);
  return {static_cast<std::int32_t>(shifted % 15) + 1, mi == 1};
}

// A direction of 0 reports a failed load, any other a failed save.
int MidiFileReader::Error(int direction, const std::string& path,
                          const std::string& message) const {
  return ReportFileError(context_, {path, direction == 0 ? "loading" : "saving", message});
}

// Logs before storing, so the log has every problem even when the report is full.
void MidiFileReader::Drop(std::string what) {
  QV_LOG_WARN("MIDI read {}: {}", path_, what);
  if (report_.size() < kMaxReportLines) report_.push_back(std::move(what));
}

void MidiFileReader::ReadOptions() {
  // Starts again from the defaults, so nothing of an earlier load's settings lingers when there is
  // no configuration.
  options_ = ImportOptions{};
  std::shared_ptr<IConfig> config;
  try {
    config = context_->GetConfig();
  } catch (const std::exception&) {
    // A context that throws here is treated like one without a configuration: the import goes on
    // with the defaults.
    config = nullptr;
  }
  if (!config) return;
  options_.pitchLimits = ScorePitchLimits::Of(*config);
  options_.createStavePerTrack = config->GetBool("MidiFile.CreateStavePerTrack", true);
  options_.changeClefIfBassInTrackName =
      config->GetBool("MidiFile.ChangeClefIfBassInTrackName", true);
  options_.changeClefIfMoreLowNotesThanHigh =
      config->GetBool("MidiFile.ChangeClefIfMoreLowNotesThanHigh", true);
  options_.deleteEmptyTracks = config->GetBool("MidiFile.DeleteEmptyTracks", true);
  options_.deleteEmptyStaves = config->GetBool("MidiFile.DeleteEmptyStaves", true);
  options_.defaultLyricPitch = config->GetInt32("MidiFile.DefaultLyricPitch", 25);
  options_.defaultMarkerPitch = config->GetInt32("MidiFile.DefaultMarkerPitch", 19);
  options_.defaultCuePointPitch = config->GetInt32("MidiFile.DefaultCuePointPitch", 13);
}

// The bar and the flag are accepted for the sake of the signature and not used. This and LoadBytes
// differ just in the opener they pass to OpenAndLoad.
io::ReadResult MidiFileReader::LoadFile(const std::filesystem::path& path,
                                        const SongFactory& factory, Bar, Tick tick, bool,
                                        const Filter* filter) {
  return OpenAndLoad(
      path.string(), [&](MidiFileBlock& file) { return file.Open(path); }, factory, tick, filter);
}

io::ReadResult MidiFileReader::LoadBytes(std::vector<std::uint8_t> bytes, const std::string& name,
                                         const SongFactory& factory, Tick tick,
                                         const Filter* filter) {
  // The bytes are moved into the block, so the opener may be called once only; OpenAndLoad does
  // just that.
  return OpenAndLoad(
      name, [&](MidiFileBlock& file) { return file.OpenBytes(std::move(bytes)); }, factory, tick,
      filter);
}

io::ReadResult MidiFileReader::OpenAndLoad(const std::string& name, const Opener& open,
                                           const SongFactory& factory, Tick tick,
                                           const Filter* filter) {
  report_.clear();
  try {
    // Made anew for each load, with the room in memoryRoom_ where one is set.
    memoryGuard_.emplace(memoryRoom_ ? MemoryGuard(*memoryRoom_) : MemoryGuard());
    MidiFileBlock file;
    if (auto opened = open(file); !opened) {
      return Fail(opened.error().kind, name, opened.error().description,
                  ResourceStrings::GetString(kTextUnableToOpen));
    }
    return Load(file, name, factory, tick, filter);
  } catch (const std::bad_alloc&) {
    // Running out of memory anywhere in the load ends up here. The reader lets go of the half-read
    // song before it composes the failure message.
    song_.reset();
    return Fail(ErrorKind::OutOfRange, name, "there is not enough memory to load it");
  }
}

io::ReadResult MidiFileReader::Fail(ErrorKind kind, const std::string& name,
                                    const std::string& reason, const std::string& heading) {
  // The heading goes into the reported message alone; the returned error carries the bare reason.
  Error(0, name, heading.empty() ? reason : fmt::format("{}: {}", heading, reason));
  return {nullptr, counts_, qv::Error::Plain(kind, reason)};
}

io::ReadResult MidiFileReader::Load(MidiFileBlock& file, const std::string& name,
                                    const SongFactory& factory, Tick tick, const Filter* filter) {
  // The reader can be used again, so what an earlier load gathered is cleared before anything is
  // read. Stale programs or start volumes would otherwise leak into the new song.
  path_ = name;
  filter_ = filter;
  conductorKeys_.clear();
  conductorKeyTicks_.clear();
  firstKeyStave_.reset();
  lyricTracks_.clear();
  timeSigs_.clear();
  for (auto& programs : programs_) programs.clear();
  startVolumes_.fill(std::nullopt);
  importedKeys_.clear();
  leftOut_.clear();
  song_ = factory ? factory() : nullptr;
  if (!song_) return Fail(ErrorKind::WrongState, name, "no song to read into");
  ReadOptions();
  // Lyrics, markers and cue points are set in the default text font.
  importFont_ = SharedFont(context_->GetDefaultFont());
  const std::uint32_t division = DivisionTicks(file.GetDivision());
  if (division == 0) {
    return Fail(ErrorKind::Malformed, name,
                fmt::format("its division at byte {} is unusable (0x{:04X})", kMidiDivisionOffset,
                            file.GetDivision()));
  }
  const Tick crotchet = context_->GetCrotchetDuration();
  QV_LOG_INFO("MIDI read: file division={}, context crotchet duration={}", division, crotchet);
  // Song ticks per file tick: a crotchet of 480 over a division of 96 gives 5, so file tick 20
  // becomes tick 100.
  beatFactor_ = static_cast<double>(crotchet) / division;
  QV_LOG_INFO("MIDI read: beatFactor={}", beatFactor_);

  // The format is judged by its low byte; a set high byte does not matter.
  const auto format = static_cast<std::uint8_t>(file.GetFormat() & 0xFFU);
  const std::size_t chunkCount = file.GetChunks().size();
  if (file.GetSkippedChunkCount() > 0) {
    Drop(fmt::format("{} chunks that are not track chunks skipped", file.GetSkippedChunkCount()));
  }
  if (file.GetTrailingByteCount() > 0) {
    Drop(fmt::format("{} bytes after the last chunk ignored", file.GetTrailingByteCount()));
  }
  // More chunks than declared are no problem and are read; the declared number is used just for
  // this message and the test for an empty result.
  if (chunkCount < file.GetTrackCount()) {
    Drop(fmt::format("{} of {} declared track chunks are missing",
                     file.GetTrackCount() - chunkCount, file.GetTrackCount()));
  }
  // The song's starting tick is turned back into file ticks here and again in ReadTrack. Both
  // passes have to start from the same time, or program changes and notes would no longer line up.
  const std::size_t noteOns =
      PrescanChunks(file, chunkCount, static_cast<std::int64_t>(std::trunc(tick / beatFactor_)));
  // The note list's indexes and the table of imported keys sized for the file's notes at
  // once, unless the notes cannot fit anyway: then the guard stops the import on the way.
  if (!memoryGuard_ || memoryGuard_->Affords(noteOns * kMidiImportedNoteBytes)) {
    song_->GetNoteList().reserve(song_->GetNoteList().size() + noteOns);
    importedKeys_.reserve(noteOns);
  }
  std::size_t read = 0;
  // The split by channel is for a format 0 file with at most one chunk. With no chunk at all this
  // call fails in Select, and `read` stays 0.
  if (format == 0 && chunkCount <= 1) {
    read += ReadTrack(file, 0, kChannels, 0, tick) ? 1 : 0;
  } else {
    if (format == 0) QV_LOG_ERROR("{} tracks found in midi type 0 file", chunkCount);
    QV_LOG_INFO("number tracks in midi file {}", chunkCount);
    // A format 0 file with several chunks is read like format 1, one track for each chunk.
    const int split = format == 0 ? 1 : format;
    // The chunk index is passed on as 16 bits, so the loop stops at 65535 before it could wrap to
    // 0 and be taken for the conductor.
    for (std::size_t index = 0; index < chunkCount && index <= 0xFFFF; ++index) {
      read += ReadTrack(file, static_cast<std::uint16_t>(index), 1, split, tick) ? 1 : 0;
    }
  }
  // One readable chunk is enough to go on. A header that declares no tracks and is followed by
  // none does not fail here either.
  if (read == 0 && (chunkCount > 0 || file.GetTrackCount() > 0)) {
    song_.reset();
    // Declared chunks that are not there: the file ends before them.
    if (chunkCount == 0) {
      return Fail(
          ErrorKind::Truncated, name,
          fmt::format("it ends before its first track chunk, at byte {}", file.GetBytes().size()),
          ResourceStrings::GetString(kTextTrackUnreadable));
    }
    return Fail(ErrorKind::Malformed, name,
                fmt::format("none of its {} track chunks could be read", chunkCount),
                ResourceStrings::GetString(kTextTrackUnreadable));
  }
  RunningOperation::StopPoint();
  GiveSilentConductorTheFirstKeys();
  SpreadKeySignatures();
  if (options_.deleteEmptyTracks) DeleteEmptyTracks();
  if (options_.changeClefIfMoreLowNotesThanHigh) {
    ChangeStavesToBassIfAveBelowMiddleC(StepsOfStaves(), InitialClefs());
  }
  if (options_.deleteEmptyStaves) DeleteEmptyStaves();
  // AppendStave numbered the staves by their place, and deleting some can leave gaps in those
  // numbers.
  bl::StaveListUtils::Renumber(song_->GetStaves());
  RunningOperation::StopPoint();
  SettleImportedAccidentals(*context_, *song_, timeSigs_, std::move(importedKeys_));
  // After the move the table's content is unspecified, so it is emptied explicitly.
  importedKeys_.clear();
  FlipSecondsInChords();
  // Comes after the deletion of empty tracks, so a volume is settled on the tracks that remain in
  // the song.
  SettleStartVolumes();
  ReportLeftOutNotes();
  if (afterLoad_) afterLoad_(*song_);
  if (!report_.empty())
    QV_LOG_WARN("MIDI read {}: partial import, {} problems", name, report_.size());
  // The song is moved out, so the reader no longer holds it afterwards.
  return {std::move(song_), counts_, std::nullopt};
}

// Makes the tracks and staves of one chunk and adds them to the song at once. The lists in the
// returned set all have `slotCount` entries, so the other methods can index them by slot without a
// check.
TrackSet MidiFileReader::BuildTrackSet(int chunkIndex, int slotCount) {
  TrackSet set;
  INotifier* notifier = context_->GetNotifier();
  IUndoManager* undo = context_->GetUndoManager();
  for (int slot = 0; slot < slotCount; ++slot) {
    // The track starts without a channel. Its first note, another channel event or
    // FinishType0Tracks gives it one later.
    auto track =
        MakeTrack(context_, song_, notifier, undo, fmt::format("track_{}_{}", chunkIndex, slot),
                  kUnsetChannel, 0, "", kTrackColour, 0, kGeneralMidiVolume, ObjectAttributes{}, 0);
    song_->AddToList(track, 2);
    set.tracks.push_back(track);
  }
  const records::AddStaveArgs* defaults = context_->GetStaveDefaults();
  const int above = defaults ? defaults->spaceAbove : 4;
  const int below = defaults ? defaults->spaceBelow : 4;
  // With a stave per track each slot has its own; otherwise the whole chunk shares one.
  const int staves = options_.createStavePerTrack ? slotCount : 1;
  for (int n = 0; n < staves; ++n) {
    const std::string name =
        options_.createStavePerTrack ? fmt::format("stave_{}_{}", chunkIndex, n) : "stave 0";
    // Numbered after the song's staves so that the new one goes last.
    auto [stave, clef, keySig] =
        MakeStave(context_, song_, notifier, undo, 0, above, below, name, true, false, 1,
                  static_cast<std::int32_t>(song_->GetStaves().size()), true, true, false, false);
    // A new stave has nothing that its clef or key signature could replace.
    // A later chunk's stave starts in the keys of the first stave (the conductor's), so that its
    // notes are spelt in the key they will be shown in.
    AppendStave(*song_, stave);
    song_->AddToList(clef, 0);
    // A conductor key at tick 0 replaces the stave's own first signature instead of standing
    // beside it. While chunk 0 itself is built, conductorKeys_ is still empty and the signature
    // from MakeStave stays.
    for (const auto& key : conductorKeys_) {
      if (key->GetTick() == 0)
        keySig = std::make_shared<KeySig>(context_, song_, notifier, undo, stave, 0,
                                          key->GetKeySigDetails(), 0);
    }
    song_->AddToList(keySig, 0);
    for (const auto& key : conductorKeys_) {
      if (key->GetTick() == 0) continue;
      song_->AddToList(std::make_shared<KeySig>(context_, song_, notifier, undo, stave,
                                                key->GetTick(), key->GetKeySigDetails(), 0),
                       0);
    }
    set.staves.push_back(stave);
    set.clefs.push_back(clef);
    set.keySigs.push_back(keySig);
  }
  // Repeats the shared stave until each slot has an entry: with 16 slots and one stave, staves[5]
  // is the same object as staves[0].
  while (static_cast<int>(set.staves.size()) < slotCount) {
    set.staves.push_back(set.staves.front());
    set.clefs.push_back(set.clefs.front());
    set.keySigs.push_back(set.keySigs.front());
  }
  return set;
}

// Spots a chunk holding nothing but its end mark. Building its track and stave would be wasted
// work when both deletion options are on, which matters in files with very many such chunks. A
// chunk with so much as a name is still read.
bool MidiFileReader::IsDeletedUnread(const MidiFileBlock& file, std::uint16_t index,
                                     int slotCount) const {
  // The first stave's keys are spread to the others: it is always made.
  if (index == 0 || slotCount != 1 || song_->GetStaves().empty() || !options_.deleteEmptyTracks ||
      !options_.deleteEmptyStaves) {
    return false;
  }
  MidiTrackBlock block;
  // Answering no sends an unreadable chunk through ReadTrack, which reports the error.
  if (!block.Select(file, index)) return false;
  const auto first = block.ReadEvent();
  if (!first || block.IsTruncated()) return false;  // read as usual, to report it
  // Either the chunk has no event at all or its first one is the end of track.
  return !*first ||
         ((*first)->kind == MidiEvent::kMeta && (*first)->status == MidiTrackBlock::kEndOfTrack);
}

bool MidiFileReader::ReadTrack(MidiFileBlock& file, std::uint16_t index, int slotCount,
                               int splitFlag, Tick tick) {
  // The skipped chunk is counted like one that was read, and the true result keeps Load from
  // taking a file of empty chunks for unreadable.
  if (splitFlag != 0 && IsDeletedUnread(file, index, slotCount)) {
    Count("Track");
    Count("Stave");
    return true;
  }
  MidiTrackBlock block;
  if (auto selected = block.Select(file, index); !selected) {
    Error(0, path_,
          fmt::format("{}: {}", ResourceStrings::GetString(kTextTrackUnreadable),
                      selected.error().description));
    // Just this chunk is given up; Load goes on to the next and fails only if none could be read.
    return false;
  }
  Chunk chunk;
  chunk.index = splitFlag == 0 ? 0 : index;
  chunk.splitFlag = splitFlag;
  chunk.totalTime = static_cast<std::int64_t>(std::trunc(tick / beatFactor_));
  chunk.set = BuildTrackSet(chunk.index, slotCount);
  for (std::size_t n = 0; n < chunk.set.staves.size(); ++n) {
    auto& keys = chunk.keys[chunk.set.staves[n].get()];
    // The entry at tick 0 gives KeyInForce a key for notes that come before the chunk's first key
    // signature. A stave repeated in the set just has the same value written again.
    keys[0] = chunk.set.keySigs[n]->GetKeySigDetails().keySigType;
    for (const auto& key : conductorKeys_) {
      if (key->GetTick() > 0) keys[key->GetTick()] = key->GetKeySigDetails().keySigType;
    }
  }
  // The builder is given the addresses of the chunk's track and stave lists, so the chunk must not
  // be copied or moved while the builder lives.
  chunk.builder =
      MakeNoteBuilder(context_, song_, options_.pitchLimits, &chunk.set.tracks, &chunk.set.staves);
  if (!chunk.builder) {
    QV_LOG_ERROR("Could not create NoteBuilder");
    return false;
  }
  while (true) {
    RunningOperation::StopPoint();
    auto event = block.ReadEvent();
    if (!event) {
      // What was read before the break stays in the song, and the chunk still counts as read.
      Drop(fmt::format("track chunk {} broke off after {} events: {}", index, chunk.eventNumber,
                       event.error().description));
      break;
    }
    if (!*event) break;
    ReadEvent(chunk, **event);
  }
  if (block.IsTruncated())
    Drop(fmt::format("track chunk {} is cut short by the end of the file", index));
  // Note starts still waiting for their end when the chunk is over. They are reported, not closed
  // at some guessed tick.
  if (const std::size_t open = chunk.builder->GetPendingCount(); open > 0) {
    QV_LOG_INFO("{} unterminated notes found Pending MyList", open);
    Drop(fmt::format("{} without an end in track chunk {}", CountedNotes(open), index));
  }
  // Has to happen before the next chunk is read, because BuildTrackSet copies these keys to that
  // chunk's stave.
  if (index == 0) conductorKeys_ = FirstStaveKeys();
  if (splitFlag == 0) {
    FinishType0Tracks(chunk);
  } else {
    Count("Track");
    Count("Stave");
  }
  return true;
}

void MidiFileReader::ReadEvent(Chunk& chunk, const MidiEvent& event) {
  // The delta is added before the event is judged, so ignored and filtered events still move the
  // time on.
  chunk.totalTime += event.delta;
  ++chunk.eventNumber;
  // Scaled from the running total, not delta by delta. With a factor of 2.5, two deltas of 1 give
  // ticks 3 and 5, while adding rounded deltas would drift to 6.
  const double exact = static_cast<double>(chunk.totalTime) * beatFactor_;
  const auto tick = static_cast<Tick>(
      std::clamp(std::round(exact), 0.0, static_cast<double>(std::numeric_limits<Tick>::max())));
  switch (event.kind) {
    case MidiEvent::kMeta:
      ReadMeta(chunk, event, tick);
      break;
    case MidiEvent::kSysEx: {
      QV_LOG_INFO("Sysex event 0x{:X} length {}{}", event.status, event.data.size(), " ignored ");
      if (!Has(filter_, FilterBit::SystemExclusive)) break;
      // The status is split like a channel message: 0xF7 is stored as channel 7 with status 0xF0.
      // The object goes to slot 0, as system exclusives belong to no channel.
      auto sysex = std::make_shared<SysEx>(
          context_, song_, context_->GetNotifier(), context_->GetUndoManager(), chunk.set.tracks[0],
          chunk.set.staves[0], tick, static_cast<std::uint8_t>(event.status & 0x0F),
          static_cast<std::uint8_t>(event.status & 0xF0),
          EventData(event.data.begin(), event.data.end()));
      song_->AddToList(sysex);
      ++chunk.playable[0];
      Count("SysEx");
      break;
    }
    case MidiEvent::kChannel:
      QV_LOG_TRACE("midi event: time {} status 0x{:X} length {} used", exact, event.status,
                   event.data.size());
      ReadMidiEvent(chunk, event, tick);
      break;
    default:
      Drop(fmt::format("status byte 0x{:X} that has no place in a file skipped", event.status));
      break;
  }
}

void MidiFileReader::ReadMeta(Chunk& chunk, const MidiEvent& event, Tick tick) {
  const auto& data = event.data;
  // Reports the event when it is too short, so it stands last in the conditions below: an event
  // the filter drops is then never reported as damaged.
  auto malformed = [&](std::size_t needed) {
    if (data.size() >= needed) return false;
    Drop(fmt::format("meta event 0x{:X} with {} data bytes (needs {}) ignored", event.status,
                     data.size(), needed));
    return true;
  };
  INotifier* notifier = context_->GetNotifier();
  IUndoManager* undo = context_->GetUndoManager();
  switch (event.status) {
    // Known kinds the song has no use for. They are listed so that they do not reach the default
    // branch and its error report.
    case 0x00:
    case 0x20:
    case 0x21:
    case 0x54:
    case 0x7F:
      QV_LOG_DEBUG("meta event 0x{:X} length {} ignored", event.status, data.size());
      break;
    case MidiTrackBlock::kEndOfTrack:  // every chunk's last event: nothing to keep or report
      break;
    case 0x01: {
      if (!Has(filter_, FilterBit::TextEvents) && !Has(filter_, FilterBit::AlternateTextEvents))
        break;
      // Just the first three events of a chunk can supply a name this way. The text itself is not
      // kept in the song.
      if (chunk.eventNumber < 4 &&
          (!filter_ || (TrackChoice(filter_) && filter_->Test(FilterBit::TrackName)))) {
        NameTracksFromText(chunk, MetaText(data));
      }
      QV_LOG_DEBUG("Text = {} ignored", MetaText(data));
      break;
    }
    case 0x02: {
      const std::string text = MetaText(data);
      QV_LOG_INFO("Copyright Notice = {} message length {}", text, data.size());
      if (Has(filter_, FilterBit::Copyright)) song_->GetDocument().copyright = text;
      break;
    }
    case 0x03:
      if (TrackChoice(filter_) && Has(filter_, FilterBit::TrackName))
        ReadTrackName(chunk, MetaText(data));
      break;
    case 0x04:
      if (TrackChoice(filter_) && Has(filter_, FilterBit::InstrumentName)) {
        for (const auto& track : chunk.set.tracks)
          track->SetInstrumentName(KeepPrintable(MetaText(data)));
      }
      break;
    case 0x05:
    case 0x06:
    case 0x07: {
      static constexpr std::array<FilterBit, 3> kBits{FilterBit::Lyrics, FilterBit::Markers,
                                                      FilterBit::CuePoints};
      static constexpr std::array<const char*, 3> kNames{"Lyric", "Marker", "Cue Point"};
      // Turns 0x05, 0x06 and 0x07 into 0, 1 and 2, the common index into the filter bits, names
      // and pitches; the three arrays have to keep this order.
      const std::size_t kind = event.status - 0x05;
      std::string text = MetaText(data);
      QV_LOG_INFO("{} = {}", kNames[kind], text);
      if (!Has(filter_, kBits[kind])) break;
      const std::array<int, 3> pitches{options_.defaultLyricPitch, options_.defaultMarkerPitch,
                                       options_.defaultCuePointPitch};
      if (event.status == 0x05) lyricTracks_.insert(chunk.set.tracks[0].get());
      // Texts do not raise the playable count, so a channel holding nothing else is not seen as
      // used by FinishType0Tracks.
      bl::ListUtils::Add(song_->GetNoteList(),
                         std::make_shared<Lyric>(context_, song_, notifier, undo,
                                                 chunk.set.tracks[0], chunk.set.staves[0], tick,
                                                 pitches[kind], 0, std::move(text), importFont_, 0),
                         0);
      Count("Text");
      break;
    }
    case 0x51: {
      if (!StaveChoice(filter_) || !Has(filter_, FilterBit::Tempo) || malformed(3)) break;
      // Three bytes, most significant first: 0x07 0xA1 0x20 is 500000 microseconds, or 120
      // crotchets a minute.
      const std::uint32_t micros =
          (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2];
      // Caught before a tempo is made, since crotchets of no length have no speed.
      if (micros == 0) {
        Drop("tempo of 0 microseconds per crotchet ignored");
        break;
      }
      auto tempo = Tempo::FromMicrosPerCrotchet(context_, song_, notifier, undo, tick,
                                                static_cast<std::int32_t>(micros));
      // A later tempo at the tick (of another chunk) replaces the earlier, as players hear it.
      bl::ListUtils::Add(song_->GetGlobalsList(), tempo, kAddReplaceEquivalent);
      Count("Tempo");
      break;
    }
    case 0x58: {
      if (!StaveChoice(filter_) || !Has(filter_, FilterBit::TimeSignatures) || malformed(2)) break;
      // The second byte is an exponent: data of 6 and 3 mean 6/8. An exponent of 8 or more comes
      // back from PowerOfTwo as denominator 0.
      const int numerator = LowByte(data[0]);
      const int denominator = PowerOfTwo(data[1]);
      QV_LOG_INFO("Time Signature - numerator {} denominator {} handled ", numerator, denominator);
      auto timeSig = std::make_shared<TimeSig>(context_, song_, notifier, undo, tick, numerator,
                                               denominator, false);
      bl::ListUtils::Add(song_->GetGlobalsList(), timeSig, kAddReplaceEquivalent);
      // The signature is looked up again and remembered as the list holds it. Load passes the
      // remembered ones to the settling of accidentals, which needs to know the bars.
      if (const auto added = song_->GetGlobalsList().FindObject(timeSig.get());
          added != song_->GetGlobalsList().end()) {
        timeSigs_.insert(*added);
      }
      Count("Time");
      break;
    }
    case 0x59:
      if (!StaveChoice(filter_) || !Has(filter_, FilterBit::KeySignatures) || malformed(2)) break;
      ReadKeySignature(chunk, event, tick);
      break;
    default:
      // Reported at once through Error and not added to the report; reading goes on with the next
      // event.
      Error(0, path_,
            fmt::format("({}) unknown meta event 0x{:X}", chunk.eventNumber, event.status));
      break;
  }
}

void MidiFileReader::ReadKeySignature(Chunk& chunk, const MidiEvent& event, Tick tick) {
  // The byte has to be read as signed: 0xFE is -2, two flats, and gives key index 6.
  const auto [keyIndex, minor] =
      KeySigFromMeta(static_cast<std::int8_t>(event.data[0]), event.data[1]);
  QV_LOG_INFO("Key Signature - {}{} handled ",
              event.data[1] != 0 ? "Minor - number flats " : "Major - number sharps ",
              event.data[0]);
  const KeySigDetails details{keyIndex, minor ? 1 : 0};
  // A key in the conductor chunk holds for every stave the song has by then; a key in a later
  // chunk goes to that chunk's first stave alone.
  StaveList targets = chunk.index == 0 ? song_->GetStaves() : StaveList{chunk.set.staves[0]};
  if (chunk.index == 0) {
    conductorKeyTicks_.insert(tick);
  } else if (!firstKeyStave_) {
    // Just the first later chunk with a key signature is remembered here, however many follow.
    firstKeyStave_ = chunk.set.staves[0];
  }
  for (const auto& stave : targets) {
    song_->AddToList(std::make_shared<KeySig>(context_, song_, context_->GetNotifier(),
                                              context_->GetUndoManager(), stave, tick, details, 0),
                     2);
    // Keeps the chunk's own key table in step, as notes are spelt from it. Staves from outside the
    // chunk have no entry and are passed over.
    if (const auto keys = chunk.keys.find(stave.get()); keys != chunk.keys.end())
      keys->second[tick] = keyIndex;
  }
  Count("Key");
}

void MidiFileReader::ReadTrackName(Chunk& chunk, const std::string& text) {
  const std::string printable = KeepPrintable(text);
  // The chunk's first name stands; later ones (alternative titles) are logged and dropped.
  if (chunk.named) {
    QV_LOG_INFO("sequence/track name {} ignored ", printable);
    return;
  }
  chunk.named = true;
  const auto semicolon = printable.find(';');
  // Without a semicolon the whole text is the name. In the conductor chunk "Title; Name" is split
  // into the title "Title" and the composer "Name".
  std::string name = io::Trim(printable.substr(0, semicolon));
  if (chunk.index == 0) {
    SongDocument& document = song_->GetDocument();
    if (semicolon != std::string::npos) {
      document.title = name;
      document.composer = io::Trim(printable.substr(semicolon + 1));
    } else if (!name.empty()) {
      // An empty name leaves the title as it was; with a semicolon the title is set even when its
      // part is empty.
      document.title = name;
    }
  }
  NameSlotsFromTrackName(chunk, name);
  QV_LOG_INFO("sequence/track name {} handled ", chunk.set.tracks[0]->GetName());
}

void MidiFileReader::NameTracksFromText(Chunk& chunk, const std::string& text) {
  // Just the first early text is tried. A track-name event that comes later still overrules it,
  // because ReadTrackName looks at `named` alone.
  if (chunk.named || chunk.namedByText) return;
  chunk.namedByText = true;
  const std::string name = io::TrimEnd(KeepPrintable(text));
  // The tracks are in the song already, so once the first slot has taken the name, the next one
  // finds it in use and gets a default name. An empty text leads to a default name too.
  for (const auto& track : chunk.set.tracks) {
    const auto& all = song_->GetTracks();
    track->SetName(bl::TrackListUtils::ContainsName(all, name) || name.empty()
                       ? bl::TrackListUtils::MakeDefaultName(all, name, chunk.index)
                       : name);
  }
}

void MidiFileReader::NameSlotsFromTrackName(Chunk& chunk, const std::string& name) {
  const std::size_t slots = chunk.set.tracks.size();
  for (std::size_t slot = 0; slot < slots; ++slot) {
    // A single slot takes the name as it is; with 16 slots "Piano" becomes Piano_0 to Piano_15.
    const std::string slotName = slots == 1 ? name : fmt::format("{}_{}", name, slot);
    chunk.set.tracks[slot]->SetName(slotName);
    chunk.set.staves[slot]->SetName(slotName);
  }
}

void MidiFileReader::ReadMidiEvent(Chunk& chunk, const MidiEvent& event, Tick tick) {
  const int slot = chunk.SlotOf(event.status);
  const std::uint8_t kind = event.status & 0xF0;
  const auto& data = event.data;
  switch (kind) {
    // Starts, ends and key pressure share one filter test, so a note cannot lose its end while its
    // start is let through.
    case 0x80:
    case 0x90:
    case 0xA0:
      if (Destination(filter_) && Has(filter_, FilterBit::NoteOnOff))
        ReadNoteEvent(chunk, event, tick, slot);
      break;
    case 0xB0:
      if (!ControllerPasses(filter_, data[0])) break;
      // A channel volume at the very start is set aside for SettleStartVolumes, which makes it a
      // track's volume if it can. It is stored by channel, so of several the last one read wins.
      // Later volumes become ordinary events.
      if (data[0] == 7 && tick == 0) {
        startVolumes_[event.status & 0x0F] = data[1];
      } else {
        AddEventObject(chunk, event, tick, slot);
      }
      Count("ControlChange");
      break;
    case 0xC0:  // read beforehand (PrescanChunks)
      break;
    case 0xD0:
      if (!Destination(filter_) || !Has(filter_, FilterBit::ChannelPressure)) break;
      AddEventObject(chunk, event, tick, slot);
      Count("ChannelPressure");
      break;
    case 0xE0:
      if (!Destination(filter_) || !Has(filter_, FilterBit::PitchBend)) break;
      AddEventObject(chunk, event, tick, slot);
      Count("PitchWheel");
      break;
    default:
      break;
  }
}

// Makes the object for a controller, channel pressure or pitch wheel; whatever is neither of the
// last two becomes a plain Event. The object keeps the channel from the status byte, whatever its
// track has.
void MidiFileReader::AddEventObject(Chunk& chunk, const MidiEvent& event, Tick tick, int slot) {
  const auto channel = static_cast<std::uint8_t>(event.status & 0x0F);
  const auto kind = static_cast<std::uint8_t>(event.status & 0xF0);
  EventData data(event.data.begin(), event.data.end());
  const auto& track = chunk.set.tracks[slot];
  const auto& stave = chunk.set.staves[options_.createStavePerTrack ? slot : 0];
  INotifier* notifier = context_->GetNotifier();
  IUndoManager* undo = context_->GetUndoManager();
  std::shared_ptr<MusicObjectImpl> object;
  if (kind == 0xD0) {
    object = std::make_shared<ChannelPressure>(context_, song_, notifier, undo, track, stave, tick,
                                               channel, kind, data);
  } else if (kind == 0xE0) {
    object = std::make_shared<PitchWheel>(context_, song_, notifier, undo, track, stave, tick,
                                          channel, kind, data);
  } else {
    object = std::make_shared<Event>(context_, song_, notifier, undo, track, stave, tick, channel,
                                     kind, data);
  }
  song_->AddToList(object);
  ++chunk.playable[slot];
  // Outside format 0, a track without a note yet follows the channel of its latest event. The
  // first accepted note then fixes the channel, and later controllers no longer change it.
  if (chunk.splitFlag != 0 && !chunk.noteSeen[slot]) track->SetChannel(channel);
}

void MidiFileReader::ReadNoteEvent(Chunk& chunk, const MidiEvent& event, Tick tick, int slot) {
  const std::uint8_t kind = event.status & 0xF0;
  const auto channel = static_cast<std::uint8_t>(event.status & 0x0F);
  const int pitch = event.data[0] & 0x7F;
  const auto& track = chunk.set.tracks[slot];
  // Spelt in the key; the accidentals that notes hand on in their bar are settled after loading.
  const int keyIndex = KeyInForce(chunk.keys, chunk.set.staves[slot].get(), tick);
  const NotePitch spelling = PitchUtils::SpellPitchInKey(keyIndex, pitch);
  // Key pressure goes to the builder alone, with no object added to the song here, but it still
  // counts as playable.
  if (kind == 0xA0) {
    chunk.builder->AddAfterTouch(tick, pitch, spelling.step, channel, event.data[1]);
    ++chunk.playable[slot];
    Count("AfterTouch");
    return;
  }
  // A note-on of velocity 0 only ever ends a note: one without a sounding note is not a start.
  const std::uint8_t noteKind = kind == 0x90 && event.data[1] == 0 ? NoteEvent::kNoteOff : kind;
  const bool starts = noteKind == NoteEvent::kNoteOn;
  // The program in force at this very event, found from the first pass, so that a change stored in
  // a later chunk is known already.
  const std::uint8_t program = ProgramAt(
      channel, {chunk.totalTime, static_cast<std::size_t>(chunk.index), chunk.eventNumber});
  // A track takes the channel and program of its first note.
  if (starts && !chunk.noteSeen[slot] && options_.pitchLimits.Contains(spelling.step)) {
    // A start outside the pitch limits does not reach this, so a note that will be left out cannot
    // choose the track's channel and program.
    chunk.noteSeen[slot] = true;
    track->SetChannel(channel);
    track->SetPatch(program);
  }
  const NoteEvent note{tick,    pitch,    spelling.step, event.data[1],      program,
                       channel, noteKind, slot,          spelling.accidental};
  std::int64_t made = 0;
  const auto result = chunk.builder->AddEvent(note, &made, NoteBuildMode{});
  // Counted by its start alone, so the matching end does not count the same note a second time.
  if (result.code == NoteBuilderResult::kPitchOutOfRange && starts) ++leftOut_[pitch];
  if (made > 0) {
    Count("Note", static_cast<std::uint64_t>(made));
    if (memoryGuard_) memoryGuard_->Count(static_cast<std::uint64_t>(made));
  }
  if (result.note) {
    // A note keeps its own channel, also where it is not its track's.
    if (SoundingChannel(*result.note, *track) != channel) result.note->SetChannel(channel);
    song_->AddToList(result.note);
    // The key number from the file is kept beside the note: the settling of accidentals after
    // loading needs the pitch that was meant to sound.
    importedKeys_.push_back({result.note.get(), pitch});
    ++chunk.playable[slot];
  }
}

// The first pass, made before any note exists. A program change in one chunk can hold for notes in
// another, so all have to be known beforehand. The returned number of note starts is used to
// reserve space.
std::size_t MidiFileReader::PrescanChunks(const MidiFileBlock& file, std::size_t chunkCount,
                                          std::int64_t start) {
  // When the filter leaves patches out the tables stay empty, and ProgramAt then answers 0 for
  // every note.
  const bool keepsPrograms = Destination(filter_) && Has(filter_, FilterBit::Patch);
  std::size_t noteOns = 0;
  for (std::size_t index = 0; index < chunkCount && index <= 0xFFFF; ++index) {
    RunningOperation::StopPoint();
    MidiTrackBlock block;
    // Passed over without a word, as ReadTrack will select the same chunk and report it.
    if (!block.Select(file, static_cast<std::uint16_t>(index))) continue;
    std::int64_t time = start;
    std::int32_t number = 0;
    // Ends at the chunk's end and also at a damaged event, which is where ReadTrack breaks off
    // too.
    for (auto event = block.ReadEvent(); event && *event; event = block.ReadEvent()) {
      const MidiEvent& read = **event;
      time += read.delta;
      ++number;
      if (read.kind != MidiEvent::kChannel) continue;
      const int kind = read.status & 0xF0;
      // A velocity of 0 is a note's end in disguise and makes no new note.
      if (kind == 0x90 && read.data.size() > 1 && read.data[1] > 0) ++noteOns;
      if (keepsPrograms && kind == 0xC0 && !read.data.empty()) {
        // The key sorts by time, then chunk, then event number, which is the order ProgramAt
        // searches backwards.
        programs_[read.status & 0x0F][{time, index, number}] = read.data[0];
      }
    }
  }
  return noteOns;
}

// Finds the last program change that holds at a position. For event 5 of chunk 1 at time 480, a
// change at 480 that is event 7 of the same chunk comes too late and is passed over. One at 480 in
// another chunk counts whatever its number, and so does any change at an earlier time.
std::uint8_t MidiFileReader::ProgramAt(std::uint8_t channel, const FilePosition& position) const {
  const auto& programs = programs_[channel & 0x0F];
  const auto& [time, chunk, number] = position;
  // The largest chunk and number put the search behind every change at this time, so those of
  // later chunks are considered too.
  auto after = programs.upper_bound(
      {time, std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::int32_t>::max()});
  while (after != programs.begin()) {
    const auto candidate = std::prev(after);
    const auto& [atTime, atChunk, atNumber] = candidate->first;
    if (atTime < time || atChunk != chunk || atNumber < number) return candidate->second;
    after = candidate;
  }
  // Before the first change a channel plays program 0.
  return 0;
}

// Gathers the notes that start together on one stave and has the heads of their seconds flipped.
// It relies on the note list being in order of time, as a chord is closed as soon as the tick
// changes.
void MidiFileReader::FlipSecondsInChords() {
  std::map<const Stave*, std::vector<Note*>> chords;
  auto flip = [&chords] {
    for (const auto& [stave, chord] : chords) ChordSeconds::FlipHeads(chord);
    chords.clear();
  };
  Tick tick = kNoTick;
  for (const auto& [key, object] : song_->GetNoteList()) {
    if (object->GetObjectClass() != static_cast<int>(ObjectClass::Note)) continue;
    auto* note = dynamic_cast<Note*>(object.get());
    if (note == nullptr) continue;
    // Handles the finished chords before the note of the new tick is filed; for the first note
    // there is nothing to flip yet.
    if (note->GetTick() != tick) flip();
    tick = note->GetTick();
    chords[note->GetStave().get()].push_back(note);
  }
  // The last chord has no later tick to close it, so it is handled here.
  flip();
}

// Gives each channel's start volume to the tracks on that channel. A channel that no track has but
// on which some note sounds gets a controller 7 event at tick 0 instead, so its volume is not
// lost.
void MidiFileReader::SettleStartVolumes() {
  // The channels with a start volume that no track has taken yet.
  std::array<bool, kChannels> pending{};
  for (int channel = 0; channel < kChannels; ++channel)
    pending[channel] = startVolumes_[channel].has_value();
  for (const auto& track : song_->GetTracks()) {
    const int channel = track->GetChannel();
    // A track may carry a channel outside 0 to 15, which must not be used as an index.
    if (channel < 0 || channel >= kChannels || !startVolumes_[channel]) continue;
    track->SetVelocity(*startVolumes_[channel]);
    // The volume itself stays in place, so further tracks on the same channel take it as well.
    pending[channel] = false;
  }
  if (std::none_of(pending.begin(), pending.end(), [](bool p) { return p; })) return;
  // The events are collected first and added after the loop, since the loop runs over the very
  // list they go into.
  std::vector<std::shared_ptr<MusicObjectImpl>> volumes;
  for (const auto& [key, object] : song_->GetNoteList()) {
    const auto* note = dynamic_cast<const Note*>(object.get());
    if (!note || !note->GetTrack()) continue;
    const int channel = SoundingChannel(*note, *note->GetTrack());
    if (channel < 0 || channel >= kChannels || !pending[channel]) continue;
    // One event is enough for a channel, so it is placed on the track and stave of the first note
    // found there.
    pending[channel] = false;
    const auto byte = static_cast<std::uint8_t>(channel);
    volumes.push_back(std::make_shared<Event>(
        context_, song_, context_->GetNotifier(), context_->GetUndoManager(), note->GetTrack(),
        note->GetStave(), 0, byte, std::uint8_t{0xB0}, EventData{7, *startVolumes_[channel]}));
  }
  for (const auto& volume : volumes) song_->AddToList(volume);
}

void MidiFileReader::ReportLeftOutNotes() {
  if (leftOut_.empty()) return;
  std::uint64_t count = 0;
  std::vector<std::string> keys;
  for (const auto& [key, notes] : leftOut_) {
    count += notes;
    // Key 20 left out once and key 21 three times appear as "20" and "21 (3 notes)", under a total
    // of 4 notes.
    keys.push_back(notes > 1 ? fmt::format("{} ({} notes)", key, notes) : fmt::format("{}", key));
  }
  // Said even when the report is full of other lines.
  std::string line = fmt::format("{} outside the pitch limits left out, keys {}",
                                 CountedNotes(count), fmt::join(keys, ", "));
  QV_LOG_WARN("MIDI read {}: {}", path_, line);
  report_.push_back(std::move(line));
}

// Completes the 16 tracks of a chunk split by channel with colours, names, channels and clefs. The
// loops index the set up to kChannels, so it may be called just for a set built with that many
// slots.
void MidiFileReader::FinishType0Tracks(Chunk& chunk) {
  auto& set = chunk.set;
  const auto used =
      std::count_if(chunk.playable.begin(), chunk.playable.end(), [](int n) { return n > 0; });
  // Colours tell channels apart, so the slot number is used when more than one channel has music;
  // otherwise the tracks get 0.
  for (int slot = 0; slot < kChannels; ++slot)
    set.tracks[slot]->SetColour(used > 1 ? static_cast<std::uint32_t>(slot) : 0);
  int unnamed = 0;
  for (int slot = 0; slot < kChannels; ++slot) {
    if (!set.tracks[slot]->GetName().empty()) continue;
    set.tracks[slot]->SetName(fmt::format("Track 0C{}", unnamed));
    set.staves[unnamed]->SetName(fmt::format("Stave 0C{}", unnamed));
    ++unnamed;
  }
  for (int slot = 0; slot < kChannels; ++slot) {
    // Slots stand for channels here, so a track that no note has given a channel takes its slot
    // number.
    if (set.tracks[slot]->GetChannel() == kUnsetChannel) set.tracks[slot]->SetChannel(slot);
  }
  // All 16 are counted, also those that Load may delete as empty afterwards.
  Count("Track", kChannels);
  Count("Stave", kChannels);
  // With one shared stave the slots share one clef as well, and a single bass name would change it
  // for all.
  if (!options_.createStavePerTrack || !options_.changeClefIfBassInTrackName) return;
  for (int slot = 0; slot < kChannels; ++slot) {
    // When empty tracks are to be deleted, a slot without playable events is not worth a new clef.
    const bool kept = !options_.deleteEmptyTracks || chunk.playable[slot] > 0;
    // Looks for the word anywhere and in any case, so "Double Bass" matches and "Bassoon" does
    // too.
    if (kept && Lower(set.tracks[slot]->GetName()).find("bass") != std::string::npos) {
      set.clefs[slot]->SetClefType(static_cast<std::int32_t>(ClefType::Bass));
    }
  }
}

}  // namespace qv
