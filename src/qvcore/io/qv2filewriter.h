#pragma once
// Writes a song as a .qvw score file: the header and revision, the song texts, the property
// block, the division and fonts, the stave blocks with their clefs and key signatures, the
// globals list (time signatures, tempi, end of song, repeat marks, double bars, pads, custom
// spaces), the connectors of the extras list (and texts on no track) and the track blocks with
// their notes, ornaments, regions, MIDI events, lyrics and texts. Save writes revision 77,
// Export 74. A partial save (whole song false) keeps only what is selected, as the clipboard and
// Save as Special need.
//
// The file is built in memory and put into place through a temporary file in the same folder
// and a rename; any failed write, flush or close leaves the previous file as it was.
// Guitar tabs and symbols carry a copy of their definitions. Window thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"
#include "qvcore/io/bytewriter.h"
#include "qvcore/io/longnotesplit.h"
#include "qvcore/model/openhashindex.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/notes/soundingkeys.h"

namespace qv {

class Beam;
class EventImpl;
class Filter;
enum class FilterBit : std::size_t;
class GuitarTab;
class IPersistable;
class IQVContext;
class ISelectable;
class JumpImpl;
class RegionImpl;
class ISong;
class MusicObjectImpl;
class Lyric;
class Note;
class OrderedObjectList;
class Ornament;
class Stave;
class Text;
class Symbol;
class Track;

class QV2FileWriter {
 public:
  QV2FileWriter(IQVContext* context, std::string caption);

  // An error (and the previous file untouched) when the revision is below 24, the song has
  // more staves than the file can number, a note lies outside the pitches a score keeps (the
  // error names the bar and stave of the first), a note too long for one record cannot be
  // written as tied segments that sound as it does, or the file cannot be written completely.
  [[nodiscard]] Expected<void> SaveFile(ISong* song, const std::filesystem::path& path,
                                        Tick startTick, int revision, bool wholeSong,
                                        const Filter* filter);
  // The bytes SaveFile writes (clipboard, tests); an error below revision 24, without a song,
  // or when the staves to write (all, or those of the selection) are more than a file numbers.
  [[nodiscard]] Expected<std::vector<std::uint8_t>> SaveBytes(ISong* song, Tick startTick,
                                                              int revision, bool wholeSong,
                                                              const Filter* filter);

  [[nodiscard]] static std::uint16_t PackDisplayFlags(const MusicObjectImpl& object);
  // The same with the accidental given in place of the object's own.
  [[nodiscard]] static std::uint16_t PackDisplayFlags(const MusicObjectImpl& object,
                                                      std::int32_t accidental);
  [[nodiscard]] static std::uint16_t PackTrackFlags(const Track& track);
  // The link number given out after `number`: 254 is followed by 256, so 255 never appears.
  [[nodiscard]] static std::uint16_t NextLinkNumber(std::uint16_t number);
  // Why `count` staves cannot all be stored, the text led by `whose` ("the song has"): a
  // record keeps a stave's number in one byte, so only 256 staves read back. Empty when they can.
  [[nodiscard]] static std::string UnstorableStaves(std::size_t count, std::string_view whose);

 private:
  void WriteHeader(io::ByteWriter& out) const;
  void WriteTexts(io::ByteWriter& out) const;
  void WriteProperties(io::ByteWriter& out) const;
  void WriteFonts(io::ByteWriter& out) const;
  [[nodiscard]] bool WritesStave(const Stave& stave) const;
  void SaveStave(io::ByteWriter& out, const Stave& stave);
  void SaveStaveObject(io::ByteWriter& out, const std::shared_ptr<IPersistable>& object) const;
  void SaveTimeAndTempo(io::ByteWriter& out, const std::shared_ptr<IPersistable>& object) const;
  // An object of a list to write with the track it is on (none when on none).
  struct Placed {
    Track* track;
    const std::shared_ptr<IPersistable>* object;
  };
  // Calls visit with each music object of the list to write (all, or those selected) and its
  // element, in the list's order.
  template <typename Visit>
  void ForEachToWrite(const OrderedObjectList& list, Visit visit) const;
  // The objects of the list to write in the list's order, each looked at once for all the
  // track blocks.
  [[nodiscard]] std::vector<Placed> ObjectsToWrite(const OrderedObjectList& list) const;
  // The notes to write; those of a selection mark their tracks and staves to be written.
  [[nodiscard]] std::vector<Placed> NotesToWrite() const;
  void SaveTrackExtras(io::ByteWriter& out, const Track& track, const std::vector<Placed>& extras,
                       const std::vector<Placed>& notes);
  // The ties between the segments of the track's notes (of those to write) too long for one
  // record, numbered as the extras' connectors are; each such note is entered in splitNotes_.
  void SaveSegmentTies(io::ByteWriter& out, const Track& track, const std::vector<Placed>& notes);
  void SaveTrack(io::ByteWriter& out, const Track& track, const std::vector<Placed>& notes);
  // Fetches what the track's walk of the notes reaches a little later (SaveTrack).
  void FetchAhead(const Track& track, const std::vector<Placed>& notes, std::size_t current) const;
  // The texts of the text list on `track`; with none, those on no track of the song, which
  // go to the extras list: it is read without a track, so they come back as they were.
  void SaveTexts(io::ByteWriter& out, const Track* track);
  void SaveObject(io::ByteWriter& out, const std::shared_ptr<IPersistable>& object);
  // The record of an object known to be written.
  void WriteObject(io::ByteWriter& out, const std::shared_ptr<IPersistable>& object);
  void SaveNote(io::ByteWriter& out, const std::shared_ptr<Note>& note);
  // True the first time a note of the id is written.
  [[nodiscard]] bool FirstWriteOf(std::uint64_t id);
  [[nodiscard]] bool KeepsNote(const Note& note) const;
  // The note's record as one segment: what SaveNote writes for a note that fits it.
  [[nodiscard]] io::RecordBuffer NoteRecord(const Note& note) const;
  // The aftertouch points a note record announces, and the points after the record.
  [[nodiscard]] std::uint16_t PointCount(const Note& note) const;
  void SavePoints(io::ByteWriter& out, const Note& note) const;
  // The records of a note written as tied segments: the first keeps the note's links but its tie
  // onward, and its aftertouch points; the last its tie onward.
  void SaveSegments(io::ByteWriter& out, const Note& note,
                    const std::vector<io::NoteSegment>& segments,
                    const std::vector<std::uint16_t>& ties) const;
  // Counts a note outside the pitches a score keeps and keeps the earliest such note.
  void CountOutOfRange(const std::shared_ptr<Note>& note);
  // "2 notes lie outside the pitches a score file keeps (F0 to A9), the first in bar 3 of
  // stave "Voice"", bars counted from 1.
  [[nodiscard]] std::string OutOfRangeReason() const;
  // "a note of 40000 crotchets in bar 2 of stave "Voice" cannot be written as tied notes that
  // sound as it does", bars counted from 1.
  [[nodiscard]] std::string UnkeptLengthReason() const;
  // The note's bar, counted from 0.
  [[nodiscard]] Bar BarOf(const Note& note) const;
  void SaveOrnament(io::ByteWriter& out, const std::shared_ptr<Ornament>& ornament) const;
  // A controller, channel-pressure, pitch-wheel or system-exclusive record.
  void SaveMidiEvent(io::ByteWriter& out, const EventImpl& event) const;
  // Nothing for a text over 32,704 bytes or a lyric over 32,706: the length word cannot hold
  // their records (a warning is logged).
  void SaveText(io::ByteWriter& out, const std::shared_ptr<Text>& text) const;
  void SaveLyric(io::ByteWriter& out, const std::shared_ptr<Lyric>& lyric) const;
  // Guitar tabs and free symbols with their definitions (qv2filewritersymbols.cpp). One whose
  // definition is not loaded, or cannot be stored, is left out with a warning, once per name
  // and save.
  void SaveGuitarTab(io::ByteWriter& out, const std::shared_ptr<GuitarTab>& tab);
  void SaveSymbol(io::ByteWriter& out, const std::shared_ptr<Symbol>& symbol);
  void WarnUnsaved(const std::string& kind, const std::string& name, const std::string& reason);
  // Bar lines met in a track's lists, and the nine regions, as object records.
  void SaveJump(io::ByteWriter& out, const JumpImpl& jump) const;
  void SaveRegionObject(io::ByteWriter& out, const RegionImpl& region) const;
  void SaveConnector(io::ByteWriter& out, const std::shared_ptr<MusicObjectImpl>& connector);
  void PutLinks(io::RecordBuffer& record, std::size_t offset, const MusicObjectImpl& object) const;
  [[nodiscard]] std::uint16_t LinkWord(const MusicObjectImpl* connector) const;
  [[nodiscard]] std::uint32_t StoredTime(Tick tick) const;
  // The position of the stave among the stave blocks written; 0 when it has none there.
  [[nodiscard]] std::uint16_t StaveIndex(const Stave* stave) const;
  [[nodiscard]] bool Keeps(FilterBit bit) const;
  [[nodiscard]] bool KeepsPlacement() const;
  [[nodiscard]] bool IsSelected(const std::shared_ptr<IPersistable>& object) const;
  [[nodiscard]] bool InSelection(const ISelectable* object) const;
  // Every live note of the beam is selected.
  [[nodiscard]] bool AllNotesSelected(const Beam& beam) const;
  // Between two objects of a copy of the selection: a signal stops it there. A save of the
  // whole song runs to its end.
  void StopPointOfCopy() const;
  // The object's track when it is one of the song's tracks, else none.
  [[nodiscard]] const Track* TrackOf(const IPersistable& object) const;

  IQVContext* context_;
  std::string caption_;
  std::map<std::uint64_t, std::uint16_t> connectorNumbers_;
  [[nodiscard]] NotePitch WrittenPitch(const Note& note) const;

  // The ids of the notes written, and the selection of a partial save: looked up once per
  // object, in flat arrays with no block per entry.
  OpenHashIndex<std::uint64_t> writtenNotes_;
  OpenHashIndex<const ISelectable*> selected_;
  // A copy of part of the song: the key each note sounds there, which the copy's notes carry
  // as accidentals of their own (hidden where none was written).
  SoundingKeys::Keys heard_;
  std::vector<const Stave*> stavesWritten_;
  std::set<std::string> unsavedNames_;
  ScorePitchLimits pitchLimits_;
  std::size_t notesOutOfRange_ = 0;
  std::shared_ptr<Note> firstOutOfRange_;
  // A note too long for one record: its segments and the link numbers of the ties between them.
  struct SplitNote {
    std::vector<io::NoteSegment> segments;
    std::vector<std::uint16_t> ties;
  };
  std::map<std::uint64_t, SplitNote> splitNotes_;
  std::shared_ptr<Note> firstUnkeptLength_;
  std::uint16_t nextLinkNumber_ = 1;
  ISong* song_ = nullptr;
  const Filter* filter_ = nullptr;
  Tick startTick_ = 0;
  int revision_ = 0;
  bool wholeSong_ = true;
};

}  // namespace qv
