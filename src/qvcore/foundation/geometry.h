#pragma once
// Integer geometry carried exactly as built: no normalisation anywhere.
// Text forms: a point "({}, {})", a rectangle "({}, {}, {}, {})"; format specs are ignored.

#include <fmt/format.h>

namespace geom {

template <typename T>
struct Point {
  T x{};
  T y{};
  bool operator==(const Point&) const = default;
};

template <typename T>
struct Size {
  T width{};
  T height{};
  bool operator==(const Size&) const = default;
};

template <typename T>
struct Rect {
  T left{};
  T top{};
  T right{};
  T bottom{};
  bool operator==(const Rect&) const = default;
};

}  // namespace geom

namespace qv::detail {
// Accepts any format specification and ignores it.
struct IgnoreSpecFormatter {
  constexpr auto parse(fmt::format_parse_context& ctx) {
    auto it = ctx.begin();
    while (it != ctx.end() && *it != '}') ++it;
    return it;
  }
};
}  // namespace qv::detail

template <typename T>
struct fmt::formatter<geom::Point<T>> : qv::detail::IgnoreSpecFormatter {
  auto format(const geom::Point<T>& p, fmt::format_context& ctx) const {
    return fmt::format_to(ctx.out(), "({}, {})", p.x, p.y);
  }
};

template <typename T>
struct fmt::formatter<geom::Rect<T>> : qv::detail::IgnoreSpecFormatter {
  auto format(const geom::Rect<T>& r, fmt::format_context& ctx) const {
    return fmt::format_to(ctx.out(), "({}, {}, {}, {})", r.left, r.top, r.right, r.bottom);
  }
};

template <typename T>
struct fmt::formatter<geom::Size<T>> : qv::detail::IgnoreSpecFormatter {
  auto format(const geom::Size<T>& s, fmt::format_context& ctx) const {
    return fmt::format_to(ctx.out(), "({}, {})", s.width, s.height);
  }
};
