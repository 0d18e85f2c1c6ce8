#pragma once
// The Edit Key Signature dialog: the key, the stave and the play start offset.

#include "qvcore/dlg/form.h"
#include "qvcore/records/keysigargs.h"

namespace qv::dlg {

class KeySigForm final : public Form {
 public:
  explicit KeySigForm(records::KeySigArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::KeySigArgs& args_;
};

}  // namespace qv::dlg
