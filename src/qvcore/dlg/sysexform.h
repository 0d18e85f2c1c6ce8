#pragma once
// The System Exclusive dialog's controls and transfer; its Checksum, Save and Load buttons
// are handled by the window (they need the edit's selection and the file dialogs).

#include "qvcore/dlg/form.h"
#include "qvcore/records/sysexargs.h"

namespace qv::dlg {

class SysExForm final : public Form {
 public:
  explicit SysExForm(records::SysExArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::SysExArgs& args_;
};

}  // namespace qv::dlg
