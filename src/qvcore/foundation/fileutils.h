#pragma once
// File helpers shared by start-up, the clipboard and the configuration: writability,
// empty files, unique temporary names and replacing a file through a temporary one.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace qv {

class FileUtils {
 public:
  // True when the owner-write bit is set; a missing path answers true.
  // Throws std::filesystem::filesystem_error ("status") on other failures.
  [[nodiscard]] static bool IsWritable(const std::filesystem::path& path);

  // Creates an empty file when nothing exists at the path; a failure to create is
  // left for the caller to notice.
  static void CreateEmptyFile(const std::filesystem::path& path);

  // The system temporary folder joined with RandomTempName().
  [[nodiscard]] static std::filesystem::path MakeTempFilePath();

  // "hhhh-hhhh-hhhh-hhhh.qv" with lower-case hexadecimal digits.
  [[nodiscard]] static std::string RandomTempName();

  // True when something exists at the path; otherwise reports the text and answers false.
  static bool CheckFileExists(const std::string& pathText,
                              const std::function<void(std::string)>& report);

  // Writes the bytes to "." + RandomTempName() + suffix beside the target, then renames it
  // over the target; the temporary file is removed on any failure. The error text is
  // "cannot write <temporary>" when writing, flushing or closing fails, otherwise the
  // message of the failed rename.
  [[nodiscard]] static std::expected<void, std::string> ReplaceFileWith(
      const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
      std::string_view temporarySuffix);
};

}  // namespace qv
