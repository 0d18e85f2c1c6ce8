#pragma once
// The settings store over a TOML table tree. It also follows four notifier topics of the editing
// modes and copies their values into settings, so that the file keeps them.

#include <toml++/toml.h>

#include <boost/signals2/connection.hpp>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/iconfig.h"

namespace qv {

class INotifier;

class Config final : public IConfig {
 public:
  // The notifier may be null; it is not owned and must outlive the store.
  explicit Config(INotifier* notifier);
  ~Config() override;
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  void Load(std::istream& in) override;
  void Save(std::ostream& out) const override;

  [[nodiscard]] std::vector<std::string> GetStringList(
      const std::string& key, const std::vector<std::string>& defaultValue) const override;
  [[nodiscard]] std::optional<bool> GetTribool(const std::string& key,
                                               std::optional<bool> defaultValue) const override;
  [[nodiscard]] geom::Rect<int> GetRect(const std::string& key,
                                        const geom::Rect<int>& defaultValue) const override;
  [[nodiscard]] geom::Point<int> GetPoint(const std::string& key,
                                          const geom::Point<int>& defaultValue) const override;
  [[nodiscard]] std::string GetString(const std::string& key,
                                      const std::string& defaultValue) const override;
  [[nodiscard]] std::string GetString(const std::string& key,
                                      std::string_view defaultValue) const override;
  [[nodiscard]] std::string GetString(const std::string& key,
                                      const char* defaultValue) const override;
  [[nodiscard]] std::string GetByteString(const std::string& key,
                                          const std::string& defaultValue) const override;
  [[nodiscard]] std::uint8_t GetUInt8(const std::string& key,
                                      std::uint8_t defaultValue) const override;
  [[nodiscard]] std::int16_t GetInt16(const std::string& key,
                                      std::int16_t defaultValue) const override;
  [[nodiscard]] std::uint32_t GetUInt32(const std::string& key,
                                        std::uint32_t defaultValue) const override;
  [[nodiscard]] double GetDouble(const std::string& key, double defaultValue) const override;
  [[nodiscard]] std::int32_t GetInt32(const std::string& key,
                                      std::int32_t defaultValue) const override;
  [[nodiscard]] bool GetBool(const std::string& key, bool defaultValue) const override;

  void SetTribool(const std::string& key, std::optional<bool> value) override;
  void SetRect(const std::string& key, const geom::Rect<int>& value) override;
  void SetPoint(const std::string& key, const geom::Point<int>& value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetString(const std::string& key, std::string_view value) override;
  void SetString(const std::string& key, const char* value) override;
  void SetByteString(const std::string& key, const std::string& value) override;
  void SetUInt8(const std::string& key, std::uint8_t value) override;
  void SetInt16(const std::string& key, std::int16_t value) override;
  void SetUInt32(const std::string& key, std::uint32_t value) override;
  void SetInt32(const std::string& key, std::int32_t value) override;
  void SetBool(const std::string& key, bool value) override;
  void SetDouble(const std::string& key, double value) override;

  [[nodiscard]] bool MigrateFromInfo(const std::filesystem::path& infoFile,
                                     const std::filesystem::path& tomlFile) override;

  // Replaces the file's content with the tree as FileUtils::ReplaceFileWith does, so a failed
  // save leaves the previous file whole. Throws std::ios_base::failure with the reason.
  void SaveFile(const std::filesystem::path& file) const;

  // Replaces the file's content with what the writer writes (FileUtils::ReplaceFileWith);
  // nothing changes when the writer throws or its stream goes bad. Throws
  // std::ios_base::failure with the reason.
  static void ReplaceFile(const std::filesystem::path& file,
                          const std::function<void(std::ostream&)>& write);

  // The parts of a dotted key: "a..b" has an empty middle part, "a." ends with an empty part
  // and "" has none.
  [[nodiscard]] static std::vector<std::string_view> SplitKey(std::string_view key);

 private:
  [[nodiscard]] const toml::node* Find(const std::string& key) const;
  void SetAtPath(const std::string& key, toml::node&& value);
  template <typename T>
  [[nodiscard]] T GetInteger(const std::string& key, T defaultValue) const;
  void SetupNotifiers();
  void SubscribeFlag(const std::string& topic, const std::string& key);

  toml::table root_;
  INotifier* notifier_;
  std::vector<boost::signals2::connection> connections_;
};

}  // namespace qv
