/*
 * Wraps each pen, brush or font record in a shared, constant object, so copies of a handle refer
 * to one object and compare equal. Two separate makes give unequal handles even for equal records.
 * Stock objects come from one table, so asking twice gives equal handles.
 */
#include "platform/gdi/gdihandle.h"

#include <array>
#include <utility>

namespace qv::gdi {

GdiHandle::GdiHandle(Object object) : object_(std::make_shared<const Object>(std::move(object))) {}

GdiHandle GdiHandle::MakePen(const LogPen& pen) { return GdiHandle(Object{pen}); }
GdiHandle GdiHandle::MakeBrush(const LogBrush& brush) { return GdiHandle(Object{brush}); }
GdiHandle GdiHandle::MakeFont(const LogFont& font) { return GdiHandle(Object{font}); }

// The cast works because ObjectKind lists its kinds in the order of the variant's types; change
// both together.
ObjectKind GdiHandle::Kind() const { return static_cast<ObjectKind>(object_->index()); }

const LogPen* GdiHandle::AsPen() const {
  return object_ ? std::get_if<LogPen>(object_.get()) : nullptr;
}
const LogBrush* GdiHandle::AsBrush() const {
  return object_ ? std::get_if<LogBrush>(object_.get()) : nullptr;
}
const LogFont* GdiHandle::AsFont() const {
  return object_ ? std::get_if<LogFont>(object_.get()) : nullptr;
}

GdiHandle CreatePen(int style, int width, ColorRef colour) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME || width < 0) return {};
  // The mask keeps the three colour bytes, so 0xff0000ff is stored as 0x0000ff.
  return GdiHandle::MakePen({style, width, colour & 0xffffffu});
}

GdiHandle CreateSolidBrush(ColorRef colour) {
  return GdiHandle::MakeBrush({BS_SOLID, colour & 0xffffffu});
}

GdiHandle CreateFontIndirect(const LogFont& font) { return GdiHandle::MakeFont(font); }

namespace {

struct StockRow {
  int id;
  GdiHandle handle;
};

const std::array<StockRow, 7>& StockObjects() {
  // Built at the first call and kept, which is what makes repeated requests compare equal.
  static const std::array<StockRow, 7> rows{{
      {WHITE_BRUSH, GdiHandle::MakeBrush({BS_SOLID, Rgb(255, 255, 255)})},
      {BLACK_BRUSH, GdiHandle::MakeBrush({BS_SOLID, Rgb(0, 0, 0)})},
      {NULL_BRUSH, GdiHandle::MakeBrush({BS_NULL, 0})},
      {WHITE_PEN, GdiHandle::MakePen({PS_SOLID, 1, Rgb(255, 255, 255)})},
      {BLACK_PEN, GdiHandle::MakePen({PS_SOLID, 1, Rgb(0, 0, 0)})},
      {NULL_PEN, GdiHandle::MakePen({PS_NULL, 1, 0})},
      {SYSTEM_FONT,
       GdiHandle::MakeFont(LogFont{.height = 16, .weight = FW_NORMAL, .charSet = DEFAULT_CHARSET}
                               .WithFaceName("Liberation Sans"))},
  }};
  return rows;
}

}  // namespace

GdiHandle GetStockObject(int id) {
  for (const auto& row : StockObjects()) {
    // The copy shares the table's object, so a caller dropping its handle does not end it.
    if (row.id == id) return row.handle;
  }
  return {};
}

}  // namespace qv::gdi
