#pragma once
// The settings store: one tree of tables addressed by dotted keys ("Display.BarLineThickness").
// Reads never fail: a missing key, a value of another kind or a number out of range yields the
// default the caller names. Writes replace whatever stands in their way.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/geometry.h"

namespace qv {

class IConfig {
 public:
  virtual ~IConfig() = default;

  // Replaces the whole tree with the parsed stream; a parse error propagates and leaves the
  // tree as it was.
  virtual void Load(std::istream& in) = 0;
  // Writes the whole tree as TOML, keys in ascending order, four-blank indentation.
  virtual void Save(std::ostream& out) const = 0;

  // String elements of an array in order; any other value gives the default.
  [[nodiscard]] virtual std::vector<std::string> GetStringList(
      const std::string& key, const std::vector<std::string>& defaultValue) const = 0;
  // Stored as the text "true", "false" or "indeterminate" (unset).
  [[nodiscard]] virtual std::optional<bool> GetTribool(const std::string& key,
                                                       std::optional<bool> defaultValue) const = 0;
  // Stored as the integers key.left, key.top, key.right, key.bottom, each with its own default.
  [[nodiscard]] virtual geom::Rect<int> GetRect(const std::string& key,
                                                const geom::Rect<int>& defaultValue) const = 0;
  // Stored as the integers key.x and key.y.
  [[nodiscard]] virtual geom::Point<int> GetPoint(const std::string& key,
                                                  const geom::Point<int>& defaultValue) const = 0;
  [[nodiscard]] virtual std::string GetString(const std::string& key,
                                              const std::string& defaultValue) const = 0;
  [[nodiscard]] virtual std::string GetString(const std::string& key,
                                              std::string_view defaultValue) const = 0;
  [[nodiscard]] virtual std::string GetString(const std::string& key,
                                              const char* defaultValue) const = 0;
  // Bytes kept as they are, such as a file name that is not UTF-8 (see SetByteString); a
  // string value is taken as it is.
  [[nodiscard]] virtual std::string GetByteString(const std::string& key,
                                                  const std::string& defaultValue) const = 0;
  // Integer getters accept integers, whole finite floating-point values and booleans (1 or 0)
  // within their range.
  [[nodiscard]] virtual std::uint8_t GetUInt8(const std::string& key,
                                              std::uint8_t defaultValue) const = 0;
  [[nodiscard]] virtual std::int16_t GetInt16(const std::string& key,
                                              std::int16_t defaultValue) const = 0;
  [[nodiscard]] virtual std::uint32_t GetUInt32(const std::string& key,
                                                std::uint32_t defaultValue) const = 0;
  // Floating-point values, and integers a double holds exactly (|n| <= 2^53).
  [[nodiscard]] virtual double GetDouble(const std::string& key, double defaultValue) const = 0;
  [[nodiscard]] virtual std::int32_t GetInt32(const std::string& key,
                                              std::int32_t defaultValue) const = 0;
  // Booleans, and integers (true when not 0).
  [[nodiscard]] virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;

  // Setters store integers, decimals, booleans and strings; the key must not be empty.
  virtual void SetTribool(const std::string& key, std::optional<bool> value) = 0;
  virtual void SetRect(const std::string& key, const geom::Rect<int>& value) = 0;
  virtual void SetPoint(const std::string& key, const geom::Point<int>& value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void SetString(const std::string& key, std::string_view value) = 0;
  virtual void SetString(const std::string& key, const char* value) = 0;
  // Valid UTF-8 is stored as a string; other bytes, which a TOML string cannot hold, as an
  // array of the byte values, so GetByteString gives back every byte.
  virtual void SetByteString(const std::string& key, const std::string& value) = 0;
  virtual void SetUInt8(const std::string& key, std::uint8_t value) = 0;
  virtual void SetInt16(const std::string& key, std::int16_t value) = 0;
  virtual void SetUInt32(const std::string& key, std::uint32_t value) = 0;
  virtual void SetInt32(const std::string& key, std::int32_t value) = 0;
  virtual void SetBool(const std::string& key, bool value) = 0;
  // Stored as a floating-point value, as GetDouble reads it back.
  virtual void SetDouble(const std::string& key, double value) = 0;

  // Converts the older INFO-format file into the tree once and marks both files; true when the
  // tree was replaced by a conversion. An INFO file that cannot be read or converted is logged
  // and skipped (false); other file and parse errors propagate as exceptions.
  [[nodiscard]] virtual bool MigrateFromInfo(const std::filesystem::path& infoFile,
                                             const std::filesystem::path& tomlFile) = 0;
};

}  // namespace qv
