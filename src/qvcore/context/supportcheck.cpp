/*
 * Checks that the support folder and the music font are present and builds one message for
 * whatever is not. MissingMessage makes both checks first, then gathers the missing items and the
 * places searched into a single text.
 */
#include "qvcore/context/supportcheck.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <system_error>

namespace qv {

namespace fs = std::filesystem;

bool SupportCheck::HasSupportFolder(const fs::path& supportFolder) {
  std::error_code error;
  // With the error_code overload a folder that cannot be examined counts as absent instead of
  // throwing.
  return fs::is_directory(supportFolder, error);
}

std::optional<std::string> SupportCheck::MissingMessage(
    const Found& found, const std::function<bool(const std::string&)>& fontInstalled) {
  const bool noFolder = !HasSupportFolder(found.supportFolder);
  const bool noFont = !fontInstalled(found.musicFont);
  if (!noFolder && !noFont) return std::nullopt;
  // One or two entries from here on, since the case of nothing missing has already returned; both
  // are joined with "; ".
  std::vector<std::string> missing;
  if (noFolder) missing.emplace_back("the support folder (name lists, symbols, guitar tabs)");
  if (noFont)
    missing.push_back(
        fmt::format("the music font \"{}\", so notes, clefs and time signatures "
                    "cannot be drawn",
                    found.musicFont));
  std::vector<std::string> searched;
  for (const auto& folder : found.searched) searched.push_back(folder.string());
  // A fonts folder that is not there is no place the font was looked for.
  std::error_code error;
  // Only the wording depends on this folder; whether the font is usable was answered by
  // fontInstalled.
  const std::string fontPlaces =
      fs::is_directory(found.fontsFolder, error)
          ? fmt::format("in {} and among the installed fonts", found.fontsFolder.string())
          : std::string("among the installed fonts");
  return fmt::format(
      "The program's own files are missing: {}. The folders \"support\" and \"fonts\" were "
      "looked for in {}; the music font {}. Install the program again, or name the folder that "
      "holds them in the settings (Directories.ConfigFiles).",
      fmt::join(missing, "; "), fmt::join(searched, ", "), fontPlaces);
}

}  // namespace qv
