#pragma once
// A pen, brush or font as a device context selects it. Handles compare by identity, like the
// handles they stand for; the object lives while any handle or device context holds it, so
// deleting a selected object can never leave a dangling selection.

#include <memory>
#include <variant>

#include "platform/gdi/logbrush.h"
#include "platform/gdi/logfont.h"
#include "platform/gdi/logpen.h"

namespace qv::gdi {

enum class ObjectKind { Pen, Brush, Font };

class GdiHandle {
 public:
  GdiHandle() = default;  // the null handle

  [[nodiscard]] static GdiHandle MakePen(const LogPen& pen);
  [[nodiscard]] static GdiHandle MakeBrush(const LogBrush& brush);
  [[nodiscard]] static GdiHandle MakeFont(const LogFont& font);

  [[nodiscard]] explicit operator bool() const { return object_ != nullptr; }
  // Only for a non-null handle.
  [[nodiscard]] ObjectKind Kind() const;
  // The object's record, or null when the handle is null or of another kind.
  [[nodiscard]] const LogPen* AsPen() const;
  [[nodiscard]] const LogBrush* AsBrush() const;
  [[nodiscard]] const LogFont* AsFont() const;

  bool operator==(const GdiHandle& other) const { return object_ == other.object_; }

 private:
  using Object = std::variant<LogPen, LogBrush, LogFont>;
  explicit GdiHandle(Object object);

  std::shared_ptr<const Object> object_;
};

// The makers as device contexts know them: a pen of a style outside PS_SOLID..PS_INSIDEFRAME
// or of negative width cannot be made and gives a null handle.
[[nodiscard]] GdiHandle CreatePen(int style, int width, ColorRef colour);
[[nodiscard]] GdiHandle CreateSolidBrush(ColorRef colour);
[[nodiscard]] GdiHandle CreateFontIndirect(const LogFont& font);

// The process's stock objects; the same handle for every call. Null for an unknown id.
[[nodiscard]] GdiHandle GetStockObject(int id);

}  // namespace qv::gdi
