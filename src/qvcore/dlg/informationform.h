#pragma once
// The Information dialog: the composition's texts and the first page's number.

#include "qvcore/dlg/form.h"
#include "qvcore/records/informationargs.h"

namespace qv::dlg {

class InformationForm final : public Form {
 public:
  explicit InformationForm(records::InformationArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;

 private:
  records::InformationArgs& args_;
};

}  // namespace qv::dlg
