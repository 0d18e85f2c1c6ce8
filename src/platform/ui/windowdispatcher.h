#pragma once
// The program's way to the window thread: each task is queued on the toolkit's event queue and
// runs there in order. Any thread may post.

#include "notifier/iwindowdispatcher.h"

namespace qv::ui {

class WindowDispatcher final : public IWindowDispatcher {
 public:
  // Dropped when the application is gone.
  void Post(std::function<void()> task) override;
};

}  // namespace qv::ui
