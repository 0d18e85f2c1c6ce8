#include "qvcore/io/recoverycopy.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <system_error>

#include "qvcore/context/iqvcontext.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"

namespace qv {

namespace fs = std::filesystem;

fs::path RecoveryCopy::Folder(const IQVContext& context) {
  return context.GetConfigFileName().parent_path() / "recovery";
}

Expected<fs::path> RecoveryCopy::Write(IQVContext& context) {
  const fs::path folder = Folder(context);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    return std::unexpected(Error::Make(fmt::format("{}: {}", folder.string(), error.message())));
  const fs::path songFile = context.GetSongFileName();
  const std::string stem = songFile.empty() ? "untitled" : songFile.stem().string();
  const fs::path copy = FreeName(folder, stem);
  QV2FileWriter writer(&context, std::string(constants::kProductName));
  const auto song = context.GetSong();
  if (auto written = writer.SaveFile(song.get(), copy, 0, io::qvw::kSave, true, nullptr);
      !written) {
    return std::unexpected(written.error());
  }
  std::ofstream(folder / kNotesFile, std::ios::app) << copy.string() << '\n';
  return copy;
}

fs::path RecoveryCopy::FreeName(const fs::path& folder, const std::string& stem) {
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const std::string base = fmt::format("{} {:%Y-%m-%d %H-%M-%S}", stem, now);
  fs::path candidate = folder / (base + ".qvw");
  std::error_code error;
  for (int number = 2; fs::exists(candidate, error); ++number) {
    candidate = folder / fmt::format("{} ({}).qvw", base, number);
  }
  return candidate;
}

std::vector<fs::path> RecoveryCopy::TakeNoted(const fs::path& folder) {
  std::vector<fs::path> copies;
  const fs::path notes = folder / kNotesFile;
  {
    std::ifstream in(notes);
    for (std::string line; std::getline(in, line);) {
      std::error_code error;
      if (!line.empty() && fs::is_regular_file(line, error)) copies.emplace_back(line);
    }
  }
  std::error_code ignored;
  fs::remove(notes, ignored);
  return copies;
}

std::string RecoveryCopy::Notice(const fs::path& copy) {
  return fmt::format(
      "The program was ended before an edited song was saved; the song was kept in {}",
      copy.string());
}

}  // namespace qv
