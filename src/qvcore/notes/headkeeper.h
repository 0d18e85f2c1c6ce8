#pragma once
// The heads of the chords an operation touches are set by the rule of seconds when the
// operation is kept, and the ties from the two notes of a second turned apart: a chord is the
// notes of one stave and track at one tick, taken where each touched note (or the start note
// of a touched tie) stood before the operation changed it (a note added stood nowhere) and
// where it stands after. Flipping a head or turning a tie records its own change, which the
// keeper does not take as a touch.
//
//   keeper.Touch(kind, note);  // before the operation records the note
//   keeper.Keep(song);         // when the user action ends

#include <cstddef>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/iheadkeeper.h"

namespace qv {

class Note;
class Stave;
class Track;

class HeadKeeper final : public IHeadKeeper {
 public:
  void Touch(UndoKind kind, const IUndoable& object) override;
  void Expect(std::size_t count) override;
  void Keep(ISong& song) override;

 private:
  using Chord = std::tuple<Tick, const Stave*, const Track*>;

  [[nodiscard]] static Chord ChordOf(const Note& note);
  // The heads of the chords touched at the tick.
  void SetHeads(const ISong& song, Tick tick);
  static void TurnTiesOfSecondsApart(std::vector<Note*>& chord);
  [[nodiscard]] static bool HasTwoOnOneStep(const std::vector<Note*>& chord);

  // Where touched notes stood and stand: sorted, each once, when kept.
  std::vector<Chord> chords_;
  std::vector<std::weak_ptr<const Note>> notes_;
  // Room kept from one tick to the next while keeping: the touched chords' notes at the tick,
  // and one chord of them.
  std::vector<std::pair<Chord, Note*>> atTick_;
  std::vector<Note*> chord_;
  bool keeping_ = false;
};

}  // namespace qv
