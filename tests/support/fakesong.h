/*
 * Keeps the objects of a test song in lists held by value, next to a selection, play markers and a
 * document. The list getters hand out references to those members, so a test can read or change a
 * list directly as well as through AddToList and DetachFromList. ListOf picks the list that fits
 * an object's list kind. Most of the other queries give fixed answers that do not follow what the
 * lists hold.
 */
#pragma once
// A song for tests of the lists, the selection and undo: the four ordered lists through the
// list utilities, a real selection, operations and undo and redo as the song runs them.
// The four play markers through a real marker set. Everything else answers empty and does
// nothing. Make it with FakeSong::Make.

#include <memory>
#include <string>

#include "qvcore/model/isong.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/model/songdocument.h"

namespace qv {
// Used by pointer alone in this header, so the declarations are enough.
class INotifier;
class IUndoManager;
}  // namespace qv

namespace qv::test {

// shared_from_this works only once a shared_ptr owns the song: inside the constructor, or on a
// song made on the stack, it throws std::bad_weak_ptr.
class FakeSong final : public ISong, public std::enable_shared_from_this<FakeSong> {
 public:
  static std::shared_ptr<FakeSong> Make(IQVContext* context, INotifier* notifier,
                                        IUndoManager* undoManager);
  FakeSong(IQVContext* context, INotifier* notifier, IUndoManager* undoManager);
  // Defined outside the class, so the types behind the unique_ptr members need not be complete for
  // those who include this header.
  ~FakeSong() override;

  // IPersistable
  [[nodiscard]] int GetListType() const override { return 9; }
  [[nodiscard]] int GetObjectClass() const override { return 351; }
  [[nodiscard]] int GetObjectType() const override { return 76; }
  [[nodiscard]] std::string GetClassName() const override { return "song"; }
  [[nodiscard]] std::string GetTypeName() const override { return "Song"; }
  [[nodiscard]] OrderKey GetOrderKey() const override { return 0; }
  // False even for the song itself; tell songs apart by pointer.
  [[nodiscard]] bool HasSameId(const IPersistable&) const override { return false; }
  [[nodiscard]] std::uint64_t GetId() const override { return 0; }
  // The id is dropped, so GetId stays 0 afterwards.
  void SetId(std::uint64_t) override {}
  [[nodiscard]] std::int64_t GetLastOpCount() const override { return 0; }
  void AnnounceDeleted() const override {}
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override { return {}; }
  // Says no for every operation, also one that changed the lists.
  [[nodiscard]] bool ChangedInOperation(int) const override { return false; }

  // ISong
  [[nodiscard]] std::shared_ptr<IPersistable> GetObjectById(ObjectId id) const override;
  void StartNewOperation(const std::string& name, int kind) override;
  void WithdrawEmptyOperationsSince(std::uint64_t undoCount) override;
  void KeepSounds() override {}
  void SoundAs(ObjectId /*id*/, std::int32_t /*key*/) override {}
  // Keeps the keys as given, with no filtering, and returns a reference to the kept copy. The next
  // call overwrites it, so a caller comparing two calls must copy the first result.
  const SoundKeys& HearAll(SoundKeys keys) override {
    heard_ = std::move(keys);
    return heard_;
  }
  void KeyChangesFrom(const Stave& /*stave*/, Tick /*tick*/) override {}
  void ExpectRecords(std::size_t /*count*/, UndoKind /*kind*/) override {}
  void PrefetchForDetach(const IPersistable* /*object*/) const override {}
  [[nodiscard]] const SongSettings& GetSettings() const override;
  [[nodiscard]] SongSettings& GetSettings() override;
  [[nodiscard]] SongDocument& GetDocument() override { return document_; }
  void Undo() override;
  void Redo() override;
  // The same step as Undo, with nothing done to the redo side beyond what Undo does.
  void PutBack() override { Undo(); }
  void ClearUndoHistory() override;
  void NextOperation() override;
  void ClearSelection() override;
  // Leaves the selection as it is, as does DeselectOnStave; a test that needs objects selected
  // goes through GetSelectList.
  void SelectOnStave(const std::shared_ptr<Stave>&) override {}
  void DeselectOnStave(const std::shared_ptr<Stave>&) override {}
  void ClearSaveFlags() override {}
  void MarkSelectedTracksAndStaves() override {}
  void MarkTracksOfSelected() override {}
  void UnmarkTracksOfUnselected() override {}
  void MarkStavesOfSelected() override {}
  void UnmarkStavesOfUnselected() override {}
  [[nodiscard]] bool Contains(const std::shared_ptr<IPersistable>& object) const override;
  void AddToList(const std::shared_ptr<IPersistable>& object, int addMode) override;
  void AddToList(const std::shared_ptr<IPersistable>& object) override;
  void DetachFromList(const std::shared_ptr<IPersistable>& object, int quiet) override;
  void PutBackInList(const std::shared_ptr<IPersistable>& object,
                     const IPersistable* standsBefore) override;
  [[nodiscard]] const IPersistable* ListedAfter(const IPersistable& object) const override;
  void MoveWithinList(const std::shared_ptr<IPersistable>& object,
                      const std::function<void()>& change) override;
  // Runs the moves once, before returning, and ignores the objects. No list is reordered here, so
  // any reordering has to come from the moves themselves. An empty function throws
  // std::bad_function_call.
  void MoveTogether(const std::vector<std::shared_ptr<IPersistable>>&,
                    const std::function<void()>& moves) override {
    moves();
  }
  [[nodiscard]] std::size_t SelectionSize() const override;
  // Stays 0 however many notes are listed, unlike GetLastUsedTick, which follows the markers.
  [[nodiscard]] Tick GetEndOfSongTick() const override { return 0; }
  [[nodiscard]] Tick GetMusicEndTick() const override { return 0; }
  // The latest marker tick, 0 at least.
  [[nodiscard]] Tick GetLastUsedTick() const override;
  // Empty even when the lists hold objects.
  [[nodiscard]] std::optional<Tick> GetFirstObjectTick() const override { return {}; }
  [[nodiscard]] Tick GetSelectionStartTick() const override { return 0; }
  [[nodiscard]] const OrderedObjectList& GetGlobalsList() const override { return globals_; }
  [[nodiscard]] OrderedObjectList& GetGlobalsList() override { return globals_; }
  [[nodiscard]] const StaveList& GetStaves() const override { return staves_; }
  [[nodiscard]] StaveList& GetStaves() override { return staves_; }
  [[nodiscard]] const TrackList& GetTracks() const override { return tracks_; }
  [[nodiscard]] TrackList& GetTracks() override { return tracks_; }
  // An expired pointer, so lock() gives null, also after SetCurrentTrack.
  [[nodiscard]] std::weak_ptr<Track> GetCurrentTrack() const override { return {}; }
  void SetCurrentTrack(const std::shared_ptr<Track>&) override {}
  [[nodiscard]] const OrderedObjectList& GetNoteList() const override { return notes_; }
  [[nodiscard]] OrderedObjectList& GetNoteList() override { return notes_; }
  [[nodiscard]] const OrderedObjectList& GetExtrasList() const override { return extras_; }
  [[nodiscard]] OrderedObjectList& GetExtrasList() override { return extras_; }
  [[nodiscard]] const OrderedObjectList& GetKeySigList() const override { return keySigs_; }
  [[nodiscard]] OrderedObjectList& GetKeySigList() override { return keySigs_; }
  [[nodiscard]] const TextList& GetTextList() const override { return texts_; }
  [[nodiscard]] TextList& GetTextList() override { return texts_; }
  // Dereferenced without a test: selection_ must be set before the first call and stay set.
  [[nodiscard]] const ISelectList& GetSelectList() const override { return *selection_; }
  [[nodiscard]] ISelectList& GetSelectList() override { return *selection_; }
  // In ticks: a quaver lasts 120 and a bar of four crotchets 960.
  [[nodiscard]] Tick GetCrotchetDuration() const override { return 240; }
  // A const song still gives markers that can be changed, since a unique_ptr does not pass its
  // constness on to what it points to.
  [[nodiscard]] IPlayMarkers& GetPlayMarkers() const override;
  [[nodiscard]] IQVContext* GetContext() const override { return context_; }

 private:
  // The ordered list of the object's list kind; null for the other kinds.
  [[nodiscard]] OrderedObjectList* ListOf(const IPersistable& object);
  // Const methods get this overload, so they can search a list but not change it. Null has to be
  // tested for here too.
  [[nodiscard]] const OrderedObjectList* ListOf(const IPersistable& object) const;

  // These three plain pointers keep nothing alive: what they point to must outlast the song's use
  // of it.
  IQVContext* context_;
  INotifier* notifier_;
  IUndoManager* undoManager_;
  StaveList staves_;
  TrackList tracks_;
  OrderedObjectList notes_;
  OrderedObjectList extras_;
  OrderedObjectList keySigs_;
  OrderedObjectList globals_;
  TextList texts_;
  // Declared after the lists, so members destroyed in reverse order let the selection and markers
  // go while the lists still exist.
  std::unique_ptr<ISelectList> selection_;
  std::unique_ptr<IPlayMarkers> playMarkers_;
  SongDocument document_;
  // What the last HearAll was given; its returned reference points here and ends with the song.
  SoundKeys heard_;
};

}  // namespace qv::test
