#pragma once
// What the notes of a song sound, kept across one operation at the cost of the bars it
// touches. A note reads the accidentals of its own line (its stave's step) in its bar, so the
// keeper works on lines of bars, measuring those of one stave in one bar together: they are
// measured when the operation first adds, removes or changes a note of that stave and bar,
// just before it does (Touch, from the undo recording); those of a stave-bar a note only moved
// to are measured when the operation is kept, the notes the operation touched left out. The
// operation's first note, when it shows no accidental of its own and is not tied, is touched
// alone: no other note reads it, so its stave-bar is measured only once another object is
// touched or keeping needs it, and a one-note edit that leaves it so reads no bar. A time
// signature added, removed or changed, or a default meter changed, moves bar lines: then the
// whole song is measured once, with the bar each note stood in. A line where no note shows an
// accidental of its own or is tied is read plain: each of its notes sounds its plain key
// (SoundingKeys::PlainKey), found when it is asked for, until a key, a track's offset or bar
// lines are about to change.
//
// When the operation is kept, on the lines of the bars it touched (where a note came, went,
// moved, was re-spelt or changed bar, before and after) a note whose pitch the operation left
// as it was keeps the key it sounded when the operation opened; a note the operation added or
// re-pitched sounds what the operation said (SoundAs), else what it reads. Each note kept that
// would read otherwise gets a shown accidental of its own. A line read plain that the
// operation changed through its touched notes alone is kept from those notes: every other
// note of it still shows no accidental and sounds its plain key.
//
//   keeper.Open(song, undo.UndoCount());  // when the operation opens
//   keeper.Touch(kind, object);           // before the operation records an object
//   keeper.SoundAs(id, 66);               // a pasted, recorded or scaled note
//   keeper.Keep(undo);                    // once or more while it is open
//
// Window thread only.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qvcore/foundation/poolallocator.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/isoundkeeper.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/undoobject.h"
#include "qvcore/notes/notesbystave.h"
#include "qvcore/notes/soundingkeys.h"

namespace qv {

class ISong;
class IUndo;
class IUndoable;
class Note;

class SoundKeeper : public ISoundKeeper {
 public:
  // Opens an operation of the song, measuring nothing yet; one open before is forgotten.
  // `recorded` counts the undo entries.
  void Open(const ISong& song, std::uint64_t recorded) override;
  // Forgets the open operation.
  void Close() override;
  [[nodiscard]] bool IsOpen() const override { return song_ != nullptr; }

  // Before the open operation records an object of its song added, deleted or changed: the
  // bar of a note is measured unless it was, a time signature moves bar lines.
  void Touch(UndoKind kind, const IUndoable& object) override;

  // The key (track offset included) a note the open operation adds or re-pitches sounds.
  void SoundAs(ObjectId id, std::int32_t key) override;

  // Keys measured before the operation touched anything stand for every bar it touches: no
  // stave-bar is measured apart. Once it touched something, or while none is open, the keys are
  // only held for the caller until the next operation.
  const SoundKeys& HearAll(SoundKeys keys) override;

  // Room for about `count` more notes touched without growing note by note; for those a
  // deletion touches, room for the keys of as many notes beside them.
  void Expect(std::size_t count, UndoKind kind) override;

  // Before the key of the stave changes from the tick up to the open song's next key signature
  // on it (KeyChanges); nothing while no operation is open.
  void KeyChangesFrom(const Stave& stave, Tick tick) override;

  // Keeps what the notes of the touched bars sounded when the operation opened; nothing when
  // no operation is open or nothing was recorded since the last call, its own changes left
  // out. Answers how many notes were given an accidental.
  int Keep(const IUndo& undo) override;

  // The notes measured since the operation opened: what keeping it costs.
  [[nodiscard]] std::size_t NotesMeasured() const override { return notesMeasured_; }

  // The elements of the note list read for key changes since the operation opened.
  [[nodiscard]] std::size_t KeyChangeReads() const override {
    return ahead_.Walked() + keyChangeReads_;
  }

 private:
  // Where a note stands and how it is written; the first tick of its bar.
  struct Place {
    ObjectId stave = 0;
    Tick tick = 0;
    Tick bar = 0;
    NotePitch pitch;
    bool shown = false;
    bool operator==(const Place&) const = default;
  };
  // A note the operation touched, with its place before (none for a note it added) and the key
  // it sounded there where it was found without measuring its line note by note: on a line read
  // plain, or as the operation's note touched alone (KeyBeforeAlone). The key the operation
  // declared for it (SoundAs) once it was touched.
  struct Touched {
    std::shared_ptr<const Note> note;
    std::optional<Place> before;
    std::optional<std::int32_t> keyBefore;
    std::optional<std::int32_t> declared;
  };
  // One line of one bar: the stave by id, the bar's first tick, the step.
  struct LineBar {
    ObjectId stave = 0;
    Tick bar = 0;
    std::int32_t step = 0;
    auto operator<=>(const LineBar&) const = default;
  };
  // The lines of one stave in one bar.
  struct StaveBar {
    ObjectId stave = 0;
    Tick bar = 0;
    auto operator<=>(const StaveBar&) const = default;
  };
  // How the lines of a stave-bar were measured: those of the steps listed (in order) note by
  // note, the others read plain; every one note by note once heard.
  struct Measurement {
    std::vector<std::int32_t> notPlain;
    bool heard = false;
  };
  // A touched note where it stands now, by its line; whether it stands or is written otherwise
  // than before (or was added).
  struct OnLine {
    LineBar line;
    const Note* note = nullptr;
    bool changed = false;
  };
  using TouchedOn = std::vector<OnLine>;
  // Touched lines of one stave-bar, its notes read when it is measured or kept.
  struct StaveBarLines {
    StaveBar staveBar;
    std::span<const LineBar> lines;
    SoundingKeys::BarSpan span;
  };

  // Bar lines as the song counts them now.
  [[nodiscard]] const SoundingKeys& Sounding();
  [[nodiscard]] static Place PlaceOf(const Note& note, const SoundingKeys& sounding);
  // PlaceOf without its bar.
  [[nodiscard]] static Place WrittenPlace(const Note& note);
  [[nodiscard]] std::optional<Place> PlaceNow(const Note& note, const SoundingKeys& now) const;
  void TouchNote(UndoKind kind, const Note& note);
  // Whether the note may be touched alone: the operation's first, measuring nothing yet, and
  // marking no line (SoundingKeys::MarksItsLine).
  [[nodiscard]] bool MayTouchAlone(const Note& note) const;
  void TouchAlone(UndoKind kind, const Note& note, std::shared_ptr<const Note> shared);
  // Measures the stave-bar the note touched alone stood in, once another object is touched or
  // keeping needs it: the note marked no line, so the others of its stave-bar read what they
  // read when it was touched. A note added alone stood in none. Bar lines as `barLines` counts
  // them, else as the song counts them now.
  void MeasureAlone(const SoundingKeys* barLines = nullptr);
  // Whether keeping the note touched alone changes nothing: it marks no line, and is gone, or
  // wanted in no key, or sounds the key it is wanted in.
  [[nodiscard]] bool KeptAlone(const SoundingKeys& after);
  // The key the note touched alone sounded where it stood, read among the notes there now: those
  // it stood among then. None for a note added or one that did not sound.
  [[nodiscard]] std::optional<std::int32_t> KeyBeforeAlone(const SoundingKeys& sounding) const;
  // The line of a place, in bars as `sounding` counts them.
  [[nodiscard]] LineBar LineBarOf(const Place& place, const SoundingKeys& sounding) const;
  [[nodiscard]] bool Measured(const StaveBar& staveBar) const;
  // Whether the line was read plain: its notes' keys are found when asked for.
  [[nodiscard]] bool ReadPlain(const LineBar& line) const;
  // Before the key of the stave (by id) changes from `from` up to `until` (a key signature
  // placed, moved, given another key or removed): the lines of the bars its notes there stand
  // in are measured and count as touched.
  void KeyChanges(ObjectId stave, Tick from, Tick until);
  // Whether the stave's notes from `from` up to `until` were read for a key change already.
  [[nodiscard]] bool KeyChangesRead(ObjectId stave, Tick from, Tick until) const;
  // How far from `from` on the stave's notes were read for a key change that started at or
  // before it.
  [[nodiscard]] Tick KeyChangesReadUntil(ObjectId stave, Tick from) const;
  // The lines of a stave-bar are read plain where they can be (`plainKept`), else measured note
  // by note.
  void Measure(const SoundingKeys& sounding, const StaveBar& staveBar, bool plainKept = true);
  void Measure(const SoundingKeys& sounding, const SoundingKeys::BarSpan& span,
               const SoundingKeys::BarNotes& notes, const StaveBar& staveBar,
               bool plainKept = true);
  // Before what a note of a line read plain sounds may change (a key, a track's offset or bar
  // lines): the keys its notes sound now are kept note by note. Bar lines as `barLines` counts
  // them, else as the song counts them now.
  void HearPlainLines(const SoundingKeys* barLines = nullptr);
  // The notes the operation touched, left out of a measure; none while it touched none, so
  // that its first note asks nothing of each note.
  [[nodiscard]] SoundingKeys::Unwritten TouchedNotes() const;
  [[nodiscard]] bool MeterChanged() const;
  // Before bar lines move: every note measured, with the bar it stands in.
  void MeasureAll(const SoundingKeys& sounding);
  // The lines touched (in order, each once) into `touchedLines_`, and the touched notes in the
  // song by the line each stands on now (in order) into `touchedOn_`.
  void TouchedLines(const SoundingKeys& after);
  // The key a note of a touched line is to sound; none for one left to read.
  [[nodiscard]] std::optional<std::int32_t> Wanted(const Note& note, bool plainLine,
                                                   const SoundingKeys& after) const;
  // Whether a note that reads its key reads the key it is wanted in (Wanted), or is wanted in
  // none.
  [[nodiscard]] bool ReadsWhatIsWanted(const Note& note, bool plainLine,
                                       const SoundingKeys& after) const;
  // Whether a note of a line read plain is one the operation neither touched nor heard nor
  // declared: it sounds its plain key still.
  [[nodiscard]] bool SoundsPlainStill(ObjectId id) const;
  // Whether keeping the line would change nothing: it shows no accidental and each note that
  // reads its key is wanted in the key it sounds, or in none.
  [[nodiscard]] bool KeptAsItIs(const SoundingKeys& after, const SoundingKeys::BarNotes& notes,
                                const LineBar& line) const;
  // KeptAsItIs for a line read plain, from the touched notes on it (`onLine`) alone: each other
  // note of it shows no accidental and sounds its plain key still, while every note the
  // operation declared is one it touched (`declaredTouched`).
  [[nodiscard]] bool PlainKeptAsItIs(const SoundingKeys& after, std::span<const OnLine> onLine,
                                     bool declaredTouched) const;
  // The stave-bars of the touched lines (`lines`, in order) whose notes keeping them reads:
  // each one not measured yet, or with a line not kept from its touched notes alone.
  [[nodiscard]] std::vector<StaveBarLines> StaveBarsToRead(const SoundingKeys& after,
                                                           std::span<const LineBar> lines,
                                                           const TouchedOn& touchedOn) const;
  // Keeps the lines (of one stave-bar) that would change; answers how many notes changed.
  int KeepLines(const SoundingKeys& after, const SoundingKeys::BarSpan& span,
                const SoundingKeys::BarNotes& notes, std::span<const LineBar> lines);

  const ISong* song_ = nullptr;
  Tick crotchet_ = 0;
  bl::TimeSigUtils::Meter meter_;
  std::optional<SoundingKeys> sounding_;
  // A large deletion touches every note: the nodes come from the shared pools.
  std::unordered_map<ObjectId, Touched, std::hash<ObjectId>, std::equal_to<ObjectId>,
                     PoolAllocator<std::pair<const ObjectId, Touched>>>
      touched_;
  // How many of those stood somewhere before (were not added).
  std::size_t touchedBefore_ = 0;
  SoundingKeys::Keys heard_;
  // Whether heard_ holds the key of every note from when the operation opened (HearAll).
  bool allHeard_ = false;
  // Keys HearAll held for its caller without keeping them.
  SoundKeys lent_;
  // Keys declared for notes not touched when they were; those of notes touched are theirs.
  SoundingKeys::Keys declared_;
  // The stave-bars measured, in bars as the bar lines stood then.
  std::map<StaveBar, Measurement> measured_;
  // Those measured but not heard since they were (HearPlainLines), in the order measured;
  // only those where a note the operation had not touched sounded: none other comes untouched.
  std::vector<StaveBar> unheard_;
  // The lines whose key a key signature changed.
  std::set<LineBar> keyLines_;
  // The ticks from and up to which each stave's (by id) notes were read for key changes.
  std::map<ObjectId, std::map<Tick, Tick>> keyChangesRead_;
  // The notes ahead of a key change, by stave.
  NotesByStave ahead_;
  std::size_t keyChangeReads_ = 0;
  // The operation's first note touched alone, no other object touched since: its bar is
  // neither found nor measured, nor its key read, until keeping or MeasureAlone needs them. What
  // reading its key needs: the stave it stood on and its track's offset then (none when it did
  // not sound; neither for a note added).
  struct Alone {
    std::shared_ptr<const Stave> stave;
    std::optional<std::int32_t> offset;
  };
  std::optional<Alone> alone_;
  // The first tick of each note's bar when bar lines were about to move; none while they stay.
  std::optional<std::unordered_map<ObjectId, Tick>> barsBefore_;
  std::uint64_t recorded_ = 0;
  std::size_t notesMeasured_ = 0;
  // Room kept from one stave-bar measured to the next.
  SoundingKeys::StaveLines staveLines_;
  SoundingKeys::BarNotes barNotes_;
  // Nodes kept from one operation to the next.
  std::vector<decltype(touched_)::node_type> spareTouched_;
  std::vector<decltype(measured_)::node_type> spareMeasured_;
  // Room kept from one keeping to the next (TouchedLines).
  std::vector<LineBar> touchedLines_;
  TouchedOn touchedOn_;
};

}  // namespace qv
