#pragma once
// The fourteen palettes as data: title, window class, size, kind, configuration name and the
// place of each in the work window's construction, save, restore and cascade sequences.

#include <span>
#include <string_view>

#include "qvcore/foundation/geometry.h"
#include "qvcore/frame/framechildren.h"

namespace qv {

enum class PaletteStyle { PrototypeButtons, PropertyButtons, List };
enum class CascadeGroup { Buttons, Lists };

struct PaletteRecord {
  PaletteKind kind;
  std::string_view title;  // the caption, and the name published as current palette
  std::string_view className;
  std::string_view configName;  // the middle part of "Layout.<Name>..."
  geom::Size<int> size;
  PaletteStyle style;
  int constructionOrder;  // also the order the two topics are forwarded in
  int saveOrder;
  int restoreOrder;
  CascadeGroup cascadeGroup;
  int cascadeOrder;
};

// In construction order.
[[nodiscard]] std::span<const PaletteRecord> PaletteRecords();
[[nodiscard]] const PaletteRecord& RecordOf(PaletteKind kind);
// The four list palettes can be resized; the work window keeps their bottom-right corner.
[[nodiscard]] bool IsResizable(const PaletteRecord& record);

}  // namespace qv
