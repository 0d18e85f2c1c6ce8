#pragma once
// The undo engine behind the undo manager: records what every operation changed, in groups
// opened by a named marker, and moves the last group between the undo and redo lists as its
// inverse. Trims the oldest groups once the undo list grows past twice its limit.

#include <cstdint>
#include <gsl/pointers>
#include <memory>
#include <string>

#include "qvcore/model/iundo.h"
#include "qvcore/model/undoentrylist.h"
#include "qvcore/services/iprocessdlg.h"

namespace qv {

class IQVContext;
class IUndoManager;

class Undo final : public IUndo {
 public:
  static constexpr std::int32_t kDefaultUndoLimit = 50000;
  static constexpr std::int32_t kNoUndoLimit = -1;
  // Trimming needs more markers than this.
  static constexpr std::size_t kMarkersKeptUntrimmed = 10;

  // The context reaches the control flag that shows the trimming progress box; the factory
  // makes that box (none without a window layer).
  Undo(IQVContext* context, gsl::not_null<IUndoManager*> manager,
       ProcessDlgFactory progressFactory = {});

  void Register(std::shared_ptr<IUndoable> object, std::shared_ptr<IUndoable> snapshot,
                const std::string& name) override;
  void RegisterDeleted(std::shared_ptr<IUndoable> object,
                       const IPersistable* standsBefore) override;
  void WatchEntries(const void* owner, std::shared_ptr<const EntryWatch> watch) override;
  void EndWatch(const void* owner) override;
  void Dump() const override;
  void Clear() override;
  void DoUndo(const std::shared_ptr<ISong>& song, bool& needsRebuild) override;
  void DoRedo(const std::shared_ptr<ISong>& song, bool& needsRebuild) override;
  [[nodiscard]] std::string GetUndoName() const override;
  [[nodiscard]] std::string GetRedoName() const override;
  void Reserved() override;
  void ClearUndo() override;
  void ClearRedo() override;
  [[nodiscard]] std::uint64_t UndoCount() const override;
  [[nodiscard]] std::uint64_t RedoCount() const override;
  std::uint64_t DropEmptyOperationsSince(std::uint64_t count) override;
  [[nodiscard]] bool CanUndo() const override;
  [[nodiscard]] bool IsUndoEmpty() const override;
  [[nodiscard]] bool IsRedoEmpty() const override;
  void SetUndoLimit(std::int32_t limit) override;
  [[nodiscard]] std::int32_t GetUndoLimit() const override;

 private:
  [[nodiscard]] bool NeedsTrimming() const;
  void Trim();
  [[nodiscard]] std::unique_ptr<IProcessDlg> OpenProgressBox() const;

  IQVContext* context_;
  gsl::not_null<IUndoManager*> manager_;
  ProcessDlgFactory progressFactory_;
  UndoEntryList undoList_;
  UndoEntryList redoList_;
  std::int32_t undoLimit_ = kDefaultUndoLimit;
  const void* watchOwner_ = nullptr;
  std::shared_ptr<const EntryWatch> watch_;
};

}  // namespace qv
