#pragma once
// The Edit Accidental dialog: the offset of the accidental and whether it is shown.

#include "qvcore/dlg/form.h"
#include "qvcore/records/accidentargs.h"

namespace qv::dlg {

class AccidentForm final : public Form {
 public:
  explicit AccidentForm(records::AccidentArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::AccidentArgs& args_;
};

}  // namespace qv::dlg
