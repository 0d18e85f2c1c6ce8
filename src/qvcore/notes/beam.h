#pragma once
// A beam: joins a run of notes (and the notes of one chord) with beam lines. It keeps its notes
// as weak references sorted by tick, then pitch, with expired entries first; each note holds
// the beam strongly through its beam link. The beam stores its two ends as staff steps
// (35 = middle C) and the side of the notes it lies on, and places the ends itself (AutoBeam).

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qvcore/foundation/geometry.h"
#include "qvcore/model/ibeam.h"
#include "qvcore/model/itieable.h"
#include "qvcore/notes/connectorfactory.h"
#include "qvcore/records/displayobjecttype.h"

namespace qv::graphics {
enum class OutputDeviceType : std::int32_t;
}  // namespace qv::graphics

namespace qv {

class IRulerMeasure;

class Beam : public IBeam {
 public:
  using NoteList = std::vector<std::weak_ptr<ITieable>>;

  static constexpr int kDown = 0;
  static constexpr int kUp = 1;
  static constexpr int kLowestPitch = 0;
  static constexpr int kHighestPitch = 127;
  static constexpr const char* kDefaultBeamExtensionKey = "Display.DefaultBeamExtension";
  static constexpr int kDefaultBeamExtension = 8;

  // The notes that bound a beam: the first and last in list order, the highest and the lowest
  // (the earlier note on equal pitches). Each may be null.
  struct NoteExtremes {
    std::shared_ptr<ITieable> first;
    std::shared_ptr<ITieable> last;
    std::shared_ptr<ITieable> highest;
    std::shared_ptr<ITieable> lowest;
  };

  // No notes; the ends are stored as given.
  Beam(const ConnectorOwner& owner, int leftPitch, int rightPitch, int orientation);
  Beam(const Beam& other) = default;

  // IPersistable
  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The base keys, "orientation" (Down, Up or empty), both ends and the note ids ("0" for a
  // note that is gone), joined by ",".
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;

  // Music object
  void BuildUndoObject() override;
  // Each note still linked to this beam drops the link; the list is kept.
  void Disconnect() override;
  // Takes the notes on another track out and reports 8 when at most one entry is left.
  int FixTrackMismatch(const Track* track) override;
  // Takes out the beamable notes on another stave and reports 4 when at most one is left.
  int FixStaveMismatch(std::shared_ptr<Stave> stave) override;
  // Flips the beam to the other side as the undo operation "Flip Beam".
  void LButtonDblClk() override;
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  // On the page (beamediting.cpp). The beam, then its end handles when "Modes.SelectBeamEnds"
  // is on and the beam does not stand at one x; nothing unless the page shows both ends.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // A drag of the beam (kind Beam) or of one end (BeamLeft, BeamRight) opens its undo operation
  // ("Move Beam" or "Adjust Beam").
  void StartDrag(DisplayObjectType kind);
  // Moves the dragged ends by the vertical drag in staff steps, then pushes the beam away from
  // every note closer than "Display.MinBeamExtension" steps. Nothing while playing.
  void FinishDrag(graphics::OutputDeviceType device, geom::Point<int> down, geom::Point<int> up,
                  DisplayObjectType kind);
  // The tools' drag of the kind last grabbed (the display beam records it while dragging).
  void Start() override;
  void Finish(const CursorPos& position) override;
  void SetDragKind(DisplayObjectType kind) { dragKind_ = kind; }
  [[nodiscard]] int GetDrawOrder() const override;
  // Selected when one of its notes is.
  void SelectSpecial(const SelectCriteria& criteria) override;
  [[nodiscard]] bool IsOnSingleStave() const override;
  [[nodiscard]] bool IsOnSingleTrack() const override;
  [[nodiscard]] std::shared_ptr<ITieable> GetFirstAttached() const override;
  // True when no live note is missing from the selection.
  [[nodiscard]] bool CheckIfAllNotesSelected(bool withLinks) const override;
  [[nodiscard]] int GetOrientation() const override { return orientation_; }
  // Each note announces its other connectors changed.
  void AnnounceAttachedChanged(const ITieable* except) const override;
  // Adds every live note to the selection, in list order.
  void SelectAttached() override;

  // IUndoable
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  // The base state, orientation, both ends and the note list.
  void CopyFrom(const IPersistable& source) override;

  // ITieable: the beam moves, and its notes with it.
  void SetStave(std::shared_ptr<Stave> stave) override;
  void SetTrack(std::shared_ptr<Track> track) override;

  // IBeam
  // Snapshot, append, re-sort; no re-beaming and no notification (the callers do both).
  void AddNote(std::shared_ptr<ITieable> note) override;
  void AttachToNotes(std::shared_ptr<IBeam> target) override { MergeInto(std::move(target)); }
  void AutoBeam() override;
  // The first entry, null when it has expired or the list is empty.
  [[nodiscard]] std::shared_ptr<ITieable> GetFirstNote() const override;
  // Re-beams the notes for the new side and turns every note's stem the same way.
  void SetOrientation(int orientation) override;

  // Snapshot, then every entry of the note goes; the beam re-beams and announces itself,
  // unless a command over the selection (edit mode 2) holds all its remaining notes.
  void RemoveNote(const std::shared_ptr<ITieable>& note);
  // Files a note whose tick changed again in tick order, re-beams and announces.
  void UpdateNote(const std::shared_ptr<ITieable>& note);
  // Every live note joins `target`; this beam is left empty for its caller to remove.
  void MergeInto(std::shared_ptr<IBeam> target);
  // The first live note with a tie on either side; null when none has.
  [[nodiscard]] std::shared_ptr<ITieable> GetFirstTiedNote() const;
  // On the raw list: expired entries count.
  [[nodiscard]] bool IsEmpty() const { return notes_.empty(); }
  [[nodiscard]] int NoteCount() const { return static_cast<int>(notes_.size()); }
  [[nodiscard]] const NoteList& GetNotes() const { return notes_; }

  [[nodiscard]] int GetLeftPitch() const { return leftPitch_; }
  [[nodiscard]] int GetRightPitch() const { return rightPitch_; }
  // Clamped to 0..127; true when the end moved (with its snapshot and announcement).
  bool SetLeftPitch(int pitch);
  bool SetRightPitch(int pitch);

  // The helpers AutoBeam rests on; each works on the live notes of the list given.
  [[nodiscard]] static NoteExtremes GetNoteExtremes(const NoteList& notes);
  [[nodiscard]] static std::shared_ptr<ITieable> FirstChordTop(const NoteList& notes);
  [[nodiscard]] static std::shared_ptr<ITieable> FirstChordBottom(const NoteList& notes);
  [[nodiscard]] static std::shared_ptr<ITieable> LastChordTop(const NoteList& notes);
  [[nodiscard]] static std::shared_ptr<ITieable> LastChordBottom(const NoteList& notes);
  [[nodiscard]] static std::shared_ptr<ITieable> PeakAboveLine(const NoteList& notes);
  [[nodiscard]] static std::shared_ptr<ITieable> PeakBelowLine(const NoteList& notes);

  // Geometry on the page layout (beamgeometry.cpp).
  // The y of a staff position on the stave at the tick, under the clef in force there.
  [[nodiscard]] Expected<int> FindYPos(graphics::OutputDeviceType device,
                                       const std::shared_ptr<Stave>& stave, Tick tick,
                                       int pitch) const;
  // The beam's ends: x of the first and last note, y of leftPitch and rightPitch. All zero
  // (and logged) when a look-up fails.
  [[nodiscard]] std::pair<geom::Point<int>, geom::Point<int>> CalcBeamPos(
      graphics::OutputDeviceType device, const std::shared_ptr<ITieable>& first,
      const std::shared_ptr<ITieable>& last) const;
  // The y where a stem at the tick meets the beam; ticks and x outside the beam are clamped.
  [[nodiscard]] Expected<int> GetBeamYAtTick(graphics::OutputDeviceType device, Tick tick) const;

 private:
  bool SetEnd(int& end, int pitch);
  void SortNotes();
  void EraseEntriesOf(const ITieable* note);
  [[nodiscard]] std::vector<std::shared_ptr<ITieable>> LiveNotes() const;
  [[nodiscard]] int BeamExtension() const;
  void PlaceFlat(int level);
  // One step away from a note closer than `extension` steps; true when an end moved.
  bool PushClearOf(graphics::OutputDeviceType device, const IRulerMeasure& ruler,
                   const ITieable& note, int extension);

  NoteList notes_;
  int orientation_;
  int leftPitch_;
  int rightPitch_;
  DisplayObjectType dragKind_ = DisplayObjectType::Beam;
};

// Whether a beam's end notes stand at one x, where the beam has no slope to draw or drag.
inline bool AtOneX(const ITieable& first, const ITieable& last) {
  return first.GetTick() == last.GetTick() && first.GetXAdjust() == last.GetXAdjust();
}

}  // namespace qv
