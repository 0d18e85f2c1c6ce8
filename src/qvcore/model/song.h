#pragma once
// The score document: staves, tracks, the five object lists, the selection, the settings, the
// crotchet duration and the play markers. Routes objects to their list by list type, finds
// them by id, opens operations and runs undo and redo. Always held by a shared pointer.

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "qvcore/foundation/barbeattick.h"
#include "qvcore/model/iheadkeeper.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/isoundkeeper.h"
#include "qvcore/model/itieable.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/songdocument.h"
#include "qvcore/model/songsettings.h"

namespace qv {

class IConfig;
class INotifier;
class IUndoManager;

class Song : public ISong, public std::enable_shared_from_this<Song> {
 public:
  // Builds the settings from the configuration; selection and markers are left to MakeSong.
  Song(IQVContext* context, INotifier* notifier, IUndoManager* undoManager, const IConfig& config,
       Tick crotchetDuration);
  Song(const Song&) = delete;
  Song& operator=(const Song&) = delete;
  ~Song() override;

  // IPersistable
  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] int GetObjectType() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  [[nodiscard]] OrderKey GetOrderKey() const override;
  [[nodiscard]] bool HasSameId(const IPersistable& other) const override;
  [[nodiscard]] std::uint64_t GetId() const override;
  void SetId(std::uint64_t id) override;
  [[nodiscard]] std::int64_t GetLastOpCount() const override;
  void AnnounceDeleted() const override;
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  [[nodiscard]] bool ChangedInOperation(int operation) const override;

  // ISong
  [[nodiscard]] std::shared_ptr<IPersistable> GetObjectById(ObjectId id) const override;
  void StartNewOperation(const std::string& name, int kind) override;
  void WithdrawEmptyOperationsSince(std::uint64_t undoCount) override;
  void KeepSounds() override;
  void SoundAs(ObjectId id, std::int32_t key) override;
  const SoundKeys& HearAll(SoundKeys keys) override;
  void KeyChangesFrom(const Stave& stave, Tick tick) override;
  void ExpectRecords(std::size_t count, UndoKind kind) override;
  void PrefetchForDetach(const IPersistable* object) const override;
  [[nodiscard]] const SongSettings& GetSettings() const override;
  [[nodiscard]] SongSettings& GetSettings() override;
  [[nodiscard]] SongDocument& GetDocument() override { return document; }
  void Undo() override;
  void Redo() override;
  void PutBack() override;
  void ClearUndoHistory() override;
  void NextOperation() override;
  // The notes the open operation measured to keep what they sound.
  [[nodiscard]] std::size_t NotesMeasuredForSound() const { return soundKeeper->NotesMeasured(); }
  [[nodiscard]] std::size_t NotesReadForKeyChanges() const { return soundKeeper->KeyChangeReads(); }
  void ClearSelection() override;
  void SelectOnStave(const std::shared_ptr<Stave>& stave) override;
  void DeselectOnStave(const std::shared_ptr<Stave>& stave) override;
  void ClearSaveFlags() override;
  void MarkSelectedTracksAndStaves() override;
  void MarkTracksOfSelected() override;
  void UnmarkTracksOfUnselected() override;
  void MarkStavesOfSelected() override;
  void UnmarkStavesOfUnselected() override;
  [[nodiscard]] bool Contains(const std::shared_ptr<IPersistable>& object) const override;
  void AddToList(const std::shared_ptr<IPersistable>& object, int addMode) override;
  void AddToList(const std::shared_ptr<IPersistable>& object) override;
  void DetachFromList(const std::shared_ptr<IPersistable>& object, int quiet) override;
  void PutBackInList(const std::shared_ptr<IPersistable>& object,
                     const IPersistable* standsBefore) override;
  [[nodiscard]] const IPersistable* ListedAfter(const IPersistable& object) const override;
  void MoveWithinList(const std::shared_ptr<IPersistable>& object,
                      const std::function<void()>& change) override;
  void MoveTogether(const std::vector<std::shared_ptr<IPersistable>>& objects,
                    const std::function<void()>& moves) override;
  [[nodiscard]] std::size_t SelectionSize() const override;
  [[nodiscard]] Tick GetEndOfSongTick() const override;
  [[nodiscard]] Tick GetMusicEndTick() const override;
  [[nodiscard]] Tick GetLastUsedTick() const override;
  [[nodiscard]] std::optional<Tick> GetFirstObjectTick() const override;
  [[nodiscard]] Tick GetSelectionStartTick() const override;
  [[nodiscard]] const OrderedObjectList& GetGlobalsList() const override;
  [[nodiscard]] OrderedObjectList& GetGlobalsList() override;
  [[nodiscard]] const StaveList& GetStaves() const override;
  [[nodiscard]] StaveList& GetStaves() override;
  [[nodiscard]] const TrackList& GetTracks() const override;
  [[nodiscard]] TrackList& GetTracks() override;
  [[nodiscard]] std::weak_ptr<Track> GetCurrentTrack() const override;
  void SetCurrentTrack(const std::shared_ptr<Track>& track) override;
  [[nodiscard]] const OrderedObjectList& GetNoteList() const override;
  [[nodiscard]] OrderedObjectList& GetNoteList() override;
  [[nodiscard]] const OrderedObjectList& GetExtrasList() const override;
  [[nodiscard]] OrderedObjectList& GetExtrasList() override;
  [[nodiscard]] const OrderedObjectList& GetKeySigList() const override;
  [[nodiscard]] OrderedObjectList& GetKeySigList() override;
  [[nodiscard]] const TextList& GetTextList() const override;
  [[nodiscard]] TextList& GetTextList() override;
  [[nodiscard]] const ISelectList& GetSelectList() const override;
  [[nodiscard]] ISelectList& GetSelectList() override;
  [[nodiscard]] Tick GetCrotchetDuration() const override;
  [[nodiscard]] IPlayMarkers& GetPlayMarkers() const override;
  [[nodiscard]] IQVContext* GetContext() const override;

  // The song's current track, locked; empty when none is set or it is gone.
  [[nodiscard]] static std::shared_ptr<Track> CurrentTrack(const ISong& song);

  // The selection edits of the song's own selector (songselector.h).
  void SelectAll();
  void SelectSpecial(Tick tickFrom, Tick tickTo, int pitchFrom, int pitchTo,
                     const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                     int extra1, int extra2);

  // Counts over the object lists; an empty stave or track counts every one.
  [[nodiscard]] std::int64_t CountOnStave(const std::shared_ptr<Stave>& stave) const;
  [[nodiscard]] std::int64_t CountOnTrack(const std::shared_ptr<Track>& track) const;
  [[nodiscard]] std::int64_t CountObjects(int objectType, const std::shared_ptr<Stave>& stave,
                                          const std::shared_ptr<Track>& track) const;
  // Notes, events, channel pressure, pitch wheel, system exclusive and aftertouch points.
  [[nodiscard]] std::int64_t CountPlayableOnStave(const std::shared_ptr<Stave>& stave) const;
  [[nodiscard]] std::int64_t CountPlayableOnTrack(const std::shared_ptr<Track>& track) const;

 private:
  void AnnounceModified() const;
  friend std::shared_ptr<Song> MakeSong(IQVContext*, INotifier*, IUndoManager*, const IConfig&,
                                        Tick);

  // The ordered list for list types 1 to 4; null for any other.
  [[nodiscard]] OrderedObjectList* OrderedListFor(int listType);
  [[nodiscard]] const OrderedObjectList* OrderedListFor(int listType) const;
  void AddToTextList(const std::shared_ptr<IPersistable>& object);
  void DetachFromTextList(const std::shared_ptr<IPersistable>& object);
  void AddStave(const std::shared_ptr<IPersistable>& object);
  void AddTrack(const std::shared_ptr<IPersistable>& object);
  void AddPlayMarker(const std::shared_ptr<IPersistable>& object);
  // Records an addition unless the object already changed in this operation.
  void RegisterAdded(const std::shared_ptr<IPersistable>& object);
  void KeyChangesWith(const IPersistable& object);
  // The display list rebuilds everything at the next paint; the page repaints.
  void RefreshDisplay();
  // Keeps and forgets the open operation: undo and redo take whole operations.
  void CloseOperationForReplay();
  // Undoes the last operation; the open one is closed.
  void ReplayUndo();
  // Empties the selection and the display list's highlighting before undo or redo.
  void DeselectForReplay();
  // Marks (or unmarks) the tracks or staves of selected (or unselected) note-list objects.
  void MarkOfSelection(bool selected, bool tracks, bool mark);

  IQVContext* context;
  INotifier* notifier;
  IUndoManager* undoManager;
  StaveList staves;
  TrackList tracks;
  std::weak_ptr<Track> currentTrack;
  OrderedObjectList notelist;
  OrderedObjectList extraslist;
  OrderedObjectList keySiglist;
  OrderedObjectList globalslist;
  TextList textlist;
  std::unique_ptr<ISelectList> selection;
  SongSettings settings;
  SongDocument document;
  Tick crotchetDuration;
  std::unique_ptr<IPlayMarkers> playMarkers;
  // The objects of the MoveTogether running now; they never replace one another.
  std::unordered_set<const IPersistable*> movingTogether;
  // What the notes of the bars the open operation touches sounded when it started.
  std::unique_ptr<ISoundKeeper> soundKeeper;
  // The heads of the chords the open operation touches.
  std::unique_ptr<IHeadKeeper> headKeeper;
  // What the undo recording tells the keepers, made once.
  std::shared_ptr<const IUndo::EntryWatch> keeperWatch;
};

// Makes the song with its selection and play-marker set.
[[nodiscard]] std::shared_ptr<Song> MakeSong(IQVContext* context, INotifier* notifier,
                                             IUndoManager* undoManager, const IConfig& config,
                                             Tick crotchetDuration);

}  // namespace qv
