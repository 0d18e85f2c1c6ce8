#pragma once
// The Pitch Wheel dialog: position, the two data bytes and the track.

#include "qvcore/dlg/form.h"
#include "qvcore/records/pitchwheelargs.h"

namespace qv::dlg {

class PitchWheelForm final : public Form {
 public:
  explicit PitchWheelForm(records::PitchWheelArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::PitchWheelArgs& args_;
};

}  // namespace qv::dlg
