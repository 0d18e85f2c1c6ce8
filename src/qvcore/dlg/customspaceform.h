#pragma once
// The Custom Space dialog: factor, bar, relative width, what it applies to and the stave. OK
// refuses a factor wider than a page can lay out.

#include "qvcore/dlg/form.h"
#include "qvcore/records/customspaceargs.h"

namespace qv::dlg {

class CustomSpaceForm final : public Form {
 public:
  explicit CustomSpaceForm(records::CustomSpaceArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  records::CustomSpaceArgs& args_;
};

}  // namespace qv::dlg
