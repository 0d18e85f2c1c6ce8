#pragma once
// The Repeat Region dialog: the number shown over a repeat region, "None" or 1 to 4.

#include "qvcore/dlg/form.h"
#include "qvcore/records/repeatregionargs.h"

namespace qv::dlg {

class RepeatRegionForm final : public Form {
 public:
  explicit RepeatRegionForm(records::RepeatRegionArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::RepeatRegionArgs& args_;
};

}  // namespace qv::dlg
