#pragma once
// What the program cannot work without, looked for once at start: its support folder (name
// lists, symbols, tabs) and its music font. One message names what is missing and where it was
// looked for, instead of a box and a file dialog for each support file.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

class SupportCheck {
 public:
  struct Found {
    std::filesystem::path supportFolder;          // the "support" folder used
    std::filesystem::path fontsFolder;            // the program's fonts folder used
    std::vector<std::filesystem::path> searched;  // where the folders were looked for
    std::string musicFont;                        // the face the score is drawn with
  };

  // The message for the user; none when nothing is missing. fontInstalled answers whether a
  // face of that family can be used.
  [[nodiscard]] static std::optional<std::string> MissingMessage(
      const Found& found, const std::function<bool(const std::string&)>& fontInstalled);

  // Whether the support folder itself is there: without it, support files are not asked for.
  [[nodiscard]] static bool HasSupportFolder(const std::filesystem::path& supportFolder);
};

}  // namespace qv
