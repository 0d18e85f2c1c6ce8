#pragma once
// One-time conversion of the older INFO-format settings file into a TOML table. Both files are
// marked so that the conversion is not repeated; deleting the TOML file makes it run again.

#include <toml++/toml.h>

#include <boost/property_tree/ptree_fwd.hpp>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace qv {

class ConfigMigration {
 public:
  static constexpr std::string_view kDoneKey = "migration_done";
  static constexpr std::string_view kDateKey = "migration_date";
  static constexpr std::string_view kWarningKey = "migration_warning";
  static constexpr std::string_view kInfoKey = "migration_info";
  static constexpr std::string_view kTomlInfoText =
      "If you want to migrate again, delete this toml file while the app is not running.";
  static constexpr std::string_view kInfoInfoText =
      "If you want to migrate again, delete the toml file while the app is not running.";
  static constexpr std::string_view kInfoWarningText =
      "This file will be ignored. Please do not edit it. Configuration is now in the toml file.";
  // Subtrees under this key are not carried over, at any depth.
  static constexpr std::string_view kDroppedKey = "Note Player";
  // Second-level tables under this key stay ordinary tables; all others are written inline.
  static constexpr std::string_view kBlockTableKey = "Recent";

  // The converted table with its markers, when the INFO file exists, has at least one entry and
  // was not migrated before; the INFO file is then rewritten with its markers, in a form that
  // reads back as it was. A missing INFO file gives nothing. INFO reading and conversion errors
  // throw boost::property_tree::ptree_error; TOML parser, file-system and writer errors
  // propagate as they are.
  [[nodiscard]] static std::optional<toml::table> Migrate(const std::filesystem::path& infoFile,
                                                          const std::filesystem::path& tomlFile);

  // A node with children becomes a table (first of repeated keys wins), a leaf a single value:
  // a 32-bit integer, a double, a boolean or the text itself. Keys and texts become UTF-8,
  // stray bytes read as Latin-1 (TomlText::ValidUtf8). Throws
  // boost::property_tree::ptree_error for tables nested deeper than InfoText::kDeepestNesting.
  [[nodiscard]] static std::unique_ptr<toml::node> PtreeToToml(
      const boost::property_tree::ptree& node);

 private:
  [[nodiscard]] static std::unique_ptr<toml::node> PtreeToToml(
      const boost::property_tree::ptree& node, std::size_t depth);
};

}  // namespace qv
