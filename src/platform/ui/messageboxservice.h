#pragma once
// The core's message boxes shown as the window toolkit's modal dialogs.

#include "qvcore/foundation/imessagebox.h"

class wxWindow;

namespace qv::ui {

class MessageBoxService final : public IMessageBox {
 public:
  // parent: the window that owns every box (the main window), may be null; not owned.
  explicit MessageBoxService(wxWindow* parent) : parent_(parent) {}

  int Show(IQVBaseWindow* owner, const std::string& text, const std::string& caption,
           std::uint32_t styleWord) override;

 private:
  wxWindow* parent_;
};

}  // namespace qv::ui
