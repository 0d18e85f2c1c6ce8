#pragma once
// The room the objects of the song's note list take on the staves shown on a device, read once
// for a layout: the ink boxes of each note, the glyph box of each rest and the extent of each
// syllable, in list order. The walks of a page's systems read them from their start ticks on;
// a system starts where the last one's walk ended or at the bar it could not hold, so the pieces
// of that bar are read once for both walks, and those before the latest start are let go. The
// notes of a tick are walked once to find the chords of all of them. Window thread only: the
// song must not change while the pieces are kept.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"
#include "qvcore/layout/tickroom.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/notes/chordnotes.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class ISong;
class Lyric;
class MusicObjectImpl;
class Note;
class Ornament;
class Stave;

class ObjectRoom {
 public:
  // One part of an object's room: on the lines of the heads or on those of the words.
  struct Piece {
    OrderKey key;
    Tick tick;
    bool words;
    TickRoom::Line line;
    TickRoom::Steps steps;
    int left;
    int right;
  };

  ObjectRoom(const std::shared_ptr<const ISong>& song, graphics::OutputDeviceType device, int gap);

  // Whether these are the pieces of the song on the device at the line gap.
  [[nodiscard]] bool Of(const std::shared_ptr<const ISong>& song, graphics::OutputDeviceType device,
                        int gap) const;

  // The place of the first piece of the objects from the start tick on; the pieces before it
  // are let go, and a start before the first piece kept reads the list afresh from there.
  [[nodiscard]] std::size_t Start(Tick start);
  // The piece at a place at or after the last start's, read from the list the first time;
  // null past the list's end.
  [[nodiscard]] const Piece* At(std::size_t place);

 private:
  void Restart(OrderKey key);
  // Reads the next object of the list: its pieces when it takes room, none otherwise.
  void ReadNext();
  // The object's stave when it is shown on the device; null otherwise.
  [[nodiscard]] std::shared_ptr<const Stave> ShownStave(const MusicObjectImpl& object) const;
  // The note of the list element just read.
  void AddNote(OrderedObjectList::const_iterator element, const Note& note, const Stave& stave);
  // The chord of the note on its stave: the notes at its tick on the stave, gathered for every
  // stave of the tick when the first of them is read.
  [[nodiscard]] const ChordNotes& ChordOf(const Note& note, const Stave& stave,
                                          OrderedObjectList::const_iterator element);
  // False when the song is gone.
  bool GatherChords(Tick tick, OrderedObjectList::const_iterator element);
  // The list's first element filed at or after the tick's first key: found back from the
  // element of a note filed under the tick, which the walk has just read.
  [[nodiscard]] OrderedObjectList::const_iterator TickStart(
      Tick tick, OrderedObjectList::const_iterator element) const;
  // The chord of the tick gathered on the stave; an empty one joins them for a stave without.
  [[nodiscard]] ChordNotes& ChordOn(const Stave* stave);
  // The note value and dots of the note's length, found once for each length.
  [[nodiscard]] DottedNoteType WrittenValue(const Note& note);
  void AddRest(OrderKey key, const Ornament& rest, const Stave& stave);
  void AddSyllable(OrderKey key, const Lyric& lyric, const Stave& stave);

  std::weak_ptr<const ISong> song_;
  const OrderedObjectList& list_;
  graphics::OutputDeviceType device_;
  int gap_;
  // The size of each rest glyph met, at the line gap.
  std::map<SymbolIndex, geom::Size<int>> restGlyphs_;
  // The written values of the lengths met (a length with whether double dots are allowed), for
  // the song's crotchet when they were found.
  std::unordered_map<std::int64_t, DottedNoteType> values_;
  Tick valuesCrotchet_ = 0;
  // The chords of the tick last gathered, by stave: the first chordsUsed_ hold it, the rest
  // keep their room for the next tick.
  std::optional<Tick> chordsTick_;
  std::vector<std::pair<const Stave*, ChordNotes>> chords_;
  std::size_t chordsUsed_ = 0;
  std::vector<Piece> pieces_;
  std::vector<Note::InkBox> boxes_;  // the ink of the note being read, its room kept
  std::size_t dropped_ = 0;          // pieces let go before the first of pieces_
  bool started_ = false;
  OrderedObjectList::const_iterator next_;  // the first object not read
};

}  // namespace qv
