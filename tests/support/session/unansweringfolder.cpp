#include "support/session/unansweringfolder.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace qv::test {

UnansweringFolder::UnansweringFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  device_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (device_ < 0) return;
  // The kernel holds every request until the server answers its first: none is ever answered.
  const std::string options =
      fmt::format("fd={},rootmode=40000,user_id={},group_id={}", device_, ::getuid(), ::getgid());
  if (::mount("quavermint-test", folder_.c_str(), "fuse.quavermint-test", MS_NOSUID | MS_NODEV,
              options.c_str()) != 0) {
    ::close(device_);
    device_ = -1;
  }
}

UnansweringFolder::~UnansweringFolder() {
  if (device_ < 0) return;
  // Without its server the connection ends: the waiting calls fail.
  ::close(device_);
  ::umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace qv::test
