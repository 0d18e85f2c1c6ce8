#pragma once
// Holds the size of the files this process writes to a number of bytes while it lives: a write
// past it fails as a write to a full disk does, whoever runs the test (root ignores permission
// bits, not this limit).

#include <sys/resource.h>

#include <csignal>

namespace qv::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &kept_);
    rlimit limited = kept_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &kept_);
    std::signal(SIGXFSZ, signal_);
  }

 private:
  rlimit kept_{};
  void (*signal_)(int);
};

}  // namespace qv::test
