#pragma once
// Imports a standard MIDI file (formats 0, 1 and 2) into a song made by the caller's factory:
// one track and stave per chunk (16 per format-0 chunk, one per MIDI channel), notes through
// the note builder, controller, channel-pressure, pitch-wheel and system-exclusive objects,
// tempo, time and key signatures, song and track texts. Afterwards key signatures are spread
// over all staves, empty tracks and staves removed and the staves renumbered.
//
// A file that cannot be opened, has no usable division, or of whose track chunks none could be
// read, or that does not fit in memory, fails and gives no song; a chunk that breaks off keeps
// what came before the break, and what was dropped is listed in the import report. Window
// thread only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/memoryguard.h"
#include "qvcore/foundation/sharedfont.h"
#include "qvcore/foundation/types.h"
#include "qvcore/io/midiimportaccidentals.h"
#include "qvcore/io/readresult.h"
#include "qvcore/model/isong.h"
#include "qvcore/notes/scorepitchlimits.h"

namespace qv {

class Clef;
class INoteBuilder;
class IQVContext;
class KeySig;
class MidiFileBlock;
class MidiTrackBlock;
class Filter;
struct MidiEvent;

// The import settings, read from the configuration at the start of every load.
struct ImportOptions {
  bool createStavePerTrack = true;
  bool changeClefIfBassInTrackName = true;
  bool changeClefIfMoreLowNotesThanHigh = true;
  bool deleteEmptyTracks = true;
  bool deleteEmptyStaves = true;
  std::int32_t defaultLyricPitch = 25;
  std::int32_t defaultMarkerPitch = 19;
  std::int32_t defaultCuePointPitch = 13;
  ScorePitchLimits pitchLimits;  // a note outside them is left out
};

// The tracks and staves of one chunk, one entry per slot (16 in format 0, slot = channel).
struct TrackSet {
  std::vector<std::shared_ptr<KeySig>> keySigs;
  std::vector<std::shared_ptr<Clef>> clefs;
  StaveList staves;
  TrackList tracks;
};

class MidiFileReader {
 public:
  using SongFactory = std::function<std::shared_ptr<ISong>()>;
  using Counts = io::ReadCounts;
  // Runs on the loaded song before it is returned (the tidy-up after loading joins here).
  using AfterLoad = std::function<void(ISong&)>;

  MidiFileReader(IQVContext* context, std::string caption);
  ~MidiFileReader();

  // `tick` is where every track of the file starts; bar and the flag are not used here.
  // A null filter lets everything through. Counts add up over the reader's life.
  io::ReadResult LoadFile(const std::filesystem::path& path, const SongFactory& factory, Bar bar,
                          Tick tick, bool flag, const Filter* filter);
  // The same from the bytes of a file (fuzzing, clipboard).
  io::ReadResult LoadBytes(std::vector<std::uint8_t> bytes, const std::string& name,
                           const SongFactory& factory, Tick tick, const Filter* filter);

  // What the last load dropped (broken chunks, unterminated notes, malformed events); empty
  // when everything was read.
  [[nodiscard]] const std::vector<std::string>& GetImportReport() const { return report_; }
  void SetAfterLoad(AfterLoad hook) { afterLoad_ = std::move(hook); }
  // The memory a load may add to the process before it stops with "there is not enough
  // memory to load it"; by default what the system has available less a reserve.
  void LimitMemoryTo(std::size_t bytes) { memoryRoom_ = bytes; }

  // {key index 1..15, minor} of a key-signature meta event.
  [[nodiscard]] static std::pair<std::int32_t, bool> KeySigFromMeta(std::int8_t sf,
                                                                    std::uint8_t mi);
  // Reports the failure (logged; shown when Debug.ShowError is on); the button pressed or 1.
  int Error(int direction, const std::string& path, const std::string& message) const;

 private:
  struct Chunk;

  using Opener = std::function<Expected<void>(MidiFileBlock&)>;

  // Opens the file and loads it; when memory runs out, the part read is released and the
  // failure is reported as the file's.
  io::ReadResult OpenAndLoad(const std::string& name, const Opener& open,
                             const SongFactory& factory, Tick tick, const Filter* filter);
  io::ReadResult Load(class MidiFileBlock& file, const std::string& name,
                      const SongFactory& factory, Tick tick, const Filter* filter);
  // Reports the failure of the load (the heading, when given, before the reason); no song.
  io::ReadResult Fail(ErrorKind kind, const std::string& name, const std::string& reason,
                      const std::string& heading = {});
  void ReadOptions();
  bool ReadTrack(MidiFileBlock& file, std::uint16_t index, int slotCount, int splitFlag, Tick tick);
  TrackSet BuildTrackSet(int chunkIndex, int slotCount);
  // A later chunk with nothing before its end, when empty tracks and staves are deleted: its
  // track and stave would be made only to be deleted again.
  [[nodiscard]] bool IsDeletedUnread(const MidiFileBlock& file, std::uint16_t index,
                                     int slotCount) const;
  void ReadEvent(Chunk& chunk, const MidiEvent& event);
  void ReadMeta(Chunk& chunk, const MidiEvent& event, Tick tick);
  void ReadMidiEvent(Chunk& chunk, const MidiEvent& event, Tick tick);
  void ReadNoteEvent(Chunk& chunk, const MidiEvent& event, Tick tick, int slot);
  void AddEventObject(Chunk& chunk, const MidiEvent& event, Tick tick, int slot);
  void ReadKeySignature(Chunk& chunk, const MidiEvent& event, Tick tick);
  void ReadTrackName(Chunk& chunk, const std::string& text);
  void NameTracksFromText(Chunk& chunk, const std::string& text);
  void NameSlotsFromTrackName(Chunk& chunk, const std::string& name);
  void FinishType0Tracks(Chunk& chunk);
  [[nodiscard]] std::vector<std::shared_ptr<KeySig>> FirstStaveKeys() const;
  // A first chunk without notes or keys (a conductor track that sets no key) takes the keys of
  // the first chunk that sets some, so that it shows, and exports, the key the music is in.
  void GiveSilentConductorTheFirstKeys();
  void SpreadKeySignatures();
  void DeleteEmptyTracks();
  void DeleteEmptyStaves();
  // The steps of each stave's notes: their sum and count.
  struct NoteSteps {
    std::int64_t sum = 0;
    std::int64_t count = 0;
  };
  using StaveSteps = std::map<const Stave*, NoteSteps>;
  using StaveClefs = std::map<const Stave*, std::shared_ptr<Clef>>;
  [[nodiscard]] StaveSteps StepsOfStaves() const;
  [[nodiscard]] StaveClefs InitialClefs() const;
  void ChangeStavesToBassIfAveBelowMiddleC(const StaveSteps& steps, const StaveClefs& clefs);
  // Where an event stands when a player merges the chunks: unscaled tick, chunk, event number.
  using FilePosition = std::tuple<std::int64_t, std::size_t, std::int32_t>;
  // Before any chunk is read: collects the program changes of every chunk (when the filter
  // keeps patches) and returns how many notes the chunks start (note-ons with a velocity).
  std::size_t PrescanChunks(const MidiFileBlock& file, std::size_t chunkCount, std::int64_t start);
  // The program of a channel at a place in the file (0 before any program change). A program
  // change at the same time in another chunk counts as before the place: a channel set up at
  // a note's time sounds that note with it, whichever chunk holds the set-up.
  [[nodiscard]] std::uint8_t ProgramAt(std::uint8_t channel, const FilePosition& position) const;
  // Each channel starts at the volume the file set at tick 0: the tracks of that channel take
  // it, or a controller event before the channel's first note when no track has the channel.
  void SettleStartVolumes();
  // The heads of a second in a chord of a stave stand either side of the stem.
  void FlipSecondsInChords();
  void ReportLeftOutNotes();
  void Drop(std::string what);
  void Count(const char* key, std::uint64_t amount = 1) { counts_[key] += amount; }

  IQVContext* context_;
  std::string caption_;
  Counts counts_;
  // The program changes of each channel over the whole file.
  std::array<std::map<FilePosition, std::uint8_t>, 16> programs_;
  // The channel volume (controller 7) each channel is given at tick 0.
  std::array<std::optional<std::uint8_t>, 16> startVolumes_;
  // The key the file gave each imported note, until its accidental is settled.
  std::vector<ImportedKey> importedKeys_;
  // Note-ons outside the pitch limits that were left out, by key.
  std::map<int, std::uint64_t> leftOut_;
  ImportOptions options_;
  SharedFont importFont_;
  std::shared_ptr<ISong> song_;
  const Filter* filter_ = nullptr;
  double beatFactor_ = 1.0;
  std::string path_;
  std::vector<std::string> report_;
  std::vector<std::shared_ptr<KeySig>> conductorKeys_;
  // The ticks at which the first chunk's key-signature events set a key.
  std::set<Tick> conductorKeyTicks_;
  // The stave of the first later chunk that sets a key.
  std::shared_ptr<Stave> firstKeyStave_;
  // The tracks that hold lyrics: kept, whether or not anything on them sounds.
  std::unordered_set<const Track*> lyricTracks_;
  // The time signatures of the globals list alone, so that finding a note's bar does not walk
  // every tempo change of the song.
  OrderedObjectList timeSigs_;  // of the first chunk, for later chunks' staves
  AfterLoad afterLoad_;
  std::optional<std::size_t> memoryRoom_;
  std::optional<MemoryGuard> memoryGuard_;  // during a load
};

}  // namespace qv
