/*
 * Looks up GDI fonts, pens and brushes by their drawing attributes and creates them on a miss. The
 * lookups go through FindOrMake, which returns the cached handle or stores a newly made one under
 * the key. Keys that compare equal must also hash equal, so a change to a key's equality needs a
 * matching change to its hash functor.
 */
#include "drawing/canvascaches.h"

#include <cmath>
#include <cstring>

#include "drawing/gdiobjectmakers.h"

namespace qv::graphics::win {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;
constexpr std::uint64_t kGoldenRatio = 0x9e3779b97f4a7c15ULL;
constexpr int kInvalidPenStyle = 7;

template <typename T>
std::uint64_t HashValue(T value) {
  return Fnv1a(&value, sizeof value);
}

std::uint64_t HashString(const std::string& text) { return Fnv1a(text.data(), text.size()); }

// The shifts of the seed make the result depend on the order of the calls, so equal hashes in two
// fields do not cancel out as under a plain xor.
void Combine(std::uint64_t& seed, std::uint64_t hash) {
  seed ^= hash + kGoldenRatio + (seed << 6) + (seed >> 2);
}

// A style from 0 to DashStyle::Null keeps its own number; a negative or larger one becomes
// kInvalidPenStyle.
int PenStyleOf(DashStyle style) {
  const auto value = static_cast<std::int32_t>(style);
  return value >= 0 && value <= static_cast<std::int32_t>(DashStyle::Null) ? value
                                                                           : kInvalidPenStyle;
}

// make runs only on a miss. Its result is stored even when it is a null handle, so a failed
// creation is not tried again while the entry stays cached.
template <typename Cache, typename Key, typename Make>
gdi::GdiHandle FindOrMake(Cache& cache, const Key& key, Make make) {
  if (auto* found = cache.Find(key)) return *found;
  return cache.Insert(key, make());
}

}  // namespace

std::uint64_t Fnv1a(const void* data, std::size_t size) {
  std::uint64_t hash = kFnvOffsetBasis;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= kFnvPrime;
  }
  return hash;
}

// The two zeros compare equal but differ in the sign bit, so hashing their raw bytes would give
// equal keys different hashes.
std::uint64_t HashFloat(float value) { return HashValue(value == 0.0F ? 0.0F : value); }

std::size_t MusicFontKeyHash::operator()(const FontSpec& font) const {
  return HashString(font.faceName) ^ (HashFloat(font.size) << 1);
}

std::size_t TextFontKeyHash::operator()(const FontSpec& font) const {
  const std::uint64_t flags =
      static_cast<std::uint64_t>(font.bold) ^ (static_cast<std::uint64_t>(font.symbolCharset) << 1);
  return HashString(font.faceName) ^ ((HashFloat(font.size) ^ (flags << 1)) << 1);
}

std::size_t PenKeyHash::operator()(const Pen& pen) const {
  std::uint64_t seed = 0;
  Combine(seed, HashValue(pen.colour.Argb()));
  Combine(seed, HashFloat(pen.width));
  Combine(seed, HashValue(static_cast<std::int32_t>(pen.dashStyle)));
  Combine(seed, HashValue(static_cast<unsigned char>(pen.filled)));
  Combine(seed, HashValue(pen.fillColour.Argb()));
  return seed;
}

CanvasCaches& CanvasCaches::Instance() {
  static CanvasCaches instance;
  return instance;
}

// The size is cut toward zero and negated, so 20.7 gives a height of -20. GDI reads a negative
// height as character height and a positive one as cell height.
gdi::GdiHandle CanvasCaches::MusicFont(const FontSpec& font) {
  return FindOrMake(musicFonts_, MusicFontKey{font}, [&font] {
    return gdi::CreateFontIndirect(
        MakeSymbolLogFont(font.faceName, -static_cast<int>(std::trunc(font.size))));
  });
}

namespace {

gdi::LogFont TextLogFont(const FontSpec& font, int height, std::uint8_t charSet) {
  gdi::LogFont record;
  record.height = height;
  record.weight = font.bold ? gdi::FW_BOLD : gdi::FW_NORMAL;
  record.italic = font.italic ? 1 : 0;
  record.charSet = charSet;
  record.quality = gdi::DEFAULT_QUALITY;
  record.pitchAndFamily = gdi::DEFAULT_PITCH;
  record.SetFaceName(font.faceName);
  return record;
}

}  // namespace

gdi::GdiHandle CanvasCaches::TextFont(const FontSpec& font) {
  return FindOrMake(textFonts_, font, [&font] {
    return gdi::CreateFontIndirect(
        TextLogFont(font, -static_cast<int>(std::trunc(font.size)),
                    font.symbolCharset ? gdi::SYMBOL_CHARSET : gdi::DEFAULT_CHARSET));
  });
}

// Unlike in TextFont, the height stays positive, and the default character set is used even when
// symbolCharset is set.
gdi::GdiHandle CanvasCaches::DeviceTextFont(const FontSpec& font) {
  return FindOrMake(deviceTextFonts_, font, [&font] {
    return gdi::CreateFontIndirect(
        TextLogFont(font, static_cast<int>(std::trunc(font.size)), gdi::DEFAULT_CHARSET));
  });
}

// A width below 1 is cut to 0, which GDI draws one pixel wide.
gdi::GdiHandle CanvasCaches::PenFor(const Pen& pen) {
  return FindOrMake(pens_, pen, [&pen] {
    return gdi::CreatePen(PenStyleOf(pen.dashStyle), static_cast<int>(std::trunc(pen.width)),
                          pen.colour.ToColorRef());
  });
}

gdi::GdiHandle CanvasCaches::BrushFor(const Pen& pen) {
  return FindOrMake(brushes_, pen,
                    [&pen] { return gdi::CreateSolidBrush(pen.colour.ToColorRef()); });
}

}  // namespace qv::graphics::win
