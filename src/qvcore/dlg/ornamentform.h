#pragma once
// The Edit Ornament dialog, also shown for rests and free symbols under the opener's caption:
// stave, track and the X offset (-100..100, in the active unit).

#include "qvcore/dlg/form.h"
#include "qvcore/records/ornamentargs.h"

namespace qv::dlg {

class OrnamentForm final : public Form {
 public:
  explicit OrnamentForm(records::OrnamentArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::OrnamentArgs& args_;
};

}  // namespace qv::dlg
