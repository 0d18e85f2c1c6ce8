#pragma once
// The selection: an ordered list of selectable objects (music objects, staves, tracks) with
// no object twice. qv::SelectList is the song's and announces its changes; qv::SimpleSelectList
// holds temporary object sets of tools, dialogs and whole-song edits. Identity is the pointer.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"

namespace qv {

class INotifier;
class IQVContext;
class ISelectable;
class IUndoManager;
class MusicObjectImpl;
struct SelectionReadout;

using SelectedObjects = std::vector<std::shared_ptr<ISelectable>>;

class ISelectList {
 public:
  virtual ~ISelectList() = default;

  // A list of the same class over a copy of the objects; a clone of the song's selection is
  // not subscribed to deletions.
  [[nodiscard]] virtual std::unique_ptr<ISelectList> Clone() const = 0;
  // Exchanges the content with objects.
  virtual void Swap(SelectedObjects& objects) = 0;
  // Appends the object unless it is already selected.
  virtual void Add(const std::shared_ptr<ISelectable>& object) = 0;
  // Removes every element pointing at the object; nothing when it is not selected.
  virtual void Remove(const ISelectable* object) = 0;
  virtual void Remove(const std::shared_ptr<ISelectable>& object) = 0;
  // Removes each of the objects as Remove does, in one pass over the selection; the
  // deselections are announced in the order of the objects.
  virtual void RemoveEach(const std::vector<const ISelectable*>& objects) = 0;
  virtual void Toggle(const std::shared_ptr<ISelectable>& object) = 0;
  [[nodiscard]] virtual bool Contains(const ISelectable* object) const = 0;
  [[nodiscard]] virtual bool Contains(const std::shared_ptr<ISelectable>& object) const = 0;
  // Drops the whole selection.
  virtual void DeselectAll() = 0;
  // Deletes the selected objects from the song and empties the selection.
  virtual void ClearObjects() = 0;

  // Timed objects are music objects with a tick other than -1.
  // The earliest timed object, the first selected among equal ticks.
  [[nodiscard]] virtual std::shared_ptr<MusicObjectImpl> FirstByTick() const = 0;
  // The latest (last selected among equals) and the earliest timed object, in that order.
  [[nodiscard]] virtual std::pair<std::shared_ptr<MusicObjectImpl>,
                                  std::shared_ptr<MusicObjectImpl>>
  TickRange() const = 0;
  // The earliest music object that lies on a stave, tick -1 included.
  [[nodiscard]] virtual std::shared_ptr<MusicObjectImpl> FirstOnStaveByTick() const = 0;
  // The ticks of the latest and the earliest timed object; 0 and 0 when there is none.
  [[nodiscard]] virtual std::pair<Tick, Tick> TickSpan() const = 0;
  // A readout record filled by every selected object in order.
  [[nodiscard]] virtual SelectionReadout CollectReadout() const = 0;

  [[nodiscard]] virtual const SelectedObjects& GetObjects() const = 0;
  [[nodiscard]] virtual SelectedObjects& GetObjects() = 0;
  [[nodiscard]] virtual SelectedObjects::const_iterator begin() const = 0;
  [[nodiscard]] virtual SelectedObjects::iterator begin() = 0;
  [[nodiscard]] virtual SelectedObjects::const_iterator end() const = 0;
  [[nodiscard]] virtual SelectedObjects::iterator end() = 0;
  // Appends with no test and no announcement.
  virtual void PushBack(const std::shared_ptr<ISelectable>& object) = 0;
  // Empties the list without any announcement.
  virtual void Reset() = 0;
  [[nodiscard]] virtual std::size_t Size() const = 0;
  [[nodiscard]] virtual bool Empty() const = 0;
};

// A qv::SimpleSelectList (empty) when simple is true, else the announcing qv::SelectList.
[[nodiscard]] std::unique_ptr<ISelectList> MakeSelectList(bool simple, IQVContext* context,
                                                          INotifier* notifier,
                                                          IUndoManager* undoManager);

}  // namespace qv
