#include "qvcore/notes/chordseconds.h"

#include <algorithm>

namespace qv {

ChordSeconds::ChordSeconds(std::vector<Head> heads) {
  std::ranges::sort(heads, {}, &Head::step);
  // Notes on one step share a head: a breve's when one of them is a breve.
  std::vector<Head> shared;
  for (const Head& head : heads) {
    if (!shared.empty() && shared.back().step == head.step) {
      shared.back().breve = shared.back().breve || head.breve;
    } else {
      shared.push_back(head);
    }
  }
  bool belowFlipped = true;  // nothing below the lowest head
  for (std::size_t i = 0; i < shared.size(); ++i) {
    const int reach = i > 0 && (shared[i].breve || shared[i - 1].breve) ? 2 : 1;
    const bool flipped = i > 0 && shared[i].step - shared[i - 1].step <= reach && !belowFlipped;
    if (flipped) flipped_.push_back(shared[i].step);
    belowFlipped = flipped;
  }
}

bool ChordSeconds::IsFlipped(int step) const { return std::ranges::binary_search(flipped_, step); }

}  // namespace qv
