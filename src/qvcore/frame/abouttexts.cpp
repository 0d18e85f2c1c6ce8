/*
 * Builds the lines of the About box from compile-time constants, the program version and a system
 * name. The caller passes that name in, and OperatingSystemText can read it from an os-release
 * file.
 */
#include "qvcore/frame/abouttexts.h"

#include <fmt/format.h>

#include <fstream>
#include <string_view>

#include "qvcore/context/versionnumber.h"

namespace qv {
namespace {

constexpr std::string_view kEdition = "Linux";
constexpr std::string_view kWordSize = sizeof(void*) == 8 ? "64 bit" : "32 bit";
constexpr std::string_view kBuildKind = "Release";
constexpr std::string_view kPrettyName = "PRETTY_NAME=";
constexpr std::string_view kFallbackSystem = "Linux";

// A shell-style value: quotes removed, backslash escapes resolved.
std::string Unquote(std::string_view value) {
  // The length check keeps a lone quote from counting as both opening and closing quote.
  if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') ||
      value.back() != value.front()) {
    return std::string(value);
  }
  const char quote = value.front();
  value = value.substr(1, value.size() - 2);
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Inside double quotes a backslash gives way to the character after it; a backslash at the
    // very end is kept.
    if (quote == '"' && value[i] == '\\' && i + 1 < value.size()) ++i;
    text += value[i];
  }
  return text;
}

}  // namespace

std::string OperatingSystemText(const std::filesystem::path& osRelease) {
  std::ifstream in(osRelease);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with(kPrettyName)) continue;
    std::string name = Unquote(std::string_view(line).substr(kPrettyName.size()));
    // An empty name does not end the search. A file that cannot be opened yields no lines, so the
    // fallback is returned.
    if (!name.empty()) return name;
  }
  return std::string(kFallbackSystem);
}

records::AboutArgs MakeAboutArgs(const std::string& operatingSystem) {
  return {fmt::format("Build No {}", kProgramVersion.parts[2]),
          fmt::format("app version {} {} {}", kEdition, kWordSize, kBuildKind),
          fmt::format("system version {} {}", operatingSystem, kWordSize), ""};
}

}  // namespace qv
