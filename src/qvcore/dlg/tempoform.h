#pragma once
// The Edit Tempo dialog: position and crotchets per minute, a tempo that MIDI and the score
// file can hold.

#include "qvcore/dlg/form.h"
#include "qvcore/records/tempoargs.h"

namespace qv::dlg {

class TempoForm final : public Form {
 public:
  explicit TempoForm(records::TempoArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::TempoArgs& args_;
};

}  // namespace qv::dlg
