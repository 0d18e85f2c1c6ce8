// The one-time conversion of the older INFO settings file: any file either converts or is
// refused with an error, and a converted tree saves as settings that load again.
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzzsupport.h"
#include "qvcore/foundation/config.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process for the two files; the TOML file never exists, so every input is
// converted afresh.
const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path shared{"/dev/shm"};
    const fs::path base = fs::is_directory(shared) ? shared : fs::temp_directory_path();
    fs::path made = base / ("qv-infomigration-" + std::to_string(::getpid()));
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

void RemoveFolder() { fs::remove_all(Folder()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietLogging();
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path infoFile = Folder() / "settings.info";
  const fs::path tomlFile = Folder() / "settings.toml";
  {
    std::ofstream out{infoFile, std::ios::binary | std::ios::trunc};
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  qv::Config config{nullptr};
  bool migrated = false;
  try {
    migrated = config.MigrateFromInfo(infoFile, tomlFile);
  } catch (const std::exception&) {
    return 0;  // refused
  }
  if (!migrated) return 0;

  std::ostringstream saved;
  config.Save(saved);
  qv::Config reloaded{nullptr};
  std::istringstream savedText{saved.str()};
  try {
    reloaded.Load(savedText);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "migrated settings do not load: %s\n%s\n", error.what(),
                 saved.str().c_str());
    qv::fuzz::Require(false, "migrated settings load again");
  }
  return 0;
}
