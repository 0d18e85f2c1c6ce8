#pragma once
// The Marker Position dialog: the play marker as a bar:beat:tick text.

#include "qvcore/dlg/form.h"
#include "qvcore/records/markerargs.h"

namespace qv::dlg {

class MarkerForm final : public Form {
 public:
  explicit MarkerForm(records::MarkerArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::MarkerArgs& args_;
};

}  // namespace qv::dlg
