#pragma once
// The process-wide flag the main window raises while it deletes a large selection; music
// objects then leave their per-object change announcements to it. Window thread only.

namespace qv {

class LargeDeleteFlag {
 public:
  static void Set(bool deleting);
  [[nodiscard]] static bool IsSet();

  // Raises the flag for the life of the guard.
  class Guard {
   public:
    Guard() { Set(true); }
    ~Guard() { Set(false); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
  };
};

}  // namespace qv
