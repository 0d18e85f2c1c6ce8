#pragma once
// The process-wide caches of the canvas: music fonts, text fonts, device-unit text fonts, pens
// and brushes, each made once per key and kept while used, bounded in size. Keys hash with
// 64-bit FNV-1a. Window thread only.

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdihandle.h"
#include "platform/gdi/lrucache.h"
#include "qvcore/services/pen.h"
#include "qvcore/services/rendererfont.h"

namespace qv::graphics::win {

// FNV-1a over bytes; a float hashes its four bytes with -0.0 taken as +0.0.
[[nodiscard]] std::uint64_t Fnv1a(const void* data, std::size_t size);
[[nodiscard]] std::uint64_t HashFloat(float value);

struct MusicFontKeyHash {
  std::size_t operator()(const FontSpec& font) const;  // face and size
};
struct TextFontKeyHash {
  std::size_t operator()(const FontSpec& font) const;  // face, size, bold, symbol charset
};
struct PenKeyHash {
  std::size_t operator()(const Pen& pen) const;  // the fields pens are compared by
};

// Music fonts compare by face and size only.
struct MusicFontKey {
  FontSpec font;
  bool operator==(const MusicFontKey& other) const {
    return font.faceName == other.font.faceName && font.size == other.font.size;
  }
};
struct MusicFontKeyHashOf {
  std::size_t operator()(const MusicFontKey& key) const { return MusicFontKeyHash{}(key.font); }
};

class CanvasCaches {
 public:
  static constexpr std::size_t kCapacity = 256;

  [[nodiscard]] static CanvasCaches& Instance();

  // A failed creation is cached as a null handle.
  [[nodiscard]] gdi::GdiHandle MusicFont(const FontSpec& font);
  [[nodiscard]] gdi::GdiHandle TextFont(const FontSpec& font);
  [[nodiscard]] gdi::GdiHandle DeviceTextFont(const FontSpec& font);
  [[nodiscard]] gdi::GdiHandle PenFor(const Pen& pen);
  [[nodiscard]] gdi::GdiHandle BrushFor(const Pen& pen);

  [[nodiscard]] std::size_t PenCount() const { return pens_.Size(); }

 private:
  CanvasCaches() = default;

  gdi::LruCache<MusicFontKey, gdi::GdiHandle, MusicFontKeyHashOf> musicFonts_{kCapacity};
  gdi::LruCache<FontSpec, gdi::GdiHandle, TextFontKeyHash> textFonts_{kCapacity};
  gdi::LruCache<FontSpec, gdi::GdiHandle, TextFontKeyHash> deviceTextFonts_{kCapacity};
  gdi::LruCache<Pen, gdi::GdiHandle, PenKeyHash> pens_{kCapacity};
  gdi::LruCache<Pen, gdi::GdiHandle, PenKeyHash> brushes_{kCapacity};
};

}  // namespace qv::graphics::win
