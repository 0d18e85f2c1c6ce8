#pragma once
// The score document as every other subsystem sees it: staves, tracks, the object lists,
// selection, settings, play markers, operations with undo and redo. Implemented by qv::Song.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/ipersistable.h"
#include "qvcore/model/isoundkeeper.h"
#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class IPlayMarkers;
class IQVContext;
class ISelectList;
class MusicObjectImpl;
class Stave;
class Track;
struct SongDocument;
struct SongSettings;

// Text objects in the order they were added.
using TextList = std::vector<std::shared_ptr<MusicObjectImpl>>;
using StaveList = std::vector<std::shared_ptr<Stave>>;
using TrackList = std::vector<std::shared_ptr<Track>>;

// StartNewOperation kinds.
inline constexpr int kUndoableOperation = 1;
inline constexpr int kFreshStart = 2;

// Published after an undo or redo step: "true" while the song differs from the one saved,
// "false" when the steps brought it back.
inline constexpr const char* kModifiedTopic = "Song.Modified";

// The quiet argument of ISong::DetachFromList: a detach meant (and recorded for undo), not logged.
inline constexpr int kQuietDetach = 2;

class ISong : public IPersistable {
 public:
  // Searches the note, extras, key-signature and globals lists, staves, tracks, text
  // and play markers in that order; empty when no object has the id.
  [[nodiscard]] virtual std::shared_ptr<IPersistable> GetObjectById(ObjectId id) const = 0;
  virtual void StartNewOperation(const std::string& name, int kind) = 0;
  // Takes back the operations started since the undo history held `undoCount` entries when
  // none of them recorded a change: no step is left, the song is as modified as it was before
  // them, and kModifiedTopic is published.
  virtual void WithdrawEmptyOperationsSince(std::uint64_t undoCount) = 0;
  // Every edit keeps what the notes sound: in the bars of the staves the open operation
  // touched, each note whose pitch it left as it was sounds again what it sounded when the
  // operation started, with an accidental of its own where it would read another; a note it
  // added or re-pitched sounds what SoundAs said, else what it reads. Runs when a user action
  // ends, before the next operation starts and before undo or redo; harmless more than once.
  virtual void KeepSounds() = 0;
  // The key (track offset included) a note the open operation adds or re-pitches is to sound
  // where it lands: a pasted, merged, recorded or scaled note.
  virtual void SoundAs(ObjectId id, std::int32_t key) = 0;
  // The key every note sounds, measured before the open operation changed anything (a whole
  // selection scaled): what keeps the notes' sounds reads them instead of measuring the bars
  // touched. Answers the keys to read until the operation closes.
  virtual const SoundKeys& HearAll(SoundKeys keys) = 0;
  // The key of the stave changes from the tick on in the open operation (a key signature is
  // about to be placed, moved, given another key or removed there): up to its next key
  // signature the notes keep what they sound, with an accidental of their own where they would
  // read another. Called before the change; transposition, which moves keys and notes
  // together, does not call it.
  virtual void KeyChangesFrom(const Stave& stave, Tick tick) = 0;
  // Before an edit of the open operation records about `count` objects one after another, each
  // as `kind` (a large deletion, a merge, a change of every note): what keeps the notes' sounds
  // makes room for them at once.
  virtual void ExpectRecords(std::size_t count, UndoKind kind) = 0;
  // Before objects are detached or listed again one after another (a large deletion, its undo
  // and redo): the object, a few places ahead of the one handled now, is fetched into the
  // processor's cache with where the note list keeps it.
  virtual void PrefetchForDetach(const IPersistable* object) const = 0;
  [[nodiscard]] virtual const SongSettings& GetSettings() const = 0;
  [[nodiscard]] virtual SongSettings& GetSettings() = 0;
  // What the reader of the song's file read about the document; the context takes it over
  // with the song.
  [[nodiscard]] virtual SongDocument& GetDocument() = 0;
  // Each publishes kModifiedTopic after its step.
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  // Takes back the open operation of a command that failed or was stopped half-way, as Undo
  // does, but drops it without keeping what its notes sound first: the half-done edit is
  // not walked.
  virtual void PutBack() = 0;
  virtual void ClearUndoHistory() = 0;
  virtual void NextOperation() = 0;
  virtual void ClearSelection() = 0;
  virtual void SelectOnStave(const std::shared_ptr<Stave>& stave) = 0;
  virtual void DeselectOnStave(const std::shared_ptr<Stave>& stave) = 0;
  virtual void ClearSaveFlags() = 0;
  virtual void MarkSelectedTracksAndStaves() = 0;
  virtual void MarkTracksOfSelected() = 0;
  virtual void UnmarkTracksOfUnselected() = 0;
  virtual void MarkStavesOfSelected() = 0;
  virtual void UnmarkStavesOfUnselected() = 0;
  [[nodiscard]] virtual bool Contains(const std::shared_ptr<IPersistable>& object) const = 0;
  // Mode 2 replaces an equivalent object in an ordered list instead of adding a second one.
  virtual void AddToList(const std::shared_ptr<IPersistable>& object, int addMode) = 0;
  virtual void AddToList(const std::shared_ptr<IPersistable>& object) = 0;
  virtual void DetachFromList(const std::shared_ptr<IPersistable>& object, int quiet) = 0;
  // Undo's add and detach, which keep the lists' order: an object is put back right before the
  // one it stood before under the same key (as AddToList with mode 0 where that one is not
  // listed there); the object listed right after one under the same key, null for none.
  virtual void PutBackInList(const std::shared_ptr<IPersistable>& object,
                             const IPersistable* standsBefore) = 0;
  [[nodiscard]] virtual const IPersistable* ListedAfter(const IPersistable& object) const = 0;
  // Runs change (a new tick or pitch) on a listed object and files it under its new key without
  // recording the move; the object stays in the song and in the selection. A key signature,
  // clef or global replaces the equivalent one standing at its new place (a recorded removal),
  // except while undo or redo puts objects back as they were.
  virtual void MoveWithinList(const std::shared_ptr<IPersistable>& object,
                              const std::function<void()>& change) = 0;
  // Runs moves, which move the given objects (one edit moving several at once): while it runs,
  // a moved object replaces only equivalents outside the group, so no object moved by the edit
  // takes the place of another one it moves. Two of them may end on one tick; none is lost.
  virtual void MoveTogether(const std::vector<std::shared_ptr<IPersistable>>& objects,
                            const std::function<void()>& moves) = 0;
  [[nodiscard]] virtual std::size_t SelectionSize() const = 0;
  // The later of the music end and the end-of-song marker.
  [[nodiscard]] virtual Tick GetEndOfSongTick() const = 0;
  [[nodiscard]] virtual Tick GetMusicEndTick() const = 0;
  [[nodiscard]] virtual Tick GetLastUsedTick() const = 0;
  [[nodiscard]] virtual std::optional<Tick> GetFirstObjectTick() const = 0;
  [[nodiscard]] virtual Tick GetSelectionStartTick() const = 0;
  [[nodiscard]] virtual const OrderedObjectList& GetGlobalsList() const = 0;
  [[nodiscard]] virtual OrderedObjectList& GetGlobalsList() = 0;
  [[nodiscard]] virtual const StaveList& GetStaves() const = 0;
  [[nodiscard]] virtual StaveList& GetStaves() = 0;
  [[nodiscard]] virtual const TrackList& GetTracks() const = 0;
  [[nodiscard]] virtual TrackList& GetTracks() = 0;
  [[nodiscard]] virtual std::weak_ptr<Track> GetCurrentTrack() const = 0;
  // Publishes "CurrentTrack" with the track's name when the track changes.
  virtual void SetCurrentTrack(const std::shared_ptr<Track>& track) = 0;
  [[nodiscard]] virtual const OrderedObjectList& GetNoteList() const = 0;
  [[nodiscard]] virtual OrderedObjectList& GetNoteList() = 0;
  [[nodiscard]] virtual const OrderedObjectList& GetExtrasList() const = 0;
  [[nodiscard]] virtual OrderedObjectList& GetExtrasList() = 0;
  [[nodiscard]] virtual const OrderedObjectList& GetKeySigList() const = 0;
  [[nodiscard]] virtual OrderedObjectList& GetKeySigList() = 0;
  [[nodiscard]] virtual const TextList& GetTextList() const = 0;
  [[nodiscard]] virtual TextList& GetTextList() = 0;
  [[nodiscard]] virtual const ISelectList& GetSelectList() const = 0;
  [[nodiscard]] virtual ISelectList& GetSelectList() = 0;
  [[nodiscard]] virtual Tick GetCrotchetDuration() const = 0;
  [[nodiscard]] virtual IPlayMarkers& GetPlayMarkers() const = 0;
  [[nodiscard]] virtual IQVContext* GetContext() const = 0;
};

}  // namespace qv
