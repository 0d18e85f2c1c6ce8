#pragma once
// The Quantise dialog: the grid as a note-duration name (chosen or typed), whether note
// positions move and how note lengths are treated.

#include "qvcore/dlg/form.h"
#include "qvcore/records/quantiseargs.h"

namespace qv::dlg {

class QuantiseForm final : public Form {
 public:
  explicit QuantiseForm(records::QuantiseArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::QuantiseArgs& args_;
};

}  // namespace qv::dlg
