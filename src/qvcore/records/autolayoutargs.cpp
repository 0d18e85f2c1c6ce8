/*
 * Loads and saves the auto-layout choices through one table that pairs each key name with a
 * pointer to its field. Load and Save walk the same table, so a new stored choice needs one new
 * row to be both read and written.
 */
#include "qvcore/records/autolayoutargs.h"

#include <string_view>

#include "qvcore/foundation/iconfig.h"

namespace qv::records {
namespace {

// The keys in field order, each with the field it holds.
struct Key {
  // Each row sets exactly one of the three member pointers, and that one decides which typed
  // config call is used. The others stay null and are skipped.
  std::string_view name;
  bool AutoLayoutArgs::*flag = nullptr;
  std::int32_t AutoLayoutArgs::*index = nullptr;
  std::string AutoLayoutArgs::*text = nullptr;
};

constexpr Key kKeys[] = {
    {"ConcatenateNotes", &AutoLayoutArgs::ConcatenateNotes},
    {"AudioQuantise", &AutoLayoutArgs::AudioQuantise},
    {"VisualQuantise", &AutoLayoutArgs::VisualQuantise},
    {"AutoResolution", &AutoLayoutArgs::AutoResolution},
    {"Resolution", nullptr, nullptr, &AutoLayoutArgs::Resolution},
    {"DotsOrTiesIndex", nullptr, &AutoLayoutArgs::DotsOrTiesIndex},
    {"StaccatoIndex", nullptr, &AutoLayoutArgs::StaccatoIndex},
    {"AutoSplit", &AutoLayoutArgs::AutoSplit},
    {"AutoRest", &AutoLayoutArgs::AutoRest},
    {"AutoOrient", &AutoLayoutArgs::AutoOrient},
    {"AutoFlip", &AutoLayoutArgs::AutoFlip},
    {"AutoAccident", &AutoLayoutArgs::AutoAccident},
    {"AutoBeam", &AutoLayoutArgs::AutoBeam},
};

// The row "AutoBeam" becomes "Dialogs.AutoLayout.AutoBeam".
std::string FullKey(const Key& key) { return "Dialogs.AutoLayout." + std::string(key.name); }

}  // namespace

void AutoLayoutArgs::Load(const IConfig& config) {
  for (const Key& key : kKeys) {
    // The field's present value is passed as the fallback, so on a fresh record a missing key
    // leaves the initialiser from the struct.
    if (key.flag) this->*key.flag = config.GetBool(FullKey(key), this->*key.flag);
    if (key.index) this->*key.index = config.GetInt32(FullKey(key), this->*key.index);
    if (key.text) this->*key.text = config.GetString(FullKey(key), this->*key.text);
  }
}

void AutoLayoutArgs::Save(IConfig& config) const {
  for (const Key& key : kKeys) {
    if (key.flag) config.SetBool(FullKey(key), this->*key.flag);
    if (key.index) config.SetInt32(FullKey(key), this->*key.index);
    if (key.text) config.SetString(FullKey(key), this->*key.text);
  }
}

}  // namespace qv::records
