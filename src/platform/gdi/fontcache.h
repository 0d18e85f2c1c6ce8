#pragma once
// The process's realized fonts, keyed by font record and device height, bounded in size so
// that zooming through many sizes cannot grow it without end. Window thread only.

#include <cstddef>
#include <memory>

#include "platform/gdi/logfont.h"
#include "platform/gdi/lrucache.h"
#include "platform/gdi/realizedfont.h"

namespace qv::gdi {

class FontCache {
 public:
  static constexpr std::size_t kCapacity = 128;

  [[nodiscard]] static FontCache& Instance();

  [[nodiscard]] Expected<std::shared_ptr<const RealizedFont>> Get(const LogFont& font,
                                                                  int deviceHeight);
  [[nodiscard]] std::size_t Size() const { return cache_.Size(); }

 private:
  struct Key {
    LogFont font;
    int deviceHeight = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };

  FontCache() = default;

  LruCache<Key, std::shared_ptr<const RealizedFont>, KeyHash> cache_{kCapacity};
};

}  // namespace qv::gdi
