#pragma once
// What holds the layout of the shown song: the context. The code at or above the layout reaches
// the layout through it, so the context's own interface names no layout class. Window thread
// only.

namespace qv {

class IQVContext;
class Layout;

class ILayoutHolder {
 public:
  virtual ~ILayoutHolder() = default;

  // Throws std::logic_error before the layout is made.
  [[nodiscard]] virtual Layout& GetLayout() = 0;
};

// The layout the context holds; throws std::bad_cast where the context holds none.
[[nodiscard]] Layout& LayoutOf(IQVContext& context);

}  // namespace qv
