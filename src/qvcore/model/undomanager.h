#pragma once
// The program's undo manager: change counting for the modified state, the nesting switch that
// turns recording off while an undo runs, the operation number, and the engine it owns.
// Made once by the context; window thread only.

#include <cstdint>
#include <memory>

#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/services/iprocessdlg.h"

namespace qv {

class IQVContext;

class UndoManager final : public IUndoManager {
 public:
  explicit UndoManager(IQVContext* context, ProcessDlgFactory progressFactory = {});

  void IncrementChangeCount() override;
  void DecrementChangeCount() override;
  void MarkSaved() override;
  void MarkSoundSaved() override;
  void MarkChangedOutsideUndo() override;
  [[nodiscard]] bool IsModified() const override;
  [[nodiscard]] bool HasUnsavedChanges() const override;
  void WatchModified(std::function<void(bool modified)> watch) override;
  void Enable(bool on) override;
  [[nodiscard]] bool IsEnabled() const override;
  [[nodiscard]] bool IsUndoing() const override;
  void SetUndoing(bool undoing) override;
  void SetOperation(std::int32_t operation) override;
  [[nodiscard]] std::int32_t GetOperation() const override;
  void NextOperation() override;
  [[nodiscard]] IUndo& GetUndo() override;
  [[nodiscard]] const IUndo& GetUndo() const override;

 private:
  // Tells the watch when IsModified() has changed.
  void AnnounceModified();

  std::function<void(bool)> watch_;
  bool announced_ = false;
  std::int32_t changeCount_ = 0;
  std::int32_t savedCount_ = 0;
  bool changedOutsideUndo_ = false;
  bool notationUnsaved_ = false;
  std::int32_t enableCount_ = 1;
  bool isUndoing_ = false;
  std::int32_t operation_ = 0;
  std::unique_ptr<IUndo> undo_;
};

}  // namespace qv
