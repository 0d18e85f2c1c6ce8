#pragma once
// The Clef dialog: the display size of a clef in percent.

#include "qvcore/dlg/form.h"
#include "qvcore/records/clefargs.h"

namespace qv::dlg {

class ClefForm final : public Form {
 public:
  explicit ClefForm(records::ClefArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::ClefArgs& args_;
};

}  // namespace qv::dlg
