#pragma once
// The Replicate dialog: the distance between the copies of the selection and their count.

#include "qvcore/dlg/form.h"
#include "qvcore/records/replicateargs.h"

namespace qv::dlg {

class ReplicateForm final : public Form {
 public:
  explicit ReplicateForm(records::ReplicateArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::ReplicateArgs& args_;
};

}  // namespace qv::dlg
