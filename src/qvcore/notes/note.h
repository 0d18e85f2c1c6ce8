#pragma once
// One sounding note: a pitch at a tick on a stave and track with a duration, velocity,
// optional patch, stem direction, head shape, articulation, accidental display and its
// aftertouch points. Lives in the song's note list; joined to other notes by ties, slurs,
// tuplets and a beam through the links of the music-object base.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qvcore/foundation/heapvalue.h"
#include "qvcore/foundation/notevalues.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/notes/aftertouch.h"
#include "qvcore/notes/basenoteimpl.h"
#include "qvcore/notes/noteattributes.h"

namespace qv {

class ChordNotes;
struct LinkKind;

// A patch of 65535 plays with the track's patch.
inline constexpr std::uint16_t kPatchFromTrack = 65535;

// What a note is made of besides the services it is made with.
struct NoteFields {
  std::weak_ptr<Track> track;
  std::weak_ptr<Stave> stave;
  Tick tick = 0;
  int pitch = 0;
  Tick duration = 0;
  std::uint16_t velocity = 0;
  std::uint16_t patch = kPatchFromTrack;
  std::uint8_t channel = BaseNoteImpl::kChannelFromTrack;
  Links links;
  int tripletFlag = 0;
  Orientation orientation = Orientation::Up;
  bool isHeadFlipped = false;
  HeadType headType = HeadType::Normal;
  Articulation accent = Articulation::None;
  bool showAccidental = true;
  ObjectAttributes attributes;
  AfterTouchList afterTouches;
  int graceType = 0;
  Tick playTickOffset = 0;
  Tick playDurationTickOffset = 0;
  int xAdjust = 0;
  int accidentalOffset = 0;
  bool isTailHidden = false;
};

class Note final : public BaseNoteImpl {
 public:
  static constexpr std::int32_t kMaxVelocity = 127;

  // The object when it is a note, else null: the class is final, so its exact type says so
  // without the search of the object's bases a cast makes.
  [[nodiscard]] static const Note* Of(const MusicObjectImpl* object);

  // A move of a note by the pointer tool.
  struct NoteMove {
    Tick tickOffset = 0;
    std::int16_t pitchOffset = 0;
    std::shared_ptr<Stave> stave;
  };

  Note(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
       IUndoManager* undoManager, NoteFields fields);
  Note(const Note& other) = default;

  // IPersistable
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The base properties, then the note's own, then one entry per aftertouch tick.
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;

  // Music object
  // One snapshot per note and undo operation, while undo records and the note has an id.
  void BuildUndoObject() override;
  [[nodiscard]] Tick AdjustTick(Tick proposed) const override;
  [[nodiscard]] int GetDrawOrder() const override;
  // Its head, signs and dots take room in the spacing of its bar.
  [[nodiscard]] bool AffectsLayout() const override;
  [[nodiscard]] Tick GetEndTick() const override;
  [[nodiscard]] int GetOrientation() const override;
  [[nodiscard]] bool IsAttachable() const override;
  [[nodiscard]] bool IsNote() const override;
  [[nodiscard]] bool IsPlayable() const override;
  // Announces the beam, ties, slurs and tuplets changed, except `except`.
  void AnnounceAttachedChanged(const ITieable* except) const override;

  // IUndoable
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  // Takes over a snapshot; a note whose track the edit changed leaves the song's list and is
  // filed again when the restore ends.
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  // The base state and every note field except status and channel.
  void CopyFrom(const IPersistable& source) override;

  // ITieable
  [[nodiscard]] Tick GetDuration() const override { return duration_; }
  // The beam's orientation when beamed, else the note's own.
  [[nodiscard]] int GetDrawnOrientation() const override;
  [[nodiscard]] bool IsHeadFlipped() const override { return isHeadFlipped_; }
  // Beam lines of the note value, with double-dotted values allowed.
  [[nodiscard]] int GetBeamCount() const override;
  [[nodiscard]] int GetBeamCount(bool allowDoubleDots) const;
  // Shorter than a crotchet; false when the song is gone.
  [[nodiscard]] bool CanBeam() const override;
  // The pitch as played under the key signature in force on the note's stave.
  [[nodiscard]] int GetMidiPitch() const override;
  // The head's y: the note's pitch on its stave under the clef in force at its tick.
  [[nodiscard]] Expected<int> GetY(graphics::OutputDeviceType device) const override;

  // Engraving (notedrawing.cpp). The parts of the note, in drawing order: ledger lines, head,
  // accidentals, dots, stem, tail, articulation; none when the tick has no system or the
  // note's position is unknown. Building a page never changes the note or its beam.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  [[nodiscard]] bool DrawsOnlyOnItsRuler() const override { return true; }
  // The note's box relative to its head.
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  // A part of the note's ink: its edges along the stave about the note's x without its
  // adjustment, and the steps it covers about the note's own step (low and high excluded, so
  // heads a third apart never meet).
  struct InkBox {
    int left;
    int right;
    int low;
    int high;
  };
  // What the note's head with its dots, its shown sign, its flag and, under a beam, its stem
  // take: the room spacing keeps for it. The head comes first; a note without sign, flag or
  // beam has only its head.
  [[nodiscard]] std::vector<InkBox> GetInkBoxes() const;
  // The same of the note in its chord, found by the caller (ChordNotes::Around).
  [[nodiscard]] std::vector<InkBox> GetInkBoxes(const ChordNotes& chord) const;
  // Appends the same to boxes, so that a caller reading many notes keeps one allocation.
  void AppendInkBoxes(const ChordNotes& chord, std::vector<InkBox>& boxes) const;
  // The heads of the note's chord about the note's x: from the left edge of the leftmost to
  // the right edge of the rightmost of those `reach` steps or fewer from the note's (its own
  // dots included), and whether another head or a stem of the chord, its own included, stands
  // above or below the note.
  struct ChordHeads {
    int left;
    int right;
    bool inkAbove = false;
    bool inkBelow = false;
  };
  [[nodiscard]] ChordHeads GetChordHeads(int reach) const;
  [[nodiscard]] ChordHeads GetChordHeads(const ChordNotes& chord, int reach) const;
  // From the head to the stem end, positive upward, by the note's own orientation.
  [[nodiscard]] int GetStemLength(bool allowDoubleDots) const;
  // The y of the stem end: on the beam when beamed.
  [[nodiscard]] Expected<int> GetDisplayPosition(graphics::OutputDeviceType device,
                                                 bool allowDoubleDots) const;
  // "Display.AllowDoubleDottedNotes" is 1.
  [[nodiscard]] bool AllowsDoubleDots() const;
  // Editing (noteediting.cpp). The dialogs' texts are all read first; a text that does not
  // read changes nothing: EditNote logs it and keeps it as the last edit error, EditSelected
  // returns it.
  void EditNote(const records::EditNoteArgs& args, int passOn) override;
  // The texts EditNote reads (duration, aftertouch), checked without changing anything.
  [[nodiscard]] Expected<void> CheckEditNote(const records::EditNoteArgs& args) const;
  [[nodiscard]] Expected<void> EditSelected(const records::EditSelectedArgs& args) override;
  [[nodiscard]] Expected<void> CheckEditSelected(
      const records::EditSelectedArgs& args) const override;
  // The octave and note texts with the accidental given (BaseNoteImpl::SetPitch).
  void EditSelectedPitch(const records::EditSelectedArgs& args) override;
  void EditNote_(const records::EditNoteArgs& args, int passOn) override;
  void EditSelected_(const records::EditSelectedArgs& args) override;
  [[nodiscard]] std::optional<Error> GetLastEditError() const {
    return extras_.Get().lastEditError;
  }
  // Out of the beam; a beam left with fewer than two notes is dissolved.
  void LeaveBeam();
  // Before the note is deleted: each tie, slur and tuplet it holds leaves the note at its
  // other end and the song, and the note leaves its beam. Every change is undoable.
  void Disconnect() override;
  // Selection (noteselection.cpp). A double-click on the accidental shows or hides it; on any
  // other part it flips the head of a beamed note or the stem of any other; one undo step.
  void LButtonDblClk() override;
  void DoubleClick(DisplayObjectType kind) override;
  // The pointer tool's edit: the accidental's dialog on the accidental, else the note's.
  void EditObject(int command) override;
  // The end of a move: pitch, the position's stave and tick, the ties, slurs, tuplets and
  // beam kept in order; nothing while the player plays or without a stave.
  void FinishMove(const CursorPos& position, int pitch) override;
  // A note placed on the line or space of a note of the same stave and tick (G beside G
  // sharp) takes the other side of the stem, its accidental left of both heads.
  void MakeRoomAmong(const ISong& song) override;
  // A note of the same pitch, length, stave and track at the same tick.
  [[nodiscard]] bool RepeatsOneIn(const ISong& song) const override;
  // The note's tie chain, the ties and the beams of its notes with all their notes.
  void SelectAttachedNotes();
  // Selected when tick, pitch, track, stave, duration (extra1, 0 any) and patch (extra2,
  // 65534 any) match.
  void SelectSpecial(const SelectCriteria& criteria) override;
  // The note's values for the Edit Selected dialog (the key signature's type is not given).
  void AddToReadout(SelectionReadout& readout) const override;
  [[nodiscard]] std::uint16_t GetVelocity() const { return velocity_; }
  [[nodiscard]] std::uint16_t GetPatch() const { return patch_; }
  [[nodiscard]] HeadType GetHeadType() const { return headType_; }
  [[nodiscard]] Articulation GetAccent() const { return accent_; }
  [[nodiscard]] bool GetShowAccidental() const { return showAccidental_; }
  [[nodiscard]] int GetAccidentalOffset() const { return extras_.Get().accidentalOffset; }
  [[nodiscard]] const AfterTouchList& GetAfterTouches() const { return extras_.Get().afterTouches; }
  [[nodiscard]] int GetAfterTouchCount() const override {
    return static_cast<int>(GetAfterTouches().size());
  }

  // The setter pattern: nothing on a note of a locked track or for an unchanged value; else
  // one undo snapshot, store, announce changed.
  virtual void SetVelocityValue(std::uint16_t velocity);
  void SetPatch(std::uint16_t patch);
  void SetOrientation(Orientation orientation);
  void SetHeadFlipped(bool flipped);
  void SetHeadType(HeadType headType);
  void SetAccent(Articulation accent);
  void SetShowAccidental(bool show);
  // Shows or hides the accidental as an edit of the page only: a later note of its stave and
  // bar that would read another key from it gets the accidental it needs to sound as before.
  void ShowAccidentalKeepingKeys(bool show);
  void SetAccidentalOffset(int offset);
  // Unchanged when every point has the same tick and pressure as now.
  void SetAfterTouch(const AfterTouchList& points);

  // The velocity text of the dialogs: "64", "+10", "-5", or a ramp over the selection
  // ("40-100", "+40:100"; see ParseVelocityText). With Preferences.UseVariableVelocity off
  // only a value or a change is read, strictly: a text without a number is an error and the
  // velocity is left alone. The result is kept within 0..127.
  [[nodiscard]] Expected<void> SetVelocity(std::string_view text);

  // Pitch, stave and tick moved together.
  void MoveBy(const NoteMove& move);

  // Timing (notetiming.cpp). Moves the note and keeps its tie, slur and tuplet chains in time
  // order: a move past the neighbour at the far end of a link exchanges the two in the chain
  // (equal ticks count as out of order). The beam files the note again.
  void SetBeatAndFixTiesAndBeams(Tick tick) override;
  // A crotchet or longer leaves its beam; a beam left with fewer than two notes goes.
  void SetDuration(Tick duration, bool allowDoubleDots);
  // A note-duration name, a number of ticks, or "+n" / "-n" to change the length. A text
  // without a number is an error and the length stays.
  [[nodiscard]] Expected<void> SetDurationFromText(std::string_view text, bool allowDoubleDots);
  // Snaps the tick (halves go later) and the length to the grid; passOn is allowDoubleDots.
  void Quantise(const QuantiseSettings& settings, int passOn) override;
  // Quantises to a grid chosen from the note's own length (an eighth, quarter or half of the
  // crotchet) or to the given resolution. A grid below one tick leaves the note unchanged.
  void AudioQuantise(const SmartQuantiseSettings& settings, int crotchet) override;

  // Splitting (notesplitting.cpp). Cuts the note at a tick strictly inside it: the note keeps
  // the part before, a new tied note takes the rest. The ids of the new note and tie are
  // appended to `ids`; null when nothing was cut.
  std::shared_ptr<Note> SplitAtBeat(Tick split, bool allowDoubleDots, std::vector<ObjectId>& ids);
  // Rewrites the note as a chain of tied notes of written values on the grid, within the
  // bars, and removes it. A grid below one tick leaves the note unchanged.
  void VisualQuantise(const SmartQuantiseSettings& settings, int crotchet,
                      std::vector<ObjectId>& ids);
  void VisualQuantise(const SmartQuantiseSettings& settings, int crotchet) override;
  // The visual quantise's grid: from the note's length (a 64th up to a quaver) or the
  // resolution. Below one tick when the crotchet or the resolution gives none.
  [[nodiscard]] Tick VisualGrid(const SmartQuantiseSettings& settings, int crotchet) const;
  // The sounding start and length (with the staccato allowance) rounded to the grid; the
  // length is at least the grid.
  [[nodiscard]] WrittenSpan VisualSpan(const SmartQuantiseSettings& settings, int crotchet,
                                       Tick grid) const;
  // Rewrites the note as tied pieces over the span, each a plain value (or the whole span one
  // dotted value) on a multiple of itself within its bar, sounding as the note did; the note
  // leaves the song. A tuplet's note is left alone.
  void WriteOver(WrittenSpan span, const SmartQuantiseSettings& settings, int crotchet,
                 std::vector<ObjectId>& ids);

  // The note value and dots nearest to a duration under the song's crotchet length;
  // (0, HemiDemiSemiQuaver) when the song is gone.
  [[nodiscard]] DottedNoteType GetNoteTypeFromDuration(Tick duration, bool allowDoubleDots) const;

  [[nodiscard]] static std::int32_t GetNoteTypeLength(NoteType noteType) {
    return qv::GetNoteTypeLength(noteType);
  }
  [[nodiscard]] static const DurationTable& GetDottedDurationTable() {
    return qv::GetDottedDurationTable();
  }
  [[nodiscard]] static const DurationTable& GetDoubleDottedDurationTable() {
    return qv::GetDoubleDottedDurationTable();
  }
  [[nodiscard]] static DottedNoteType FindNoteTypeForDuration(const DurationTable& table,
                                                              Tick crotchet, Tick duration) {
    return qv::FindNoteTypeForDuration(table, crotchet, duration);
  }
  [[nodiscard]] static Articulation ArticulationFromName(std::string_view name) {
    return qv::ArticulationFromName(name);
  }
  [[nodiscard]] static Expected<AfterTouchList> ParseAfterTouchText(std::string_view text) {
    return qv::ParseAfterTouchText(text);
  }

 private:
  template <typename T>
  void SetField(T& field, const T& value);
  [[nodiscard]] bool KeepsChainPlace(const std::shared_ptr<ISong>& song,
                                     const std::shared_ptr<ITieable>& neighbour) const;
  void FixChain(const std::shared_ptr<ISong>& song, const LinkKind& kind, Tick tick);
  void LeaveBeamIfLong(const std::shared_ptr<ISong>& song, Tick duration, bool allowDoubleDots);
  [[nodiscard]] std::shared_ptr<Note> MakePiece(Tick tick, Tick duration, Tick playTickOffset,
                                                Tick playDurationTickOffset) const;
  [[nodiscard]] std::shared_ptr<ITie> MakeTieTo(const std::shared_ptr<Note>& next) const;
  // The length of the piece WriteOver writes at the tick with `remaining` ticks still to write.
  [[nodiscard]] Tick PieceLength(const ISong& song, Tick at, Tick remaining,
                                 const SmartQuantiseSettings& settings, int crotchet) const;
  // Gives the note's ties, slurs and tuplet ends to the first and last of the notes that now
  // write it, before it leaves the song.
  void HandLinksTo(Note& first, Note& last);
  [[nodiscard]] bool UsesVariableVelocity() const;
  [[nodiscard]] Expected<std::int32_t> VelocityFromText(std::string_view text) const;
  [[nodiscard]] Expected<void> CheckDurationText(std::string_view text) const;
  [[nodiscard]] Expected<std::uint16_t> PatchFromName(const std::string& name) const;
  // The stem, and the beam's side with it.
  void TurnStem(bool down);
  void DisconnectLink(ISong& song, const LinkKind& kind, bool left);
  // The x of the note's right sign part about its x, at the line gap and head width its parts
  // are made with: left of every head of its chord, in the sign column the chord gives it.
  [[nodiscard]] int SignRightPartX(const ChordNotes& chord, int gap, int headWidth) const;
  // The place of the note's sign among the shown signs of its chord, in list order; none when
  // the note is not in the chord.
  [[nodiscard]] std::optional<std::size_t> ShownSignPlace(const ChordNotes& chord) const;
  // How far right of the note's x the rightmost head of its chord stands: its dots go after it.
  [[nodiscard]] int RightHeadShift(const ChordNotes& chord, int gap, int headWidth) const;
  // The line gap and head width of the note's size: a grace note's are half.
  [[nodiscard]] std::pair<int, int> InkGaps() const;
  // The head with its dots about the note's x, for the note's written value.
  [[nodiscard]] InkBox HeadInkBox(const ChordNotes& chord, DottedNoteType value, int gap,
                                  int headWidth) const;
  // The room the ties from and to the note keep: a tie between the chords its crescent right
  // of the start chord's heads on the steps it meets; a tie outside them its ends over the
  // heads, on its side.
  void AddTieRoom(const ChordNotes& chord, std::vector<InkBox>& boxes, int headWidth) const;
  // How far the head stands from the note's x: a head flipped to the stem's side clears the
  // widest head of its chord.
  [[nodiscard]] int HeadShiftInChord(const ChordNotes& chord, int gap, int headWidth) const;
  // Whether a note of value `type` has a flag of its own: a flagged value off a beam, its tail
  // not hidden.
  [[nodiscard]] bool HasOwnFlag(NoteType type) const;
  struct StemReach {
    int beyond = 0;  // steps the stem reaches beyond its own length
    bool showsFlag = false;
  };
  // What the note's stem mates ask of its stem, found in one walk of its chord: the notes off a
  // beam with a stem the same way at the same x adjustment, itself included. The stem reaches to
  // the farthest of their heads, and further where a head stands right of an upward stem, so
  // that the flag of a value of `type` clears it. The note shows its own flag unless a stem mate
  // of the same value stands further along the stem, where the chord's flag is.
  [[nodiscard]] StemReach GetStemReach(const ChordNotes& chord, NoteType type) const;
  // The same of a shown note off a beam, from the stem mates every such note of its size, stem
  // way and x adjustment sees, gathered once for the chord; none when the note is not one.
  [[nodiscard]] std::optional<StemReach> StemReachAmongMates(const ChordNotes& chord,
                                                             NoteType type) const;
  // The stem of a beamed note from its head to the beam's line, for a head width; none
  // without a beam.
  [[nodiscard]] std::optional<InkBox> BeamedStemBox(int headWidth) const;

  // The fields most notes leave at their default, held apart.
  struct Extras {
    AfterTouchList afterTouches;
    int accidentalOffset = 0;
    std::optional<Error> lastEditError;

    [[nodiscard]] bool IsDefault() const {
      return afterTouches.empty() && accidentalOffset == 0 && !lastEditError;
    }
  };
  void ReleaseDefaultExtras() {
    extras_.ReleaseIf([](const Extras& extras) { return extras.IsDefault(); });
  }

  // Ordered by size, so that no gap is left between the fields.
  Tick duration_;
  std::uint16_t velocity_;
  std::uint16_t patch_;
  Orientation orientation_;
  HeadType headType_;
  Articulation accent_;
  bool isHeadFlipped_;
  bool showAccidental_;
  HeapValue<Extras> extras_;
};

namespace notedrawing {
// The stem length of the note value in page units, positive upward; 0 for whole notes.
[[nodiscard]] int StemLength(NoteType type, Orientation orientation, int gap);
}  // namespace notedrawing

// A note made from its fields (MIDI import, the note builder, the score reader).
[[nodiscard]] std::shared_ptr<Note> MakeNote(IQVContext* context, std::weak_ptr<ISong> song,
                                             INotifier* notifier, IUndoManager* undoManager,
                                             NoteFields fields);

// The note palette's prototype: tick and pitch 0, no track, stave or links, channel and patch
// of the track, velocity Preferences.DefaultNoteVelocity, never a tuplet note.
[[nodiscard]] std::shared_ptr<Note> MakePaletteNote(IQVContext* context, std::weak_ptr<ISong> song,
                                                    INotifier* notifier, IUndoManager* undoManager,
                                                    Tick duration, Orientation orientation,
                                                    bool isHeadFlipped, HeadType headType,
                                                    Articulation accent, AccidentalCode accidental);

}  // namespace qv
