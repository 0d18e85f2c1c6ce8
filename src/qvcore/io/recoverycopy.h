#pragma once
// The copy of an edited song kept when the program is ended from outside (a termination
// signal) before the user saved it: written beside the settings, never over the user's file,
// and named to the user at the next start.

#include <filesystem>
#include <string>
#include <vector>

#include "qvcore/foundation/error.h"

namespace qv {

class IQVContext;

class RecoveryCopy {
 public:
  // The folder of the copies: "recovery" beside the settings file.
  [[nodiscard]] static std::filesystem::path Folder(const IQVContext& context);
  // Writes the song as a score file named after the song's file (or "untitled") and the time,
  // and notes it for the next start; the copy's path, or why it could not be written.
  [[nodiscard]] static Expected<std::filesystem::path> Write(IQVContext& context);
  // The copies noted since the last call, each once; the note is removed.
  [[nodiscard]] static std::vector<std::filesystem::path> TakeNoted(
      const std::filesystem::path& folder);
  // What the next start says of a copy.
  [[nodiscard]] static std::string Notice(const std::filesystem::path& copy);

 private:
  [[nodiscard]] static std::filesystem::path FreeName(const std::filesystem::path& folder,
                                                      const std::string& stem);
  static constexpr const char* kNotesFile = "recovered.txt";
};

}  // namespace qv
