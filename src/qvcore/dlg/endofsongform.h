#pragma once
// The End of Song Marker dialog: what the marker does and whether its system is justified.

#include "qvcore/dlg/form.h"
#include "qvcore/records/endofsongargs.h"

namespace qv::dlg {

class EndOfSongForm final : public Form {
 public:
  explicit EndOfSongForm(records::EndOfSongArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::EndOfSongArgs& args_;
};

}  // namespace qv::dlg
