#pragma once
// The room the objects of one system need along their lines: while the ruler constructor walks
// the system, it widens the step to a tick until no object of a line reaches into the objects
// of that line at earlier ticks, a clearance kept between them. Objects between two marks stand
// where the layout interpolates them, so the widened step moves them apart too. Objects of one
// line at one tick share their room.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"

namespace qv {

class TickRoom {
 public:
  // A line: a stave number and a height on it.
  using Line = std::pair<std::int32_t, int>;

  explicit TickRoom(int clearance) : clearance_(clearance) {}

  // An object at the tick, reaching from left to right about its x; ticks come in order.
  void Add(Tick tick, Line line, int left, int right);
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
    Line line;
    int left;  // edges about the object's x
    int right;
  };

  [[nodiscard]] double Share(Tick tick) const;

  int clearance_;
  std::vector<Item> pending_;
  std::map<Line, int> rightOfLine_;
  Tick lastTick_ = 0;
  int lastX_ = 0;
  Tick tick_ = 0;
};

}  // namespace qv
