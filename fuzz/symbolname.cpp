// Symbol look-ups by name and by id: any name and any id, the first four bytes being the id.
#include <algorithm>
#include <cstring>

#include "fuzzsupport.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/symbols/symbolnames.h"

namespace {

// Only A to Z are folded, so the bytes of non-ASCII text must match exactly, whatever the locale.
// Texts of different lengths are unequal.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietLogging();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fu = qv::FontUtils;
  if (size >= sizeof(std::int32_t)) {
    std::int32_t id = 0;
    // Copied rather than read through a cast pointer, since data need not be aligned for an int32.
    // The same four bytes stay part of the name below.
    std::memcpy(&id, data, sizeof id);
    (void)qv::SymbolNameFromCharCode(id);
    (void)fu::GetSymbolGlyph(id);
    (void)fu::GetSymbolFontName(id);
    (void)fu::GetSymbolOffset(id);
    const std::int32_t checked = fu::CheckSymbolCode(id);
    qv::fuzz::Require(checked == 0 || checked == id, "a checked code is itself or 0");
  }

  const std::string_view name = qv::fuzz::AsText(data, size);
  const qv::SymbolIndex found = fu::SymbolIndexFromName(name);
  // 0 means that no symbol has this name, so there is nothing to check.
  if (found == 0) return 0;
  qv::fuzz::Require(fu::CheckSymbolCode(found) == found, "a name gives a valid id");
  const auto names = fu::SymbolNames();
  // Only the first entry with the id is compared: a second name listed for one id would fail here
  // if the look-up accepted it.
  const auto entry =
      std::ranges::find_if(names, [&](const fu::SymbolName& s) { return s.id == found; });
  qv::fuzz::Require(entry != names.end() && EqualIgnoringAsciiCase(entry->name, name),
                    "a name finds the id listed under it");
  return 0;
}
