#pragma once
// The Select Track dialog: one list of track names.

#include "qvcore/dlg/form.h"
#include "qvcore/records/choosetrackargs.h"

namespace qv::dlg {

class ChooseTrackForm final : public Form {
 public:
  explicit ChooseTrackForm(records::ChooseTrackArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::ChooseTrackArgs& args_;
};

}  // namespace qv::dlg
