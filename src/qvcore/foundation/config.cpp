/*
 * Holds the settings as a tree of TOML tables in root_, addressed by dotted keys. Getters look a
 * node up through Find and give the caller's default when it is missing or of a kind they do not
 * take; setters end in SetAtPath, which makes the tables on the way. Load and MigrateFromInfo
 * replace the whole tree, while the notifier callbacks connected by the constructor write single
 * values into it, so a value that arrives before a load is lost with the old tree. Changes to the
 * tree stay in memory until Save or SaveFile writes them out.
 */
#include "qvcore/foundation/config.h"

#include <boost/property_tree/exceptions.hpp>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/configmigration.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/tomltext.h"

namespace qv {
namespace {

// Three-state settings are stored as text, because a TOML boolean has no third value.
constexpr std::string_view kTrueText = "true";
constexpr std::string_view kFalseText = "false";
constexpr std::string_view kIndeterminateText = "indeterminate";

// Integers beyond this magnitude lose precision in a double.
constexpr std::int64_t kLargestExactDouble = std::int64_t{1} << 53;

// GetTribool also passes its default through here, so the words written and the words compared are
// the same.
std::string TriboolText(std::optional<bool> value) {
  if (!value) return std::string(kIndeterminateText);
  return std::string(*value ? kTrueText : kFalseText);
}

template <typename T>
std::optional<T> IntegerInRange(std::int64_t value) {
  // T has at most 32 bits here, so both limits widen to 64 bits and the comparison is signed: -1
  // read as std::uint32_t gives nothing instead of wrapping to 4294967295.
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
    return std::nullopt;
  }
  return static_cast<T>(value);
}

template <typename T>
std::optional<T> WholeNumberInRange(double value) {
  // 3.0 passes and 3.5 does not. NaN and the infinities are refused first, as they have no integer
  // value.
  if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
  // The range is checked before the cast, since casting a double outside T's range is undefined.
  // Limits of up to 32 bits are exact in a double, so the comparison does not round.
  if (value < static_cast<double>(std::numeric_limits<T>::min()) ||
      value > static_cast<double>(std::numeric_limits<T>::max())) {
    return std::nullopt;
  }
  return static_cast<T>(value);
}

// Takes integers, whole floating-point numbers and booleans, so that a hand-edited 4.0 still reads
// as 4. Texts, arrays and tables give nothing.
template <typename T>
std::optional<T> ToInteger(const toml::node& node) {
  if (const auto* integer = node.as_integer()) return IntegerInRange<T>(integer->get());
  if (const auto* floating = node.as_floating_point()) {
    return WholeNumberInRange<T>(floating->get());
  }
  if (const auto* boolean = node.as_boolean()) return static_cast<T>(boolean->get() ? 1 : 0);
  return std::nullopt;
}

// The division factor arrives as "%f" text; it is kept as a number so that it reads back.
std::optional<double> ParseDouble(std::string_view text) {
  double value = 0.0;
  const auto* end = text.data() + text.size();
  // from_chars ignores the locale and stops at the first character it cannot use, so the end
  // pointer must be checked too: "2.000000" gives 2, while "2.0x", " 2" and empty text give
  // nothing.
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

Config::Config(INotifier* notifier) : notifier_(notifier) { SetupNotifiers(); }

Config::~Config() {
  // The callbacks capture this, and a plain signals2 connection does not disconnect when it is
  // destroyed. Without this loop the notifier could call into a dead store.
  for (auto& connection : connections_) connection.disconnect();
}

void Config::Load(std::istream& in) {
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The assignment happens only after the parser has returned, so the old tree stays when parsing
  // throws.
  root_ = TomlText::Parse(text);
}

void Config::Save(std::ostream& out) const { TomlText::Write(out, root_); }

void Config::SaveFile(const std::filesystem::path& file) const {
  ReplaceFile(file, [this](std::ostream& out) { Save(out); });
}

void Config::ReplaceFile(const std::filesystem::path& file,
                         const std::function<void(std::ostream&)>& write) {
  // The writer fills a memory buffer first. The file is touched only when the whole text is there
  // and the stream is still good.
  std::ostringstream text;
  write(text);
  if (!text) throw std::ios_base::failure("unable to write " + file.string());
  // Must live until the replacement is done, because the pointer and size passed below refer to
  // its storage.
  const std::string bytes = std::move(text).str();
  // Settings name the user's files: a new settings file is for the user alone.
  const auto replaced = FileUtils::ReplaceFileWith(
      file, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, ".toml",
      FileUtils::NewFileReaders::OwnerAlone);
  if (!replaced) throw std::ios_base::failure(replaced.error().description);
}

// The parts are views into the key, so the key's storage must outlive them. For "a..b" the first
// dot gives "a", the second, found right at the new start, gives the empty part, and the rest
// gives "b".
std::vector<std::string_view> Config::SplitKey(std::string_view key) {
  std::vector<std::string_view> parts;
  // Without this, the loop would return one empty part for an empty key instead of none.
  if (key.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = key.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(key.substr(start));
      return parts;
    }
    parts.push_back(key.substr(start, dot - start));
    start = dot + 1;
  }
}

// Walks down one table for each part. The result points into the tree and is valid only until that
// part of the tree is changed or replaced.
const toml::node* Config::Find(const std::string& key) const {
  const toml::node* current = &root_;
  for (auto part : SplitKey(key)) {
    const auto* table = current->as_table();
    // A plain value stands where the key needs a table, as with "a.b" when "a" is a number.
    if (table == nullptr) return nullptr;
    current = table->get(part);
    if (current == nullptr) return nullptr;
  }
  // An empty key ends here with the root table, which the getters do not take as a value, so they
  // give their default.
  return current;
}

void Config::SetAtPath(const std::string& key, toml::node&& value) {
  const auto parts = SplitKey(key);
  if (parts.empty()) {
    QV_LOG_ERROR("cannot store a setting under an empty key");
    return;
  }
  toml::table* table = &root_;
  // Visits all parts but the last, which names the value itself.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    auto* child = table->get(parts[i]);
    // A plain value in the way gives way to an empty table: storing "a.b" while "a" is 5 drops the
    // 5.
    if (child == nullptr || !child->is_table()) {
      child = &table->insert_or_assign(parts[i], toml::table{}).first->second;
    }
    table = child->as_table();
  }
  // Replaces whatever was there, so storing a value under the name of a table drops everything
  // below it.
  table->insert_or_assign(parts.back(), std::move(value));
}

template <typename T>
T Config::GetInteger(const std::string& key, T defaultValue) const {
  const auto* node = Find(key);
  if (node == nullptr) return defaultValue;
  // A number that does not fit T counts as missing: 300 read as std::uint8_t gives the default,
  // not 44.
  return ToInteger<T>(*node).value_or(defaultValue);
}

std::vector<std::string> Config::GetStringList(const std::string& key,
                                               const std::vector<std::string>& defaultValue) const {
  const auto* node = Find(key);
  const auto* array = node != nullptr ? node->as_array() : nullptr;
  if (array == nullptr) return defaultValue;
  std::vector<std::string> result;
  for (const auto& element : *array) {
    // Elements that are not text are skipped, and an empty array gives an empty list, not the
    // default.
    if (const auto* text = element.as_string()) result.push_back(text->get());
  }
  return result;
}

std::optional<bool> Config::GetTribool(const std::string& key,
                                       std::optional<bool> defaultValue) const {
  // The default travels as text, so a missing key or a node that is not text brings it back
  // unchanged. Text other than "true" and "false" reads as indeterminate.
  const auto text = GetString(key, TriboolText(defaultValue));
  if (text == kTrueText) return true;
  if (text == kFalseText) return false;
  return std::nullopt;
}

geom::Rect<int> Config::GetRect(const std::string& key, const geom::Rect<int>& defaultValue) const {
  // Each side falls back on its own, so a partly stored rectangle is completed from the default.
  return {GetInt32(key + ".left", defaultValue.left), GetInt32(key + ".top", defaultValue.top),
          GetInt32(key + ".right", defaultValue.right),
          GetInt32(key + ".bottom", defaultValue.bottom)};
}

geom::Point<int> Config::GetPoint(const std::string& key,
                                  const geom::Point<int>& defaultValue) const {
  return {GetInt32(key + ".x", defaultValue.x), GetInt32(key + ".y", defaultValue.y)};
}

std::string Config::GetString(const std::string& key, const std::string& defaultValue) const {
  const auto* node = Find(key);
  const auto* text = node != nullptr ? node->as_string() : nullptr;
  return text != nullptr ? text->get() : defaultValue;
}

std::string Config::GetString(const std::string& key, std::string_view defaultValue) const {
  return GetString(key, std::string(defaultValue));
}

// A string literal converts equally well to std::string and std::string_view, so without this
// overload such a call would be ambiguous. The pointer must not be null.
std::string Config::GetString(const std::string& key, const char* defaultValue) const {
  return GetString(key, std::string_view(defaultValue));
}

// Reads both forms that SetByteString writes: plain text, or an array with one integer for each
// byte.
std::string Config::GetByteString(const std::string& key, const std::string& defaultValue) const {
  const auto* node = Find(key);
  if (node == nullptr) return defaultValue;
  if (const auto* text = node->as_string()) return text->get();
  const auto* array = node->as_array();
  if (array == nullptr) return defaultValue;
  std::string bytes;
  for (const auto& element : *array) {
    const auto* value = element.as_integer();
    // One element that is not a byte rejects the whole array, so a partly decoded string is never
    // returned.
    if (value == nullptr || value->get() < 0 || value->get() > 0xFF) return defaultValue;
    bytes.push_back(static_cast<char>(value->get()));
  }
  return bytes;
}

std::uint8_t Config::GetUInt8(const std::string& key, std::uint8_t defaultValue) const {
  // T is deduced from the default, which sets the range the stored number must fit.
  return GetInteger(key, defaultValue);
}

std::int16_t Config::GetInt16(const std::string& key, std::int16_t defaultValue) const {
  return GetInteger(key, defaultValue);
}

std::uint32_t Config::GetUInt32(const std::string& key, std::uint32_t defaultValue) const {
  return GetInteger(key, defaultValue);
}

std::int32_t Config::GetInt32(const std::string& key, std::int32_t defaultValue) const {
  return GetInteger(key, defaultValue);
}

double Config::GetDouble(const std::string& key, double defaultValue) const {
  const auto* node = Find(key);
  if (node == nullptr) return defaultValue;
  if (const auto* floating = node->as_floating_point()) return floating->get();
  if (const auto* integer = node->as_integer()) {
    const auto value = integer->get();
    // An integer such as 2 reads as 2.0, but 9007199254740993, one above 2^53 + 0, has no exact
    // double and gives the default.
    if (value >= -kLargestExactDouble && value <= kLargestExactDouble) {
      return static_cast<double>(value);
    }
  }
  return defaultValue;
}

bool Config::GetBool(const std::string& key, bool defaultValue) const {
  const auto* node = Find(key);
  if (node == nullptr) return defaultValue;
  if (const auto* boolean = node->as_boolean()) return boolean->get();
  // Older settings hold flags as 0 and 1, and the migration turns those into integers.
  if (const auto* integer = node->as_integer()) return integer->get() != 0;
  return defaultValue;
}

void Config::SetTribool(const std::string& key, std::optional<bool> value) {
  SetString(key, TriboolText(value));
}

void Config::SetRect(const std::string& key, const geom::Rect<int>& value) {
  // The sides become four integers in a table named by the key; GetRect reads the same four names.
  SetInt32(key + ".left", value.left);
  SetInt32(key + ".top", value.top);
  SetInt32(key + ".right", value.right);
  SetInt32(key + ".bottom", value.bottom);
}

void Config::SetPoint(const std::string& key, const geom::Point<int>& value) {
  SetInt32(key + ".x", value.x);
  SetInt32(key + ".y", value.y);
}

void Config::SetString(const std::string& key, const std::string& value) {
  SetAtPath(key, toml::value<std::string>(value));
}

void Config::SetString(const std::string& key, std::string_view value) {
  SetString(key, std::string(value));
}

void Config::SetString(const std::string& key, const char* value) {
  SetString(key, std::string(value));
}

void Config::SetByteString(const std::string& key, const std::string& value) {
  // Text that the conversion leaves unchanged is already valid UTF-8 and can be stored as it is.
  if (TomlText::ValidUtf8(value) == value) {
    SetString(key, value);
    return;
  }
  toml::array bytes;
  // The unsigned type matters: byte 0xE9 is stored as 233, where a signed char would give -23,
  // which GetByteString refuses.
  for (const unsigned char byte : value) bytes.push_back(static_cast<std::int64_t>(byte));
  SetAtPath(key, std::move(bytes));
}

void Config::SetUInt8(const std::string& key, std::uint8_t value) {
  SetAtPath(key, toml::value<std::int64_t>(value));
}

void Config::SetInt16(const std::string& key, std::int16_t value) {
  SetAtPath(key, toml::value<std::int64_t>(value));
}

void Config::SetUInt32(const std::string& key, std::uint32_t value) {
  // TOML integers have 64 bits, so even 4294967295 is stored without wrapping.
  SetAtPath(key, toml::value<std::int64_t>(value));
}

void Config::SetInt32(const std::string& key, std::int32_t value) {
  SetAtPath(key, toml::value<std::int64_t>(value));
}

void Config::SetBool(const std::string& key, bool value) {
  SetAtPath(key, toml::value<bool>(value));
}

void Config::SetDouble(const std::string& key, double value) {
  SetAtPath(key, toml::value<double>(value));
}

// Returns true only when the tree was replaced. Errors other than ptree_error, such as a failed
// file write, pass through to the caller.
bool Config::MigrateFromInfo(const std::filesystem::path& infoFile,
                             const std::filesystem::path& tomlFile) {
  std::optional<toml::table> migrated;
  try {
    migrated = ConfigMigration::Migrate(infoFile, tomlFile);
  } catch (const boost::property_tree::ptree_error& error) {
    // The old file is only ever a source: one that cannot be read must not stop the start.
    QV_LOG_ERROR("old settings file {} skipped: {}", infoFile.string(), error.what());
    return false;
  }
  if (!migrated) return false;
  // Replaces the tree without merging. The TOML file is not written here: until the caller saves
  // it, its marker is missing and the next start converts again.
  root_ = std::move(*migrated);
  return true;
}

void Config::SetupNotifiers() {
  if (notifier_ == nullptr) return;
  SubscribeFlag("Context.Snap", "Modes.Snap");
  SubscribeFlag("Context.ShowHandles", "Preferences.ShowHandles");
  SubscribeFlag("Context.DivisionsMatchNote", "Preferences.DivisionsMatchNote");
  // Text that is not a number is logged and leaves the earlier setting in place.
  connections_.push_back(
      notifier_->Subscribe("Context.DivisionFactor", true, [this](std::string value) {
        if (auto factor = ParseDouble(value)) {
          SetAtPath("Preferences.DivisionFactor", toml::value<double>(*factor));
        } else {
          QV_LOG_ERROR("division factor '{}' is not a number", value);
        }
      }));
}

void Config::SubscribeFlag(const std::string& topic, const std::string& key) {
  connections_.push_back(notifier_->Subscribe(
      topic, true, [this, key](std::string value) { SetBool(key, value == kTrueText); }));
}

}  // namespace qv
