/*
 * Adds to TieImpl what is particular to ties: names, undo cloning and the two base points from
 * which the curve is measured. BasePoint serves both ends and chooses between two placements,
 * beside the chords' heads or above or below the note. RunsBetweenChordsBy makes that choice from
 * the heads of both ends together, so two note ends take the same placement.
 */
#include "qvcore/notes/tie.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr int kTieEditName = 36;
constexpr int kFlipTieName = 375;
constexpr ObjectAttributes kTieAttributes{};
constexpr int kStemUp = 1;
constexpr int kStemDown = 0;

}  // namespace

Tie::Tie(const ConnectorOwner& owner, std::shared_ptr<ITieable> start,
         std::shared_ptr<ITieable> end, CurveShape shape)
    : TieImpl<ITie>(owner, std::move(start), std::move(end), kTieAttributes, shape,
                    static_cast<int>(ObjectType::Tie)) {}

int Tie::GetObjectClass() const { return static_cast<int>(ObjectClass::Tie); }
std::string Tie::GetClassName() const { return "Tie"; }
std::string Tie::GetTypeName() const { return "Tie"; }
void Tie::Disconnect() { DisconnectLinks(kTieLinks); }
void Tie::LButtonDblClk() { Flip(ResourceStrings::GetString(kFlipTieName)); }
void Tie::Start() { StartEdit(ResourceStrings::GetString(kTieEditName)); }
// The copied links to the ends are weak, so they do not keep a removed note alive.
std::shared_ptr<IUndoable> Tie::Clone() const { return std::make_shared<Tie>(*this); }

Expected<geom::Point<int>> Tie::BasePoint(graphics::OutputDeviceType device,
                                          const std::shared_ptr<ITieable>& note,
                                          bool atStart) const {
  if (!note) return std::unexpected(Error::Make("tie end is gone"));
  const auto x = note->GetX();
  if (!x) return std::unexpected(x.error());
  const auto y = note->GetY(device);
  if (!y) return std::unexpected(y.error());
  geom::Point<int> point{*x, *y};
  if (const auto* end = dynamic_cast<const Note*>(note.get()); end && RunsBetweenChords()) {
    const Note::ChordHeads heads = end->GetChordHeads(kHeadsMetWithin);
    const int clearance = ClearanceOfHeads(GetContext()->GetLineGap());
    // With a line gap of 8 the clearance is 2: heads.right of 10 moves the start by 12, heads.left
    // of -3 moves the end by -5. The height stays the note's own.
    point.x += atStart ? heads.right + clearance : heads.left - clearance;
    return point;
  }
  if (note->IsHeadFlipped()) {
    const int width = GetContext()->GetHeadWidth();
    const int stem = note->GetDrawnOrientation();
    // Both ends move right for kStemUp and left for kStemDown; another value would move the start
    // left and the end right.
    const bool right = atStart ? stem == kStemUp : stem != kStemDown;
    point.x += right ? width : -width;
  }
  const int half = GetContext()->GetLineGap() / 2;
  // y grows downward, so a tie on the upper side subtracts: a line gap of 8 puts the point 4 above
  // the note's y.
  point.y += GetOrientation() == kStemUp ? -half : half;
  return point;
}

bool Tie::RunsBetweenChords() const {
  return RunsBetweenChordsBy([](const Note& end) { return end.GetChordHeads(kHeadsMetWithin); });
}

bool Tie::RunsBetweenChords(const Note& note, const ChordNotes& chord) const {
  // The address picks out the end whose chord the caller passed in; the other end finds its own
  // heads.
  return RunsBetweenChordsBy([&](const Note& end) {
    return &end == &note ? note.GetChordHeads(chord, kHeadsMetWithin)
                         : end.GetChordHeads(kHeadsMetWithin);
  });
}

template <typename HeadsOf>
bool Tie::RunsBetweenChordsBy(const HeadsOf& headsOf) const {
  const bool up = GetOrientation() == kStemUp;
  // The array keeps both ends alive during the test. An end that is gone or is not a Note counts
  // as having no ink, and the second is not asked once the first has some.
  return std::ranges::any_of(std::array{GetTieFrom(), GetTieTo()}, [&](const auto& end) {
    const auto* note = dynamic_cast<const Note*>(end.get());
    if (note == nullptr) return false;
    const Note::ChordHeads heads = headsOf(*note);
    return up ? heads.inkAbove : heads.inkBelow;
  });
}

Expected<geom::Point<int>> Tie::GetBaseStartPos(graphics::OutputDeviceType device,
                                                bool /*doubleDots*/) const {
  return BasePoint(device, GetTieFrom(), true);
}

Expected<geom::Point<int>> Tie::GetBaseEndPos(graphics::OutputDeviceType device,
                                              bool /*doubleDots*/) const {
  return BasePoint(device, GetTieTo(), false);
}

}  // namespace qv
