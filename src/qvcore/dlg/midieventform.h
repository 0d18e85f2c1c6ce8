#pragma once
// The MIDI Event dialog: position, track, controller and value of a control change.

#include "qvcore/dlg/form.h"
#include "qvcore/records/midieventargs.h"

namespace qv::dlg {

class MidiEventForm final : public Form {
 public:
  explicit MidiEventForm(records::MidiEventArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::MidiEventArgs& args_;
};

}  // namespace qv::dlg
