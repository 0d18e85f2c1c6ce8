/*
 * Tracks the modified state by comparing a change counter with its value at the last save, plus
 * two flags for what the counter cannot show. Each method that alters these ends in
 * AnnounceModified, which calls the watch only when the result flips. Recording is governed
 * separately by a nesting counter.
 */
#include "qvcore/model/undomanager.h"

#include <utility>

#include "qvcore/model/undo.h"

namespace qv {

UndoManager::UndoManager(IQVContext* context, ProcessDlgFactory progressFactory)
    : undo_(std::make_unique<Undo>(context, this, std::move(progressFactory))) {}

void UndoManager::IncrementChangeCount() {
  ++changeCount_;
  AnnounceModified();
}

void UndoManager::DecrementChangeCount() {
  if (changeCount_ > 0) {
    --changeCount_;
  }
  AnnounceModified();
}

void UndoManager::MarkSaved() {
  savedCount_ = changeCount_;
  changedOutsideUndo_ = false;
  notationUnsaved_ = false;
  AnnounceModified();
}

// Afterwards HasUnsavedChanges is false while IsModified stays true, until MarkSaved clears the
// notation flag.
void UndoManager::MarkSoundSaved() {
  savedCount_ = changeCount_;
  changedOutsideUndo_ = false;
  notationUnsaved_ = true;
  AnnounceModified();
}

void UndoManager::MarkChangedOutsideUndo() {
  changedOutsideUndo_ = true;
  AnnounceModified();
}

bool UndoManager::IsModified() const { return notationUnsaved_ || HasUnsavedChanges(); }

bool UndoManager::HasUnsavedChanges() const {
  return changedOutsideUndo_ || changeCount_ != savedCount_;
}

void UndoManager::WatchModified(std::function<void(bool modified)> watch) {
  watch_ = std::move(watch);
  // The new watch is told the current state at once, and later announcements are measured against
  // it.
  announced_ = IsModified();
  if (watch_) watch_(announced_);
}

void UndoManager::AnnounceModified() {
  if (IsModified() == announced_) return;
  announced_ = !announced_;
  if (watch_) watch_(announced_);
}

// The counter starts at 1: two nested Enable(false) calls take it to -1, and recording resumes
// only after two Enable(true).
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
