#pragma once
// Reads a .qvw score file of any revision from 24 on into a new song: texts, properties,
// division and fonts, staves with their clefs and key signatures, time signatures, tempi and
// the end of song, repeat marks and double bars, pads, custom spaces, tracks, notes with their
// aftertouch, ornaments, texts and lyrics, regions and multi-bar rests, the ties, slurs,
// tuplets and beams that join them, and MIDI events. A filter chooses what is taken; a tick
// offset (and, when asked, the start of a bar) shifts everything, for Merge and Paste.
//
// Every length and index in the file is checked before use. A file that ends cleanly after a
// track block is read to its end; one cut inside a record, or whose division is 0, fails with
// a clear error and keeps the objects read before the damage. Records of unknown kinds are
// passed over by their length; they, and every object left out or put elsewhere than the file
// says, are told in the reports. Guitar tabs and symbols bring their definitions, which join
// the context's lists when no definition of that name is there yet. Window thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"
#include "qvcore/io/readresult.h"
#include "qvcore/model/links.h"
#include "qvcore/model/objectattributes.h"
#include "qvcore/notes/aftertouch.h"

namespace qv {

class ConnectObject;
class ITie;
class Filter;
enum class FilterBit : std::size_t;
class IQVContext;
class ISong;
class MusicObjectImpl;
class Stave;
class Tempo;
class Track;

namespace io {
class ByteCursor;
struct MidiEventKind;
}  // namespace io

class QV2FileReader {
 public:
  using SongFactory = std::function<std::shared_ptr<ISong>()>;
  using Counts = io::ReadCounts;

  QV2FileReader(IQVContext* context, std::string caption);
  ~QV2FileReader();

  io::ReadResult LoadFile(const std::filesystem::path& path, const SongFactory& factory, Bar bar,
                          Tick tickOffset, bool atBar, const Filter* filter);
  io::ReadResult LoadBytes(std::span<const std::uint8_t> bytes, const SongFactory& factory, Bar bar,
                           Tick tickOffset, bool atBar, const Filter* filter);

  // The revision of a score file's header; 0 when the bytes do not start with one.
  [[nodiscard]] static int HeaderRevision(std::span<const std::uint8_t> bytes);
  // The bytes of a score file, its header checked before anything more is read; an error
  // saying why for a file that is not a score or holds more than `largest` bytes.
  [[nodiscard]] static Expected<std::vector<std::uint8_t>> ReadScoreBytes(
      const std::filesystem::path& path, std::size_t largest);

  // The reports of the last load ("Error loading Load File Duplicate Tie.", ...).
  [[nodiscard]] const std::vector<std::string>& GetReports() const { return reports_; }
  [[nodiscard]] int GetRevision() const { return revision_; }

  // Ticks of the context per tick of the file.
  [[nodiscard]] static double ScaleForDivision(Tick crotchet, std::uint16_t division);
  [[nodiscard]] static ObjectAttributes UnpackDisplayFlags(std::uint16_t word);
  [[nodiscard]] static ObjectAttributes UnpackTrackFlags(std::uint16_t word);
  // The signed accidental count stored by a key-signature record.
  [[nodiscard]] static int KeyCountFromWords(std::int16_t sign, std::uint16_t count);
  // The alignment of a stored text-alignment code: 2 right, 6 centred, anything else left.
  [[nodiscard]] static int AlignmentFromFileCode(std::uint16_t code);

 private:
  // Each part of the file is read in a source of its own: qv2filereadersong.cpp (texts,
  // properties, fonts), ...staves.cpp (staves and tracks), ...events.cpp (globals, bar lines,
  // regions, MIDI events), ...notes.cpp, ...links.cpp (ties, slurs, tuplets, beams) and
  // ...symbols.cpp.
  void Read(io::ByteCursor& in);
  void ReadTexts(io::ByteCursor& in);
  void ReadProperties(io::ByteCursor& in);
  // The ticks per division of a property block: exact when the block keeps them, else from its
  // whole divisions per crotchet.
  [[nodiscard]] Tick TicksPerDivision(std::span<const std::uint8_t> block) const;
  void ReadFonts(io::ByteCursor& in);
  void ReadStaveBlocks(io::ByteCursor& in);
  std::shared_ptr<Stave> ProcessStave(std::span<const std::uint8_t> record);
  // Whether a stored value lies within the limits; a value outside is reported by its name.
  bool Within(int stored, int lowest, int highest, std::string_view name);
  // A stored buffer space held to what a page can lay out; a value outside is reported.
  int BufferSpace(int stored, const std::string& staveName);
  // A stored custom space factor held to what a page can lay out; a value outside is reported.
  int SpaceFactor(std::int32_t stored);
  // A page text's stored page: a page up to the page limit, one of the page sets or the text
  // tool's page still to be placed; anything else is reported and the text put on the first page.
  int TextPage(int stored);
  void ProcessStaveObject(std::uint16_t tag, std::span<const std::uint8_t> record,
                          const std::shared_ptr<Stave>& stave);
  void ReadGlobals(io::ByteCursor& in);
  void ProcessGlobal(std::uint16_t type, std::span<const std::uint8_t> record);
  // A tempo of the whole crotchets per minute, or of the exact microseconds per crotchet the
  // record keeps beside them.
  [[nodiscard]] std::shared_ptr<Tempo> ReadTempo(std::span<const std::uint8_t> record, Tick tick,
                                                 std::uint16_t whole) const;
  void ReadOldRecords(io::ByteCursor& in);
  void CreateDefaultStaves();
  void ReadExtras(io::ByteCursor& in);
  void ReadTrackBlocks(io::ByteCursor& in);
  std::shared_ptr<Track> ProcessTrack(std::span<const std::uint8_t> record);
  void ProcessMusicObject(io::ByteCursor& in, std::uint16_t code,
                          const std::shared_ptr<Track>& track);
  void ProcessNote(io::ByteCursor& in, std::span<const std::uint8_t> body, Tick codeTick,
                   const std::shared_ptr<Track>& track);
  // The aftertouch points that follow a note record. A point this program cannot have written
  // (before the note, or a pressure beyond a byte) means the count was damaged and the records
  // after it were taken as points: reported, and such points left out.
  AfterTouchList ReadAfterTouches(io::ByteCursor& in, std::size_t count);
  void ProcessOrnament(std::span<const std::uint8_t> body, const std::shared_ptr<Track>& track);
  void ProcessText(std::span<const std::uint8_t> body, const std::shared_ptr<Track>& track);
  void ProcessLyric(std::span<const std::uint8_t> body, const std::shared_ptr<Track>& track);
  // Guitar tabs and free symbols with the definitions they carry (qv2filereadersymbols.cpp).
  void ProcessGuitarTab(std::span<const std::uint8_t> body, const std::shared_ptr<Track>& track);
  void ProcessSymbol(std::span<const std::uint8_t> body, const std::shared_ptr<Track>& track);
  // The stave an object record names, or the current stave when the filter asks for it.
  [[nodiscard]] std::shared_ptr<Stave> RecordStave(std::size_t number) const;
  // Below the revision of stave-relative positions, a pitch is made relative to the clef in
  // force on the stave at the tick (the stave's default offset when none is found).
  [[nodiscard]] int StaveRelativePitch(int pitch, Tick tick, const Stave& stave) const;
  // The middle-C offset of the clef in force on the stave at the tick; the stave's default,
  // logged, when no clef is found.
  [[nodiscard]] int MidCOffsetAt(const Stave& stave, Tick tick) const;
  // End of song, repeat start, repeat end and double bar met as object records.
  void ProcessBarLineRecord(std::uint16_t code, std::span<const std::uint8_t> body);
  // The nine regions; the abstract region (40) is refused.
  void ProcessRegionRecord(std::uint16_t code, std::span<const std::uint8_t> body,
                           const std::shared_ptr<Track>& track);
  // Older files store region pitches from a fixed origin: made stave-relative by the clef.
  [[nodiscard]] int StaveRelativeRegionPitch(int pitch, const Stave& stave, Tick tick) const;
  void ProcessCurve(std::uint16_t code, std::span<const std::uint8_t> body,
                    const std::shared_ptr<Track>& track);
  void ProcessBeam(std::span<const std::uint8_t> body, const std::shared_ptr<Track>& track);
  // A controller, channel-pressure, pitch-wheel or system-exclusive record.
  void ProcessMidiEvent(io::ByteCursor& in, const io::MidiEventKind& kind,
                        std::span<const std::uint8_t> body, const std::shared_ptr<Track>& track);
  void ProcessLinks(std::span<const std::uint8_t> words, bool sevenLinks, Links& links,
                    const std::shared_ptr<Track>& track);
  std::shared_ptr<ITie> ConnectCurveLink(std::uint16_t number, bool rightSide, const char* count,
                                         std::uint16_t code, const std::shared_ptr<Track>& track);
  void ConnectLinks(const Links& links, const std::shared_ptr<MusicObjectImpl>& object);
  bool FixTie(const ConnectObject& placeholder);
  // A connector no note of the file joined is not in the song: that is told.
  void ReportIfNotPlaced(const ConnectObject& placeholder);
  void AddPlaceholder(int number, const std::shared_ptr<MusicObjectImpl>& connector,
                      const std::shared_ptr<Track>& track, const char* duplicateText);
  // The tick of a stored time; a time before the start of the song is put at its start, and told.
  [[nodiscard]] Tick ObjectTick(std::int64_t time);
  [[nodiscard]] Tick ScaledTicks(std::int64_t time) const;
  [[nodiscard]] bool Keeps(FilterBit bit) const;
  [[nodiscard]] bool KeepsPlacement() const;
  [[nodiscard]] std::shared_ptr<Stave> StaveAt(std::size_t number) const;
  // The stave of the index-th stave block of the file; none past the blocks read.
  [[nodiscard]] std::shared_ptr<Stave> StaveRead(std::size_t index) const;
  [[nodiscard]] std::shared_ptr<Stave> CurrentStave() const;
  void Report(const std::string& text);
  void Count(const std::string& kind) { ++counts_[kind]; }

  IQVContext* context_;
  std::string caption_;
  std::vector<std::string> reports_;
  Counts counts_;
  std::shared_ptr<ISong> song_;
  std::vector<std::shared_ptr<Stave>> staveTable_;
  std::vector<std::shared_ptr<Stave>> stavesRead_;  // one per stave block, in file order
  // The staves and tracks the song held before the load: a block joins one of these by name,
  // never a stave or track another block of the same file made.
  std::vector<std::shared_ptr<Stave>> staveJoins_;
  std::vector<std::shared_ptr<Track>> trackJoins_;
  std::vector<std::shared_ptr<ConnectObject>> placeholders_;
  std::shared_ptr<Stave> defaultStave_;
  const Filter* filter_ = nullptr;
  int revision_ = 0;
  double scale_ = 1.0;
  Tick tickOffset_ = 0;
  Tick barTick_ = 0;
  int lowestPitch_ = 10;
  int highestPitch_ = 75;
};

}  // namespace qv
