#pragma once
// The undo engine: an undo list and a redo list of entries, each a group marker that opens a
// named operation or the record of one object that was added, deleted or changed. Undo and
// redo move the last group from one list to the other, turning each entry into its inverse.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "qvcore/model/undoobject.h"

namespace qv {

class ISong;
class IUndoable;

class IUndo {
 public:
  virtual ~IUndo() = default;

  // Records one entry while the manager's recording is on:
  //   object and snapshot: the object changed, the snapshot is its state before the change;
  //   object alone: the object was added to the song;
  //   snapshot alone: the object passed there was deleted from the song;
  //   neither: closes the open group and opens a new one called name.
  // The name is ignored unless neither object is given.
  virtual void Register(std::shared_ptr<IUndoable> object, std::shared_ptr<IUndoable> snapshot,
                        const std::string& name) = 0;
  // Records the deletion of an object from an ordered list of the song, with the object that
  // stood right after it under the same key (null for none): undo puts it back before that one.
  virtual void RegisterDeleted(std::shared_ptr<IUndoable> object,
                               const IPersistable* standsBefore) = 0;
  // Told of each entry of an object just before it is recorded: the song's lists record an
  // object they add before they list it and one they delete before they let it go, and a
  // changed object is recorded before its change. One watch at a time; `owner` names who set
  // it, and only the same owner ends it. The owner keeps the watch, to set it again without
  // making it anew.
  using EntryWatch = std::function<void(UndoKind kind, const IUndoable& object)>;
  virtual void WatchEntries(const void* owner, std::shared_ptr<const EntryWatch> watch) = 0;
  virtual void EndWatch(const void* owner) = 0;
  // Writes the undo list to the debug log.
  virtual void Dump() const = 0;
  // The same as ClearUndo.
  virtual void Clear() = 0;

  // Undoes the last group of the undo list, or redoes the last group of the redo list.
  // needsRebuild is left as it was: the song decides about a full display rebuild.
  virtual void DoUndo(const std::shared_ptr<ISong>& song, bool& needsRebuild) = 0;
  virtual void DoRedo(const std::shared_ptr<ISong>& song, bool& needsRebuild) = 0;

  // The name of the last marker of the list; empty when it has none.
  [[nodiscard]] virtual std::string GetUndoName() const = 0;
  [[nodiscard]] virtual std::string GetRedoName() const = 0;

  // Does nothing; the song's NextOperation calls it.
  virtual void Reserved() = 0;

  virtual void ClearUndo() = 0;
  virtual void ClearRedo() = 0;
  [[nodiscard]] virtual std::uint64_t UndoCount() const = 0;
  [[nodiscard]] virtual std::uint64_t RedoCount() const = 0;
  // Removes what was recorded since the list held `count` entries when that is nothing but
  // markers: operations opened that changed nothing. The number of operations removed.
  virtual std::uint64_t DropEmptyOperationsSince(std::uint64_t count) = 0;
  // At least two entries: a marker and what follows it, or a lone marker and its closing copy.
  [[nodiscard]] virtual bool CanUndo() const = 0;
  [[nodiscard]] virtual bool IsUndoEmpty() const = 0;
  [[nodiscard]] virtual bool IsRedoEmpty() const = 0;

  // Entries kept before trimming starts; -1 never trims.
  virtual void SetUndoLimit(std::int32_t limit) = 0;
  [[nodiscard]] virtual std::int32_t GetUndoLimit() const = 0;
};

}  // namespace qv
