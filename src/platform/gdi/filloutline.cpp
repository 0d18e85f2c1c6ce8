#include "platform/gdi/filloutline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace qv::gdi {

namespace {

using OutlinePoint = geom::Point<int>;

// Past this many points the pairwise check of edges costs more than a fill of its own.
constexpr std::size_t kMostOutlinePoints = 256;

std::int64_t Cross(const OutlinePoint& origin, const OutlinePoint& a, const OutlinePoint& b) {
  return static_cast<std::int64_t>(a.x - origin.x) * (b.y - origin.y) -
         static_cast<std::int64_t>(a.y - origin.y) * (b.x - origin.x);
}

std::int64_t Dot(const OutlinePoint& origin, const OutlinePoint& a, const OutlinePoint& b) {
  return static_cast<std::int64_t>(a.x - origin.x) * (b.x - origin.x) +
         static_cast<std::int64_t>(a.y - origin.y) * (b.y - origin.y);
}

int Sign(std::int64_t value) { return (value > 0) - (value < 0); }

// p lies on the segment from a to b, given that the three are collinear.
bool WithinBox(const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Whether the closed segments share any point.
bool SegmentsMeet(const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& c,
                  const OutlinePoint& d) {
  const int abc = Sign(Cross(a, b, c));
  const int abd = Sign(Cross(a, b, d));
  const int cda = Sign(Cross(c, d, a));
  const int cdb = Sign(Cross(c, d, b));
  if (abc != abd && cda != cdb && abc != 0 && abd != 0 && cda != 0 && cdb != 0) return true;
  return (abc == 0 && WithinBox(a, b, c)) || (abd == 0 && WithinBox(a, b, d)) ||
         (cda == 0 && WithinBox(c, d, a)) || (cdb == 0 && WithinBox(c, d, b));
}

// Drops repeated points and spikes that go out and straight back, around the whole ring.
std::vector<OutlinePoint> WithoutSpikes(std::span<const OutlinePoint> points) {
  std::vector<OutlinePoint> ring;
  ring.reserve(points.size());
  for (const auto& p : points) {
    if (!ring.empty() && ring.back() == p) continue;
    if (ring.size() >= 2 && ring[ring.size() - 2] == p) {
      ring.pop_back();
      continue;
    }
    ring.push_back(p);
  }
  // Where the ring closes: the end meeting the start, or a spike at either.
  bool changed = true;
  while (changed && ring.size() >= 2) {
    changed = false;
    if (ring.back() == ring.front()) {
      ring.pop_back();
      changed = true;
    } else if (ring.size() >= 3 && ring[ring.size() - 2] == ring.front()) {
      ring.pop_back();
      changed = true;
    } else if (ring.size() >= 3 && ring.back() == ring[1]) {
      ring.erase(ring.begin());
      changed = true;
    }
  }
  return ring;
}

struct OutlineEdge {
  std::size_t index = 0;
  OutlinePoint from;
  OutlinePoint to;
  int left = 0;
  int right = 0;
};

bool Neighbours(std::size_t a, std::size_t b, std::size_t n) {
  return a + 1 == b || b + 1 == a || (a == 0 && b == n - 1) || (b == 0 && a == n - 1);
}

bool IsSimple(const std::vector<OutlinePoint>& ring) {
  const std::size_t n = ring.size();
  std::vector<OutlineEdge> edges;
  edges.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const OutlinePoint& from = ring[i];
    const OutlinePoint& to = ring[i + 1 < n ? i + 1 : 0];
    edges.push_back({i, from, to, std::min(from.x, to.x), std::max(from.x, to.x)});
  }
  // Neighbouring edges share their corner and nothing more: no edge doubles back along the one
  // before it.
  for (std::size_t i = 0; i < n; ++i) {
    const OutlineEdge& next = edges[i + 1 < n ? i + 1 : 0];
    if (Cross(next.from, edges[i].from, next.to) == 0 &&
        Dot(next.from, edges[i].from, next.to) > 0) {
      return false;
    }
  }
  // Other edges never meet. Taken from left to right, an edge is checked only against the
  // earlier ones still reaching its left end: a few, for the curves of ties and slurs.
  std::ranges::sort(edges, {}, &OutlineEdge::left);
  std::vector<const OutlineEdge*> reaching;
  for (const OutlineEdge& edge : edges) {
    std::erase_if(reaching, [&edge](const OutlineEdge* other) { return other->right < edge.left; });
    for (const OutlineEdge* other : reaching) {
      if (!Neighbours(edge.index, other->index, n) &&
          SegmentsMeet(edge.from, edge.to, other->from, other->to)) {
        return false;
      }
    }
    reaching.push_back(&edge);
  }
  return true;
}

std::int64_t TwiceArea(const std::vector<OutlinePoint>& ring) {
  std::int64_t area = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const OutlinePoint& a = ring[i];
    const OutlinePoint& b = ring[(i + 1) % ring.size()];
    area += static_cast<std::int64_t>(a.x) * b.y - static_cast<std::int64_t>(b.x) * a.y;
  }
  return area;
}

}  // namespace

std::optional<OutlineTurn> SimpleOutlineTurn(std::span<const OutlinePoint> points) {
  if (points.size() > kMostOutlinePoints) return std::nullopt;
  const std::vector<OutlinePoint> ring = WithoutSpikes(points);
  if (ring.size() < 3) return OutlineTurn::None;
  if (!IsSimple(ring)) return std::nullopt;
  const std::int64_t area = TwiceArea(ring);
  if (area == 0) return OutlineTurn::None;
  return area > 0 ? OutlineTurn::Forward : OutlineTurn::Backward;
}

}  // namespace qv::gdi
