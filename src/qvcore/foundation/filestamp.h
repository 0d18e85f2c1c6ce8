#pragma once
// What a file on disk looked like when it was last read or written: its modification time,
// size and identity (device and inode). Another program's save changes at least one of them,
// also when it replaces the file through a new one of the same size.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qv {

struct FileStamp {
  std::int64_t modifiedNanoseconds = 0;  // since the epoch
  std::uint64_t size = 0;                // bytes
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  // The file's stamp now; none when nothing can be looked at under the path. A link is
  // followed to the file it names.
  [[nodiscard]] static std::optional<FileStamp> Of(const std::filesystem::path& path);
  // "size N, modified T, file D:I" for the log.
  [[nodiscard]] std::string Describe() const;

  [[nodiscard]] bool operator==(const FileStamp&) const = default;
};

}  // namespace qv
