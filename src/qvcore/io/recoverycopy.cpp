#include "qvcore/io/recoverycopy.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "common/log.h"
#include "qvcore/context/iqvcontext.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// An open file descriptor, closed when it goes.
class OwnedDescriptor {
 public:
  explicit OwnedDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~OwnedDescriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  [[nodiscard]] int Get() const { return descriptor_; }
  // Closes it now; false when closing reports an error (data not written).
  bool Close() {
    const int descriptor = std::exchange(descriptor_, -1);
    return ::close(descriptor) == 0;
  }

 private:
  int descriptor_;
};

constexpr const char* kNoteUnwritten = "the note for the next start could not be written";

struct ClaimedName {
  fs::path path;
  int descriptor = -1;
};

// Creates a file of the base name and extension no other file has, "(2)", "(3)" ... added
// while the name is taken: the system makes the file only when nothing is there, so two
// programs ending at the same moment never share a name.
Expected<ClaimedName> ClaimFreeName(const fs::path& folder, const std::string& base,
                                    std::string_view extension) {
  constexpr int kMostTries = 1000;
  for (int number = 1; number <= kMostTries; ++number) {
    const std::string name = number == 1 ? fmt::format("{}{}", base, extension)
                                         : fmt::format("{} ({}){}", base, number, extension);
    const fs::path candidate = folder / name;
    const int descriptor =
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor >= 0) return ClaimedName{candidate, descriptor};
    if (errno != EEXIST) {
      return std::unexpected(
          Error::Make(fmt::format("{}: {}", candidate.string(), std::strerror(errno))));
    }
  }
  return std::unexpected(
      Error::Make(fmt::format("{}: no free name for {}", folder.string(), base)));
}

Expected<void> WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return std::unexpected(Error::Make(std::strerror(errno)));
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  if (::fsync(descriptor) != 0) return std::unexpected(Error::Make(std::strerror(errno)));
  return {};
}

// A long song name is cut, at a character's start, so the copy's name stays within the
// system's limit for a name.
std::string ShortStem(std::string stem) {
  constexpr std::size_t kLongestStem = 100;
  if (stem.size() <= kLongestStem) return stem;
  std::size_t cut = kLongestStem;
  while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0U) == 0x80U) --cut;
  stem.resize(cut);
  return stem;
}

std::string BaseName(const IQVContext& context) {
  const fs::path songFile = context.GetSongFileName();
  const std::string stem = songFile.empty() ? "untitled" : ShortStem(songFile.stem().string());
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  return fmt::format("{} {:%Y-%m-%d %H-%M-%S}", stem, now);
}

}  // namespace

fs::path RecoveryCopy::Folder(const IQVContext& context) {
  return context.GetConfigFileName().parent_path() / "recovery";
}

Expected<fs::path> RecoveryCopy::Write(IQVContext& context, std::span<const fs::path> folders) {
  std::string reasons;
  for (const fs::path& folder : folders) {
    auto copy = WriteInto(context, folder);
    if (copy) return copy;
    QV_LOG_ERROR("the edited song could not be kept in {}: {}", folder.string(),
                 copy.error().description);
    if (!reasons.empty()) reasons += "; ";
    reasons += copy.error().description;
  }
  if (reasons.empty()) reasons = "no folder to keep it in";
  for (const fs::path& folder : folders) {
    if (Note(folder, fmt::format("{}{}", kLostMark, reasons))) break;
  }
  return std::unexpected(Error::Make(reasons));
}

Expected<fs::path> RecoveryCopy::WriteInto(IQVContext& context, const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    return std::unexpected(Error::Make(fmt::format("{}: {}", folder.string(), error.message())));
  const std::string base = BaseName(context);
  QV2FileWriter writer(&context, std::string(constants::kProductName));
  const auto song = context.GetSong();
  const auto bytes = writer.SaveBytes(song.get(), 0, io::qvw::kSave, true, nullptr);
  if (!bytes) {
    // The score file cannot hold this song (too many staves): a MIDI file keeps its music.
    QV_LOG_ERROR("the edited song is kept as a MIDI file: {}", bytes.error().description);
    return WriteMidi(context, folder, base);
  }
  auto claimed = ClaimFreeName(folder, base, ".qvw");
  if (!claimed) return std::unexpected(claimed.error());
  OwnedDescriptor file(claimed->descriptor);
  auto written = WriteAll(file.Get(), *bytes);
  if (written && !file.Close()) written = std::unexpected(Error::Make(std::strerror(errno)));
  if (!written || !Note(folder, claimed->path.string())) {
    fs::remove(claimed->path, error);
    return std::unexpected(Error::Make(fmt::format(
        "{}: {}", claimed->path.string(), written ? kNoteUnwritten : written.error().description)));
  }
  return claimed->path;
}

Expected<fs::path> RecoveryCopy::WriteMidi(IQVContext& context, const fs::path& folder,
                                           const std::string& base) {
  auto claimed = ClaimFreeName(folder, base, ".mid");
  if (!claimed) return std::unexpected(claimed.error());
  ::close(claimed->descriptor);
  // The writer puts its file in place of the empty one just claimed.
  MidiFileWriter writer(&context, std::string(constants::kProductName));
  auto written =
      writer.SaveFile(context.GetSong(), claimed->path, 0, io::qvw::kSave, true, nullptr);
  if (!written || !Note(folder, claimed->path.string())) {
    std::error_code ignored;
    fs::remove(claimed->path, ignored);
    return std::unexpected(written ? Error::Make(kNoteUnwritten) : written.error());
  }
  return claimed->path;
}

// One line appended in one write, so notes of programs ending at once do not mix.
bool RecoveryCopy::Note(const fs::path& folder, const std::string& line) {
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path notes = folder / kNotesFile;
  OwnedDescriptor file(
      ::open(notes.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (file.Get() < 0) return false;
  const std::string text = line + '\n';
  return WriteAll(file.Get(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})
             .has_value() &&
         file.Close();
}

std::vector<std::string> RecoveryCopy::TakeNotices(std::span<const fs::path> folders) {
  std::vector<std::string> notices;
  for (const fs::path& folder : folders) {
    const fs::path notes = folder / kNotesFile;
    {
      std::ifstream in(notes);
      for (std::string line; std::getline(in, line);) {
        std::error_code error;
        if (line.starts_with(kLostMark) || (!line.empty() && fs::is_regular_file(line, error)))
          notices.push_back(Notice(line));
      }
    }
    std::error_code ignored;
    fs::remove(notes, ignored);
  }
  return notices;
}

std::string RecoveryCopy::Notice(const std::string& line) {
  constexpr std::string_view kEnded = "The program was ended before an edited song was saved";
  if (line.starts_with(kLostMark))
    return fmt::format("{}, and the song could not be kept: {}", kEnded,
                       line.substr(kLostMark.size()));
  if (fs::path(line).extension() == ".mid")
    return fmt::format(
        "{}; a score file cannot hold the song, so its music was kept as a MIDI file in {}", kEnded,
        line);
  return fmt::format("{}; the song was kept in {}", kEnded, line);
}

}  // namespace qv
