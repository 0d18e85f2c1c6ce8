/*
 * Turns the tree of an INFO settings file into a TOML table, once. Migrate reads both files and
 * stops when the INFO file is missing or both carry their marker; otherwise PtreeToToml converts
 * the tree, nested tables are set to inline form and markers go into both results. The INFO file
 * is rewritten as the last step, while the TOML table is only returned for the caller to save. As
 * both markers are needed to stop, a run that ends between the two writes is simply repeated.
 */
#include "qvcore/foundation/configmigration.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <ios>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>

#include "qvcore/foundation/config.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/infotext.h"
#include "qvcore/foundation/tomltext.h"

namespace qv {
namespace {

using boost::property_tree::ptree;

// Leaves longer than this are kept as text without trying numbers.
constexpr std::size_t kLongestNumberText = 20;

std::string Now() {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  return fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(now));
}

// Reads the whole text as a T from a stream that skips leading blanks.
template <typename T>
std::optional<T> ReadWhole(const std::string& text) {
  std::istringstream in(text);
  // The classic locale keeps the point as decimal sign, whatever the program's global locale is.
  in.imbue(std::locale::classic());
  T value{};
  // Overflow fails here as well: "3000000000" is no std::int32_t, so LeafToToml goes on to read it
  // as a double.
  if (!(in >> value)) return std::nullopt;
  // Anything left over refuses the number, so "4/4" is not read as 4.
  if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  return value;
}

// Tries the narrowest reading first: "120" becomes an integer, "2.5" a double, "true" a boolean
// and "4/4" stays text. Trying double first would turn every integer into a floating-point value.
// An empty leaf fails all of them and becomes empty text.
std::unique_ptr<toml::node> LeafToToml(const std::string& text) {
  if (text.size() <= kLongestNumberText) {
    if (auto integer = ReadWhole<std::int32_t>(text)) {
      return std::make_unique<toml::value<std::int64_t>>(*integer);
    }
    if (auto floating = ReadWhole<double>(text)) {
      return std::make_unique<toml::value<double>>(*floating);
    }
  }
  if (text == "true") return std::make_unique<toml::value<bool>>(true);
  if (text == "false") return std::make_unique<toml::value<bool>>(false);
  return std::make_unique<toml::value<std::string>>(TomlText::ValidUtf8(text));
}

bool ReadsAsBoolean(std::string text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  // Cuts the blanks on both sides: in " true " the first letter is at 1 and the last at 4, which
  // gives a length of 4.
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  return text == "0" || text == "1" || text == "true" || text == "false";
}

// Whether the settings file is there; one that cannot be looked at stops the start, named with
// the reason.
bool SettingsFileExists(const std::filesystem::path& file) {
  const auto found = FileUtils::Exists(file);
  if (!found)
    throw std::ios_base::failure(fmt::format("Unable to read configuration file {}: {}.",
                                             file.string(), found.error().description));
  return *found;
}

// A TOML file that does not exist yet counts as an empty table.
toml::table ReadToml(const std::filesystem::path& tomlFile) {
  if (!SettingsFileExists(tomlFile)) return {};
  // Binary mode hands the parser the bytes just as they are in the file.
  std::ifstream in(tomlFile, std::ios::binary);
  if (!in) throw std::ios_base::failure("unable to read " + tomlFile.string());
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return TomlText::Parse(text, tomlFile.string());
}

// Both files must carry the marker, so deleting the TOML file is enough to convert again. Only its
// presence as a boolean counts, not its value: "false" marks a file as well.
bool AlreadyMigrated(const ptree& info, const toml::table& toml) {
  const auto infoMarker = info.get_child_optional(std::string(ConfigMigration::kDoneKey));
  if (!infoMarker || !ReadsAsBoolean(infoMarker->data())) return false;
  const auto* tomlMarker = toml.get(ConfigMigration::kDoneKey);
  return tomlMarker != nullptr && tomlMarker->is_boolean();
}

void MakeInline(toml::table& table) {
  table.is_inline(true);
  // Goes down through all nested tables, so that the whole subtree has the same form.
  for (auto& [key, node] : table) {
    if (auto* child = node.as_table()) MakeInline(*child);
  }
}

// Second-level tables go on one line inside their section, except the "Recent" lists.
void InlineSecondLevelTables(toml::table& root) {
  for (auto& [sectionKey, section] : root) {
    auto* sectionTable = section.as_table();
    if (sectionTable == nullptr) continue;
    for (auto& [key, node] : *sectionTable) {
      if (key.str() == ConfigMigration::kBlockTableKey) continue;
      // With Defaults.TimeSig.Numerator, for instance, TimeSig becomes one line inside the section
      // Defaults.
      if (auto* table = node.as_table()) MakeInline(*table);
    }
  }
}

void SetInfoMarker(ptree& info, std::string_view key, const std::string& text) {
  // Changes an existing entry in place, so that repeated migrations do not pile up markers.
  for (auto& [childKey, child] : info) {
    if (childKey == key) {
      child.put_value(text);
      return;
    }
  }
  info.push_back({std::string(key), ptree(text)});
}

// The rewritten file must read back as the tree, or every later start would stop on it.
void WriteInfo(const std::filesystem::path& infoFile, const ptree& info) {
  std::ostringstream text;
  InfoText::Write(text, info);
  // Checked before the file is touched. The ptree_error thrown on a difference makes
  // Config::MigrateFromInfo log it and keep its tree.
  if (InfoText::Parse(text.str(), infoFile.string()) != info) {
    throw boost::property_tree::ptree_error("the marked settings would not read back as they are");
  }
  Config::ReplaceFile(infoFile, [&text](std::ostream& out) { out << text.str(); });
}

}  // namespace

std::optional<toml::table> ConfigMigration::Migrate(const std::filesystem::path& infoFile,
                                                    const std::filesystem::path& tomlFile) {
  if (!SettingsFileExists(infoFile)) return std::nullopt;
  ptree info = InfoText::Read(infoFile);
  if (AlreadyMigrated(info, ReadToml(tomlFile))) return std::nullopt;

  // Taken once, so that both files carry the same time.
  const auto date = Now();
  // Must come before the new markers are put into info, or they would be converted too.
  auto converted = PtreeToToml(info);
  auto* table = converted->as_table();
  // An INFO file without entries has nothing to carry over: keep the TOML file as it is.
  if (table == nullptr) return std::nullopt;

  InlineSecondLevelTables(*table);
  // Assigning rather than inserting replaces markers carried over from an INFO file that was
  // migrated before.
  table->insert_or_assign(kDoneKey, true);
  table->insert_or_assign(kDateKey, date);
  table->insert_or_assign(kInfoKey, std::string(kTomlInfoText));

  SetInfoMarker(info, kDoneKey, "true");
  SetInfoMarker(info, kDateKey, date);
  SetInfoMarker(info, kWarningKey, std::string(kInfoWarningText));
  SetInfoMarker(info, kInfoKey, std::string(kInfoInfoText));
  // If this throws, no table is returned and the caller's settings stay as they were.
  WriteInfo(infoFile, info);
  return std::move(*table);
}

std::unique_ptr<toml::node> ConfigMigration::PtreeToToml(const ptree& node) {
  return PtreeToToml(node, 0);
}

std::unique_ptr<toml::node> ConfigMigration::PtreeToToml(const ptree& node, std::size_t depth) {
  // Text on a node that also has children is not carried over; only the children are.
  if (node.empty()) return LeafToToml(node.data());
  // Bounds the recursion. The root has depth 0, and a table exactly at the limit is still
  // converted.
  if (depth > InfoText::kDeepestNesting) {
    throw boost::property_tree::ptree_error(
        fmt::format("settings nested deeper than {} levels", InfoText::kDeepestNesting));
  }
  auto table = std::make_unique<toml::table>();
  for (const auto& [key, child] : node) {
    if (key == kDroppedKey) continue;
    const auto validKey = TomlText::ValidUtf8(key);
    // Compares the converted keys, so two keys that differ only in their encoding also count as
    // repeated.
    if (table->contains(validKey)) continue;
    table->insert(validKey, std::move(*PtreeToToml(child, depth + 1)));
  }
  return table;
}

}  // namespace qv
