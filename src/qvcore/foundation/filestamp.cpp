/*
 * Takes a file's stamp from a single stat call, so time, size and identity come from the same look
 * at the file.
 */
#include "qvcore/foundation/filestamp.h"

#include <fmt/format.h>
#include <sys/stat.h>

namespace qv {

std::optional<FileStamp> FileStamp::Of(const std::filesystem::path& path) {
  struct stat status {};
  // A folder that may not be searched gives none just as a missing file does.
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
  // Seconds and nanoseconds become one number: 2 s and 5 ns give 2,000,000,005.
  return FileStamp{
      .modifiedNanoseconds =
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond +
          status.st_mtim.tv_nsec,
      .size = static_cast<std::uint64_t>(status.st_size),
      .device = static_cast<std::uint64_t>(status.st_dev),
      .inode = static_cast<std::uint64_t>(status.st_ino),
  };
}

std::string FileStamp::Describe() const {
  return fmt::format("size {}, modified {} ns, file {}:{}", size, modifiedNanoseconds, device,
                     inode);
}

}  // namespace qv
