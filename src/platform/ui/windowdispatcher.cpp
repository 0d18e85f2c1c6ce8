/*
 * Hands tasks to the application's event queue, so posting returns before the task runs, even on
 * the window thread.
 */
#include "platform/ui/windowdispatcher.h"

#include <wx/app.h>

#include <utility>

namespace qv::ui {

void WindowDispatcher::Post(std::function<void()> task) {
  if (wxTheApp != nullptr) wxTheApp->CallAfter(std::move(task));
}

}  // namespace qv::ui
