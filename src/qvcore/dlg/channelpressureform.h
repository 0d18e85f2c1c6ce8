#pragma once
// The Channel Pressure dialog: position, pressure and track of a channel-pressure event.

#include "qvcore/dlg/form.h"
#include "qvcore/records/channelpressureargs.h"

namespace qv::dlg {

class ChannelPressureForm final : public Form {
 public:
  explicit ChannelPressureForm(records::ChannelPressureArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::ChannelPressureArgs& args_;
};

}  // namespace qv::dlg
