#pragma once
// The wait cursor for the life of the scope, when the frame gives one.

#include <functional>
#include <utility>

namespace qv {

class BusyCursor {
 public:
  explicit BusyCursor(std::function<void(bool)> showBusy) : showBusy_(std::move(showBusy)) {
    if (showBusy_) showBusy_(true);
  }
  ~BusyCursor() {
    if (showBusy_) showBusy_(false);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  std::function<void(bool)> showBusy_;
};

}  // namespace qv
