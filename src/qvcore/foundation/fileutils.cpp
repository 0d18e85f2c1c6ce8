#include "qvcore/foundation/fileutils.h"

#include <fstream>
#include <mutex>
#include <random>

namespace qv {

namespace fs = std::filesystem;

namespace {

std::mt19937& TempNameGenerator() {
  static std::once_flag seeded;
  static std::mt19937 generator;
  std::call_once(seeded, [] { generator.seed(std::random_device{}()); });
  return generator;
}

bool ExistsOrThrow(const fs::path& path) {
  std::error_code error;
  const bool found = fs::exists(path, error);
  if (error && error != std::errc::no_such_file_or_directory)
    throw fs::filesystem_error("exists", path, error);
  return found;
}

}  // namespace

bool FileUtils::IsWritable(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // The library marks every kind of "not found" (a path through a plain file included) in
  // the status type; only other failures are errors.
  if (error && status.type() != fs::file_type::not_found)
    throw fs::filesystem_error("status", path, error);
  if (!fs::exists(status)) return true;
  return (status.permissions() & fs::perms::owner_write) != fs::perms::none;
}

void FileUtils::CreateEmptyFile(const fs::path& path) {
  if (ExistsOrThrow(path)) return;
  std::ofstream{path};
}

fs::path FileUtils::MakeTempFilePath() { return fs::temp_directory_path() / RandomTempName(); }

std::string FileUtils::RandomTempName() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uniform_int_distribution<int> digit(0, 15);
  auto& generator = TempNameGenerator();
  std::string name;
  for (int i = 0; i < 16; ++i) {
    if (i > 0 && i % 4 == 0) name += '-';
    name += kDigits[digit(generator)];
  }
  return name + ".qv";
}

bool FileUtils::CheckFileExists(const std::string& pathText,
                                const std::function<void(std::string)>& report) {
  if (ExistsOrThrow(fs::path{pathText})) return true;
  report(pathText);
  return false;
}

std::expected<void, std::string> FileUtils::ReplaceFileWith(const fs::path& target,
                                                           std::span<const std::uint8_t> bytes,
                                                           std::string_view temporarySuffix) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const fs::path temporary =
      folder / ("." + RandomTempName() + std::string(temporarySuffix));
  std::error_code error;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      out.flush();
      out.close();
    }
    if (!out) {
      fs::remove(temporary, error);
      return std::unexpected("cannot write " + temporary.string());
    }
  }
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return std::unexpected(error.message());
  }
  return {};
}

}  // namespace qv
