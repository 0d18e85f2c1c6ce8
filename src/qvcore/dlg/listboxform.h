#pragma once
// The list dialogs, Configuration and Song Statistics: lines filled by the caller, shown in
// one list, and an OK button. The configuration list scrolls sideways to show a long line;
// the statistics list cuts it.

#include "qvcore/dlg/form.h"
#include "qvcore/records/listboxargs.h"

namespace qv::dlg {

class ListBoxForm final : public Form {
 public:
  static constexpr int kList = 3900;

  ListBoxForm(const DialogTable& table, const records::ListBoxArgs& args);
  [[nodiscard]] static const DialogTable& ConfigurationTable();
  [[nodiscard]] static const DialogTable& StatisticsTable();

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;

 private:
  const records::ListBoxArgs& args_;
};

}  // namespace qv::dlg
