#pragma once
// The room the objects of one system need along their lines: while the ruler constructor walks
// the system, it widens the step to a tick until no object of a line reaches into an object of
// that line at an earlier tick that covers some of the same steps, a clearance kept between
// them. Objects that cover different steps (heads a third apart, a sign above a head) stand as
// close as their ticks put them. Objects between two marks stand where the layout interpolates
// them, so the widened step moves them apart too.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"

namespace qv {

class TickRoom {
 public:
  // A line: a stave number and a height on it.
  using Line = std::pair<std::int32_t, int>;
  // The steps an object covers on its line, low and high excluded.
  struct Steps {
    int low;
    int high;
  };

  explicit TickRoom(int clearance) : clearance_(clearance) {}
  // The pending lines point into the room's own lines.
  TickRoom(const TickRoom&) = delete;
  TickRoom& operator=(const TickRoom&) = delete;

  // An object at the tick, reaching from left to right about its x; ticks come in order.
  void Add(Tick tick, Line line, Steps steps, int left, int right);
  // The x of the first mark at `tick` (at least x) that keeps the objects after `lastTick`,
  // whose last mark stands at lastX, clear of those before them.
  [[nodiscard]] int Widen(Tick lastTick, int lastX, Tick tick, int x);
  // The marks at the tick of the last Widen are placed: firstX is where the first of them
  // stands, anchorX where the objects at the tick stand.
  void Place(int firstX, int anchorX);
  // The x (at least x) at which the objects at the tick of the last Widen keep the clearance
  // right of fence: a bar line or a signature placed before them.
  [[nodiscard]] int ClearOf(int fence, int x) const;

 private:
  struct Item {
    Tick tick;
    Steps steps;
    int left;  // edges about the object's x
    int right;
  };
  // One line: the right edges of its placed objects in its step bands, the band between step
  // and step + 1 at step - low, and its objects not yet placed, in list order.
  struct LineRoom {
    static constexpr int kNone = std::numeric_limits<int>::min();
    int low = 0;
    std::vector<int> rights;
    std::vector<Item> pending;

    // The farthest right edge in the bands of the steps; kNone when none is placed there.
    [[nodiscard]] int Farthest(Steps steps) const;
    void Raise(Steps steps, int right);
  };
  struct LineHash {
    std::size_t operator()(const Line& line) const;
  };

  [[nodiscard]] double Share(Tick tick) const;
  // The width (at least `width`) that keeps the item clear of the earlier items of its line.
  [[nodiscard]] double WidthAfterEarlier(const Item& item, std::span<const Item> before,
                                         double width) const;
  // The width (at least `width`) that keeps the item clear of the placed objects of its line.
  [[nodiscard]] double WidthAfterPlaced(const Item& item, const LineRoom& line, double width) const;

  int clearance_;
  std::unordered_map<Line, LineRoom, LineHash> lines_;
  // The lines holding objects not yet placed, each once.
  std::vector<LineRoom*> pendingLines_;
  // The line of the last object added: objects that follow one another share a line mostly.
  std::optional<Line> lastLine_;
  LineRoom* lastLineRoom_ = nullptr;
  std::uint64_t linesLookedUp_ = 0;  // since the last count of the work done
  Tick lastTick_ = 0;
  int lastX_ = 0;
  Tick tick_ = 0;
};

}  // namespace qv
