#pragma once
// A virtual X server (Xvfb) of a session's own: a 1280x1024 screen at 24 bits that only this
// test process and the programs it starts can reach (a cookie of its own, no TCP). Nothing
// another session shows, grabs or leaves behind reaches it, so sessions run side by side.
// The server ends with the object.
//
//   VirtualDisplay screen;
//   XDisplay display(screen.Name(), screen.Cookie());
//   environment["DISPLAY"] = screen.Name();
//   environment["XAUTHORITY"] = screen.AuthorityFile().string();

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/tempfolder.h"

namespace qv::test {

class VirtualDisplay {
 public:
  // Starts the server and waits until it takes connections; throws std::runtime_error when it
  // does not start.
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", the display name a client opens.
  [[nodiscard]] const std::string& Name() const { return name_; }
  // The authority file that gives a program the cookie, for any display name (XAUTHORITY).
  [[nodiscard]] const std::filesystem::path& AuthorityFile() const { return authority_; }
  // The cookie's bytes, for XSetAuthorization.
  [[nodiscard]] const std::string& Cookie() const { return cookie_; }

 private:
  void Stop();

  TempFolder folder_;
  std::filesystem::path authority_;
  std::string cookie_;
  std::string name_;
  pid_t pid_ = 0;
};

}  // namespace qv::test
