#pragma once
// A batch edit: the context's edit mode is 2 for the life of the scope and 0 afterwards
// (not the mode before), with the wait cursor shown meanwhile when one is given.

#include <functional>
#include <gsl/pointers>

namespace qv {

class IQVContext;

class BatchEdit {
 public:
  explicit BatchEdit(gsl::not_null<IQVContext*> context,
                     std::function<void(bool)> showBusy = nullptr, bool bulkMoving = false);
  ~BatchEdit();
  BatchEdit(const BatchEdit&) = delete;
  BatchEdit& operator=(const BatchEdit&) = delete;

 private:
  gsl::not_null<IQVContext*> context_;
  std::function<void(bool)> showBusy_;
  bool bulkMoving_;
};

}  // namespace qv
