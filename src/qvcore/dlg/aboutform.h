#pragma once
// The About box: the product name, the build and the system it runs on, and three web links.

#include "qvcore/dlg/form.h"
#include "qvcore/records/aboutargs.h"

namespace qv::dlg {

class AboutForm final : public Form {
 public:
  explicit AboutForm(records::AboutArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::AboutArgs& args_;
};

}  // namespace qv::dlg
