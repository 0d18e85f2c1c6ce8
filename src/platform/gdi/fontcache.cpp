/*
 * Looks up realized fonts by font record and device height, has RealizeFont make the ones not yet
 * held, and keeps them for later calls.
 */
#include "platform/gdi/fontcache.h"

#include <functional>
#include <string>

namespace qv::gdi {

std::size_t FontCache::KeyHash::operator()(const Key& key) const {
  // Records that differ only in fields not mixed in here share a hash; Key's full comparison still
  // tells them apart.
  std::size_t seed = std::hash<std::string_view>{}(key.font.FaceName());
  auto mix = [&seed](std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  };
  mix(static_cast<std::size_t>(key.deviceHeight));
  mix(static_cast<std::size_t>(key.font.weight));
  mix((static_cast<std::size_t>(key.font.italic) << 8) | key.font.charSet);
  return seed;
}

FontCache& FontCache::Instance() {
  static FontCache instance;
  return instance;
}

Expected<std::shared_ptr<const RealizedFont>> FontCache::Get(const LogFont& font,
                                                             int deviceHeight) {
  Key key{font, deviceHeight};
  if (auto* found = cache_.Find(key)) return *found;
  auto made = RealizeFont(font, deviceHeight);
  // A failure is not stored, so the next call tries again.
  if (!made) return std::unexpected(made.error());
  return cache_.Insert(std::move(key), std::move(*made));
}

}  // namespace qv::gdi
