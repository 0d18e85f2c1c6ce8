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
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/iheadkeeper.h"
#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class Note;
class Stave;
class Track;

class HeadKeeper final : public IHeadKeeper {
 public:
  void Touch(UndoKind kind, const IUndoable& object) override;
  void Expect(std::size_t count, UndoKind kind) override;
  void Keep(ISong& song) override;

 private:
  using Chord = std::tuple<Tick, const Stave*, const Track*>;

  // Where the walk of a tick kept ended: the first element past the tick, and the list's change
  // count then.
  struct WalkEnd {
    Tick tick = 0;
    OrderedObjectList::const_iterator position;
    std::uint64_t changes = 0;
  };

  [[nodiscard]] static Chord ChordOf(const Note& note);
  // The heads of the chords touched at one tick (`touched`, sorted), walking on from where the
  // walk of the tick kept before ended (`walkEnd`, then where this one ends).
  void SetHeads(const OrderedObjectList& list, std::span<const Chord> touched,
                std::optional<WalkEnd>& walkEnd);
  // The first element of the list at or after the first key of the tick: where the walk of an
  // earlier tick ended, while the list stays as it was and nothing lies between.
  [[nodiscard]] static OrderedObjectList::const_iterator FirstAt(
      const OrderedObjectList& list, Tick tick, const std::optional<WalkEnd>& walkEnd);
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
