#pragma once
// A dialog that is nothing but its form: constructed with the parent window and the record.

#include <memory>

#include "gui/dlg/formdialog.h"

namespace qv::gui {

template <typename FormType, typename Args>
class TransferDialog final : public FormDialog {
 public:
  TransferDialog(wxWindow* parent, Args& args)
      : FormDialog(parent, std::make_unique<FormType>(args)) {}
};

}  // namespace qv::gui
