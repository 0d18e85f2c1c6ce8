#pragma once
// A folder that does not answer, as a network folder that stopped answering: a file system of
// the kernel's user-space kind (FUSE) mounted there whose server never answers, so every file
// call into it waits, and the kernel wakes the waiting thread for no signal it may take. Going,
// it lets the waiting calls fail and unmounts. Mounting takes the right to mount (root).
//
//   UnansweringFolder hung(session.Home() / "hung");
//   if (!hung.Mounted()) GTEST_SKIP() << "no FUSE mount here";

#include <filesystem>

namespace qv::test {

class UnansweringFolder {
 public:
  explicit UnansweringFolder(std::filesystem::path folder);
  ~UnansweringFolder();
  UnansweringFolder(const UnansweringFolder&) = delete;
  UnansweringFolder& operator=(const UnansweringFolder&) = delete;

  [[nodiscard]] bool Mounted() const { return device_ >= 0; }
  [[nodiscard]] const std::filesystem::path& Path() const { return folder_; }

 private:
  std::filesystem::path folder_;
  int device_ = -1;  // the server's end, never read
};

}  // namespace qv::test
