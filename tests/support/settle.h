#pragma once
// Lets the toolkit lay windows out, paint and deliver queued events, a round at a time.

#include <wx/app.h>

#include <chrono>
#include <thread>

namespace qv::test {

inline void Settle(int rounds = 10,
                   std::chrono::milliseconds pause = std::chrono::milliseconds(20)) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(pause);
  }
}

}  // namespace qv::test
