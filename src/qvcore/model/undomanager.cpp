#include "qvcore/model/undomanager.h"

#include "qvcore/model/undo.h"

namespace qv {

UndoManager::UndoManager(IQVContext* context, dlg::ProcessDlgFactory progressFactory)
    : undo_(std::make_unique<Undo>(context, this, std::move(progressFactory))) {}

void UndoManager::IncrementChangeCount() { ++changeCount_; }

void UndoManager::DecrementChangeCount() {
  if (changeCount_ > 0) {
    --changeCount_;
  }
}

void UndoManager::MarkSaved() {
  savedCount_ = changeCount_;
  changedOutsideUndo_ = false;
}

void UndoManager::MarkChangedOutsideUndo() { changedOutsideUndo_ = true; }

bool UndoManager::IsModified() const { return changedOutsideUndo_ || changeCount_ != savedCount_; }

void UndoManager::Enable(bool on) { enableCount_ += on ? 1 : -1; }

bool UndoManager::IsEnabled() const { return enableCount_ > 0; }

bool UndoManager::IsUndoing() const { return isUndoing_; }

void UndoManager::SetUndoing(bool undoing) { isUndoing_ = undoing; }

void UndoManager::SetOperation(std::int32_t operation) { operation_ = operation; }

std::int32_t UndoManager::GetOperation() const { return operation_; }

void UndoManager::NextOperation() { ++operation_; }

IUndo& UndoManager::GetUndo() { return *undo_; }

const IUndo& UndoManager::GetUndo() const { return *undo_; }

}  // namespace qv
