/*
 * Forwards the core's message boxes to the toolkit's modal one and gives back its button code.
 */
#include "platform/ui/messageboxservice.h"

#include "platform/ui/messagebox.h"

namespace qv::ui {

// The caller's owner is ignored; the stored parent is used for each box.
int MessageBoxService::Show(IQVBaseWindow* /*owner*/, const std::string& text,
                            const std::string& caption, std::uint32_t styleWord) {
  return ShowMessageBox(parent_, text, caption, styleWord);
}

}  // namespace qv::ui
