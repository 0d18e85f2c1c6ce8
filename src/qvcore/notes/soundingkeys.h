#pragma once
// The MIDI key each note of a song sounds, as the player and the MIDI export give it, and the
// repair that keeps those keys when notes move. A note with an accidental of its own sounds
// that accidental; one without reads what a reader of its stave reads (BarAccidentals): the
// accidental shown last on its stave and step at an earlier tick of its bar, whichever track
// shows it, or else its stave's key signature. A note that continues a tie chain sounds
// inside the chain's first note; the accidental it shows holds on like any other.
//
// Window thread only (or the auto-layout job while the window thread waits).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/isoundkeeper.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/notesbystave.h"
#include "qvcore/notes/stavekeys.h"

namespace qv {

class ISong;
class Note;
class Stave;

class SoundingKeys {
 public:
  // Key (0..127 and beyond before clamping) by the id of each note.
  using Keys = SoundKeys;
  // A stave and one of its bars.
  using StaveBar = std::pair<const Stave*, Bar>;
  // A bar and the ticks it spans, from its first to the next bar's first.
  struct BarSpan {
    Bar bar = 0;
    Tick start = 0;
    Tick next = 0;
  };
  // A note a measure leaves out, as though it were not written.
  using Unwritten = std::function<bool(const Note& note)>;
  // Notes of one stave in one bar, in list order.
  using BarNotes = std::vector<Note*>;
  // One line (a step of the stave) of those notes.
  struct Line {
    std::int32_t step = 0;
    bool plain = true;
    std::size_t sounding = 0;
  };
  // What the lines of a stave's notes in a bar are: how many of those notes sound, as LinesOf
  // counts them, and the steps of the lines that do not read plain, in order.
  struct StaveLines {
    std::size_t sounding = 0;
    std::vector<std::int32_t> notPlain;
  };
  // The key a note kept is to sound; none leaves it as it is.
  using Wanted = std::function<std::optional<std::int32_t>(const Note& note)>;
  class Reader;

  SoundingKeys(const ISong& song, Tick crotchet, bl::TimeSigUtils::Meter meter);
  // In the song's crotchet and the default meter, as the player reads it.
  [[nodiscard]] static SoundingKeys Of(const ISong& song);
  // Of(song) once its notes or key signatures changed, while no time signature was added,
  // removed or changed since these keys were made: the bar found last is known again while the
  // song's time signatures stand in the same list and its crotchet and default meter are the same.
  [[nodiscard]] SoundingKeys Renewed() const;

  // The key of each note that starts a sound, without the notes `unwritten` names.
  [[nodiscard]] Keys Measure(const Unwritten& unwritten = {}) const;
  // Measure's keys and the key of each note that continues a tie chain: the chain's.
  [[nodiscard]] Keys MeasureWithTiedNotes() const;
  // Measure's keys, in one walk with the key of each note that continues a tie chain (the
  // chain's) put into `chains`.
  [[nodiscard]] Keys Measure(Keys& chains) const;
  // The keys of the notes that start a sound in the ticks from the first of a bar to before
  // `to`, read from that bar's first tick on, without the notes `unwritten` names.
  [[nodiscard]] Keys Measure(Tick from, Tick to, const Unwritten& unwritten = {}) const;
  // Gives an accidental of its own, shown, to each note of `keys` that would sound another key,
  // or whose key would depend on which note of its stave and bar holds the accidental (one
  // struck at the same tick, or one of another track). Notes not in `keys` are left as they
  // are. Answers how many notes changed.
  int Keep(const Keys& keys) const;
  // The same for the notes in the ticks from the first of a bar to before `to`.
  int Keep(const Keys& keys, Tick from, Tick to) const;
  // The notes of the stave (by id) in the bar: one pass over the bar's objects serves every
  // line (a step of the stave), as a note reads the accidentals of its own line alone. Once the
  // bars walked so add up to the song's note list, the notes of every stave are gathered in one
  // walk of the list, and each bar asked for after reads its stave's notes alone.
  [[nodiscard]] BarNotes NotesOfStave(const BarSpan& bar, ObjectId stave) const;
  // The same into `notes`, whose room is kept.
  void NotesOfStave(const BarSpan& bar, ObjectId stave, BarNotes& notes) const;
  // Before a note may change its stave or tick unseen by the note list: the notes gathered by
  // stave are let go, and gathered again only once the bars walked add up to the list again.
  void NotesMayMove() const;
  // Measure and Keep for the notes of one line of the bar, among its stave's notes there
  // (NotesOfStave). Measure adds the keys of notes `into` does not hold and answers how many
  // notes it read.
  std::size_t Measure(const BarSpan& bar, const BarNotes& notes, std::int32_t step,
                      const Unwritten& unwritten, Keys& into) const;
  int Keep(const BarSpan& bar, const BarNotes& notes, std::int32_t step,
           const Wanted& wanted) const;
  // The key (track offset included) a note sounds on a line that holds no accidental in its
  // bar, when it continues no tie chain: its own accidental, else its stave's key. None for a
  // note that does not sound.
  [[nodiscard]] std::optional<std::int32_t> PlainKey(const Note& note) const;
  // The lines among `notes` (NotesOfStave), the notes `unwritten` names left out, in step
  // order: whether each reads plain, each of its notes sounding its PlainKey (none shows an
  // accidental of its own and none is tied), and how many of its notes sound, as Measure
  // counts them where it does.
  [[nodiscard]] std::vector<Line> LinesOf(const BarNotes& notes, const Unwritten& unwritten) const;
  // LinesOf for the notes of the stave (by id) in the bar, told in one pass over the bar without
  // collecting its notes, into `lines`, whose room is kept.
  void LinesOf(const BarSpan& bar, ObjectId stave, const Unwritten& unwritten,
               StaveLines& lines) const;
  // How many notes of the line among `notes` sound, the notes `unwritten` names left out.
  [[nodiscard]] static std::size_t SoundingOn(const BarNotes& notes, std::int32_t step,
                                              const Unwritten& unwritten);
  // Whether no note of the line among `notes` shows an accidental of its own: each then sounds
  // its PlainKey unless it continues a tie chain.
  [[nodiscard]] static bool ShowsNoAccidental(const BarNotes& notes, std::int32_t step);
  // Whether the note shows an accidental of its own.
  [[nodiscard]] static bool ShowsOwnAccidental(const Note& note);
  // Whether the note shows an accidental of its own or is tied: what the other notes of its line
  // read, or what it reads, may depend on it. The notes of a line none of which does read plain.
  [[nodiscard]] static bool MarksItsLine(const Note& note);
  // The note the object is, if it is one.
  [[nodiscard]] static const Note* AsNote(const IPersistable* object);

  // The key (without the track's offset) a note written so at the tick on the stave sounds: its
  // own accidental, else the one its stave shows last on its step earlier in the bar, else the
  // stave's key. What a readout, a preview or an edit of a place or a pitch works from. The note
  // `leftOut` is read as though it were not written.
  [[nodiscard]] std::int32_t WrittenKey(const Stave* stave, const NotePitch& pitch, Tick tick,
                                        const Note* leftOut = nullptr) const;
  // The offset of the track a note sounds on; none for a note that does not sound.
  [[nodiscard]] static std::optional<std::int32_t> OffsetOf(const Note& note);
  // The key (without the track's offset) the note sounds: inside the tie chain it continues,
  // else as written (WrittenKey). What a readout, a comparison or an edit of the note shows.
  [[nodiscard]] static std::int32_t KeyOfNote(const ISong& song, const Note& note);

  // The bar that holds the tick.
  [[nodiscard]] Bar BarOf(Tick tick) const { return BarAround(tick).bar; }
  // The bar that holds the tick, with its ticks.
  [[nodiscard]] BarSpan SpanOf(Tick tick) const { return BarAround(tick); }
  // The keys of those notes of `keys` that stand in one of the bars.
  [[nodiscard]] Keys Within(const Keys& keys, const std::set<StaveBar>& bars) const;
  // The first element of the song's note list at or after the tick.
  [[nodiscard]] OrderedObjectList::const_iterator FirstAt(Tick tick) const;

 private:
  class Walk;
  class KeepWalk;

  // Calls visit(note, ofTrack) with each note of the stave (by id) in the bar, in list order;
  // ofTrack tells whether the note belongs to a track.
  template <typename Visit>
  void ForEachNoteOfStave(const BarSpan& bar, ObjectId stave, Visit visit) const;

  // The keys of the notes that continue a tie chain go into `chains` unless it is null.
  [[nodiscard]] Keys MeasureFromStart(Keys* chains, const Unwritten& unwritten) const;
  // Adds the keys of the notes from `first` to before `to` to `keys`, the chains' to `chains`
  // unless it is null.
  void MeasureRange(Keys& keys, OrderedObjectList::const_iterator first, Tick start, Tick to,
                    Keys* chains, const Unwritten& unwritten) const;
  [[nodiscard]] int KeepRange(const Keys& keys, OrderedObjectList::const_iterator first, Tick start,
                              Tick to) const;
  // The bar that holds the tick; the notes of a bar, met one after another, ask for the same.
  [[nodiscard]] const BarSpan& BarAround(Tick tick) const;
  [[nodiscard]] BarSpan SpanOfBar(Bar bar) const;

  const ISong& song_;
  Tick crotchet_;
  bl::TimeSigUtils::Meter meter_;
  StaveKeys staveKeys_;
  Tick tieTolerance_ = 2;
  std::uint64_t globalsChanges_ = 0;
  mutable BarSpan lastBar_;
  // The elements of the note list walked for the notes of one stave in a bar (NotesOfStave).
  mutable std::size_t walkedForStaves_ = 0;
  mutable NotesByStave byStave_;
  // The count of the note list's changes when its notes were gathered by stave; none while
  // they are not.
  mutable std::optional<std::uint64_t> gatheredAt_;
};

// The keys of notes asked for one at a time, as the player meets them from any tick on: each
// note reads the notes written before it in its bar, whether they are asked for or not. Asked
// in tick order, a note costs the notes between it and the last one asked; a note earlier
// than that one, or one asked after the song's note list changed, starts the reading again
// at its bar.
class SoundingKeys::Reader {
 public:
  // The keys must outlive the reader.
  explicit Reader(const SoundingKeys& keys);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // The key a note of a track sounds: its own, or the key of the tie chain it continues.
  [[nodiscard]] std::int32_t KeyOf(const Note& note);

 private:
  void StartAt(Tick tick);
  // The key of the first note of the chain a note continues.
  [[nodiscard]] std::int32_t KeyOfChain(const Note& note) const;

  const SoundingKeys& keys_;
  std::unique_ptr<Walk> walk_;
  OrderedObjectList::const_iterator next_;
  Tick asked_ = 0;
  std::uint64_t changes_ = 0;
};

}  // namespace qv
