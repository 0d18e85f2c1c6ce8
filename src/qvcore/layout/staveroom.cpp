/*
 * Feeds the pieces of an ObjectRoom into two TickRooms, one for heads and signs and one for words,
 * so that neither kind pushes the other apart. Widen gathers up to its tick before it measures,
 * and Place then settles both rooms.
 */
#include "qvcore/layout/staveroom.h"

#include <algorithm>

namespace qv {
namespace {

// Heads and signs keep a quarter of a line gap apart; syllables a whole gap.
int HeadClearance(int gap) { return std::max(1, gap / 4); }

}  // namespace

StaveRoom::StaveRoom(ObjectRoom& pieces, int gap, Tick start)
    : pieces_(pieces), next_(pieces.Start(start)), heads_(HeadClearance(gap)), words_(gap) {}

Tick StaveRoom::NextTick() {
  const ObjectRoom::Piece* piece = pieces_.At(next_);
  return piece ? piece->tick : kNoTick;
}

// The first piece past `through` stays at next_ for a later call, so no piece is added twice.
void StaveRoom::Gather(Tick through) {
  for (const ObjectRoom::Piece* piece = pieces_.At(next_); piece && piece->tick <= through;
       piece = pieces_.At(++next_)) {
    (piece->words ? words_ : heads_)
        .Add(piece->tick, piece->line, piece->steps, piece->left, piece->right);
  }
}

int StaveRoom::Widen(Tick lastTick, int lastX, Tick tick, int x) {
  Gather(tick);
  return std::max(heads_.Widen(lastTick, lastX, tick, x), words_.Widen(lastTick, lastX, tick, x));
}

void StaveRoom::Place(int firstX, int anchorX) {
  heads_.Place(firstX, anchorX);
  words_.Place(firstX, anchorX);
}

}  // namespace qv
