#pragma once
// The Insert and Delete region dialogs: the length of the region as bar:beat:tick and
// whether it applies to the current stave or to all staves. The length must read as a
// position before OK closes the dialog.

#include "qvcore/dlg/form.h"
#include "qvcore/records/regionargs.h"

namespace qv::dlg {

class RegionForm final : public Form {
 public:
  enum class Kind { Insert, Delete };

  RegionForm(records::RegionArgs& args, Kind kind);
  [[nodiscard]] static const DialogTable& Controls(Kind kind);

 protected:
  void Transfer(Direction direction) override;

 private:
  records::RegionArgs& args_;
  int bars_;          // the length's edit
  int currentStave_;  // the first radio of the stave choice
};

}  // namespace qv::dlg
