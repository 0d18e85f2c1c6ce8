#pragma once
// The Multi-bar Rest dialog: the number of bars shown over the rest.

#include "qvcore/dlg/form.h"
#include "qvcore/records/multibarrestargs.h"

namespace qv::dlg {

class MultiBarRestForm final : public Form {
 public:
  explicit MultiBarRestForm(records::MultiBarRestArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::MultiBarRestArgs& args_;
};

}  // namespace qv::dlg
