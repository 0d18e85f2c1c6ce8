#pragma once
// What a command found when it started, so that a command that fails half-way leaves the
// song as it was: the operation it opened is put back without keeping the half-done edit's
// sounds (and not offered for redo), and the edit mode and bulk moving go back to their values
// before the command.

#include <cstdint>
#include <gsl/pointers>
#include <memory>

namespace qv {

class IQVContext;
class ISong;

class CommandFailureGuard {
 public:
  explicit CommandFailureGuard(gsl::not_null<IQVContext*> context);

  // After a failure: puts back what the command changed; true when an operation was undone.
  bool Restore();

 private:
  gsl::not_null<IQVContext*> context_;
  std::shared_ptr<ISong> song_;
  std::uint64_t undoCount_ = 0;
  int editMode_ = 0;
  bool bulkMoving_ = false;
};

}  // namespace qv
