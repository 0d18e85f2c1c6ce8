#pragma once
// The program's one undo manager: counts changes since the last save, switches recording on
// and off (a nesting counter), numbers operations and owns the undo engine. Window thread only.

#include <cstdint>
#include <functional>

namespace qv {

class IUndo;

class IUndoManager {
 public:
  virtual ~IUndoManager() = default;

  virtual void IncrementChangeCount() = 0;
  // Never takes the count below 0.
  virtual void DecrementChangeCount() = 0;
  virtual void MarkSaved() = 0;
  // The song was written to a file that keeps its sound but not its notation (MIDI): it holds
  // every change made so far, yet the song stays modified until it is saved whole.
  virtual void MarkSoundSaved() = 0;
  // A change that no undo takes back (a setting the score file keeps): the song counts as
  // modified until the next save.
  virtual void MarkChangedOutsideUndo() = 0;
  // The change count differs from its value at the last save, or a change outside the undo
  // history came after it, or the last save kept the sound only.
  [[nodiscard]] virtual bool IsModified() const = 0;
  // A change came after the last save, whole or of the sound only.
  [[nodiscard]] virtual bool HasUnsavedChanges() const = 0;
  // Called with IsModified() at once and again on every change of it, on the thread that
  // changes it; one watch at a time, an empty one ends it.
  virtual void WatchModified(std::function<void(bool modified)> watch) = 0;

  // Adds 1 to the enable counter when on, subtracts 1 when off: calls nest.
  virtual void Enable(bool on) = 0;
  // Recording is on while the enable counter is above 0.
  [[nodiscard]] virtual bool IsEnabled() const = 0;

  // Set by the song around an undo or redo.
  [[nodiscard]] virtual bool IsUndoing() const = 0;
  virtual void SetUndoing(bool undoing) = 0;

  // The number of the current operation; an object registers at most one snapshot per number.
  virtual void SetOperation(std::int32_t operation) = 0;
  [[nodiscard]] virtual std::int32_t GetOperation() const = 0;
  virtual void NextOperation() = 0;

  [[nodiscard]] virtual IUndo& GetUndo() = 0;
  [[nodiscard]] virtual const IUndo& GetUndo() const = 0;
};

}  // namespace qv
