/*
 * Puts the user's copies of the shipped examples and templates below the music folder, after an
 * optional choice of MIDI devices. Run calls the chooser and then CreateUserFolders; both copy
 * methods end in CopyMissing, which walks the folders recursively. File errors are logged and not
 * returned.
 */
#include "qvcore/context/firstrun.h"

#include <string_view>
#include <system_error>
#include <utility>

#include "common/log.h"
#include "qvcore/foundation/fileutils.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProductFolder = "Quavermint";
constexpr std::string_view kCopySuffix = ".copy";

// The error_code form makes a missing or unreadable path count as no folder instead of throwing.
bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

FirstRun::FirstRun(fs::path programFolder, fs::path musicFolder,
                   MidiDeviceChooser chooseMidiDevices)
    : programFolder_(std::move(programFolder)),
      musicFolder_(std::move(musicFolder)),
      chooseMidiDevices_(std::move(chooseMidiDevices)) {}

void FirstRun::Run() {
  if (chooseMidiDevices_) chooseMidiDevices_();
  CreateUserFolders();
}

void FirstRun::CreateUserFolders() {
  // Without a music folder the copies would land in the working folder.
  if (!musicFolder_.is_absolute()) {
    QV_LOG_WARN("no music folder: examples and templates are not copied");
    return;
  }
  CopyExamples();
  CopyTemplates();
}

void FirstRun::CopyExamples() { CopyMissing(programFolder_ / "examples", ExamplesFolder()); }

void FirstRun::CopyTemplates() { CopyMissing(programFolder_ / "templates", TemplatesFolder()); }

fs::path FirstRun::ExamplesFolder() const { return musicFolder_ / kProductFolder / "Examples"; }

fs::path FirstRun::TemplatesFolder() const { return musicFolder_ / kProductFolder / "Templates"; }

void FirstRun::CopyMissing(const fs::path& source, const fs::path& destination) {
  // An absent source ends the copy before a destination folder is made.
  if (!IsFolder(source)) return;
  // A failure gives up this folder and all below it; a calling loop goes on with its next entry.
  if (auto made = FileUtils::CreateFolders(destination); !made) {
    QV_LOG_WARN("unable to create folder: {}", made.error().description);
    return;
  }
  std::error_code error;
  fs::directory_iterator entries(source, error);
  if (error) {
    QV_LOG_WARN("unable to list folder {}: {}", source.string(), error.message());
    return;
  }
  // When increment fails, the iterator becomes the end iterator, so the loop stops and the check
  // after it logs the error.
  for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
    const fs::path from = entries->path();
    const fs::path to = destination / from.filename();
    if (IsFolder(from)) {
      CopyMissing(from, to);
      continue;
    }
    // Whole or not at all: a copy cut short would stand, "existing", for good.
    if (auto copied = FileUtils::CopyFileIfMissing(from, to, kCopySuffix); !copied) {
      QV_LOG_WARN("unable to copy {} to {}: {}", from.string(), to.string(),
                  copied.error().description);
    }
  }
  if (error) QV_LOG_WARN("unable to list folder {}: {}", source.string(), error.message());
}

}  // namespace qv
