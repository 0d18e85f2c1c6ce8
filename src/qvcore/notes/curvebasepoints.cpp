// Where slurs and tuplets meet their notes: a slur at the head, or at the stem end when it lies
// on the stem side; a tuplet at the stem end on the stem side, else beside the head, always a
// quarter gap further out.
#include "common/log.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/slur.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

// The stem end of a note, or of any other end object its head position.
Expected<int> StemEnd(const ITieable& object, graphics::OutputDeviceType device, bool doubleDots) {
  if (const auto* note = dynamic_cast<const Note*>(&object)) {
    return note->GetDisplayPosition(device, doubleDots);
  }
  return object.GetY(device);
}

}  // namespace

Expected<geom::Point<int>> Slur::BasePoint(graphics::OutputDeviceType device,
                                           const std::shared_ptr<ITieable>& note, bool atStart,
                                           bool doubleDots) const {
  // A missing note gives the origin instead of an error, and so does a failed position below,
  // which is logged. Only a failed stem end reaches the caller as an error.
  if (!note) return geom::Point<int>{};
  const auto x = note->GetX();
  const auto y = note->GetY(device);
  if (!x || !y) {
    QV_LOG_ERROR("{}", !x ? x.error() : y.error());
    return geom::Point<int>{};
  }
  geom::Point<int> point{*x, *y};
  const int stem = note->GetDrawnOrientation();
  if (note->IsHeadFlipped()) {
    const int width = GetContext()->GetHeadWidth();
    // A flipped head stands a head width across the stem, to the right of a stem up and to the
    // left of one down. At the start only up counts as right; at the end every value but 0 does.
    const bool right = atStart ? stem == kOrientationUp : stem != 0;
    point.x += right ? width : -width;
  }
  const bool up = GetOrientation() == kOrientationUp;
  // Slur and stem on the same side: only y moves to the stem end, x stays at the head. Any stem
  // value other than up counts as down.
  if ((up && stem == kOrientationUp) || (!up && stem != kOrientationUp)) {
    const auto end = StemEnd(*note, device, doubleDots);
    if (!end) return std::unexpected(end.error());
    point.y = *end;
  }
  // Up is towards smaller y. With a line gap of 20, a slur above a head at y 100 meets it at 90.
  const int half = GetContext()->GetLineGap() / 2;
  point.y += up ? -half : half;
  return point;
}

Expected<geom::Point<int>> Slur::GetBaseStartPos(graphics::OutputDeviceType device,
                                                 bool doubleDots) const {
  return BasePoint(device, GetTieFrom(), true, doubleDots);
}

Expected<geom::Point<int>> Slur::GetBaseEndPos(graphics::OutputDeviceType device,
                                               bool doubleDots) const {
  return BasePoint(device, GetTieTo(), false, doubleDots);
}

Expected<geom::Point<int>> Triplet::BasePoint(graphics::OutputDeviceType device,
                                              const std::shared_ptr<ITieable>& note,
                                              bool doubleDots) const {
  // Unlike the slur, a tuplet passes every failure on to its caller.
  if (!note) return std::unexpected(Error::Make("tuplet end is gone"));
  const auto x = note->GetX();
  if (!x) return std::unexpected(x.error());
  const auto y = note->GetY(device);
  if (!y) return std::unexpected(y.error());
  geom::Point<int> point{*x, *y};
  const IQVContext& context = *GetContext();
  const bool up = GetOrientation() == kOrientationUp;
  const bool stemUp = note->GetDrawnOrientation() == kOrientationUp;
  if (up == stemUp) {
    const auto end = StemEnd(*note, device, doubleDots);
    if (!end) return std::unexpected(end.error());
    point.y = *end;
    // Moves x half a head width towards the stem: with a width of 12 and the stem up, 100 becomes
    // 106.
    point.x += stemUp ? context.GetHeadWidth() / 2 : -(context.GetHeadWidth() / 2);
  } else {
    if (note->IsHeadFlipped()) point.x += stemUp ? context.GetHeadWidth() : -context.GetHeadWidth();
    // On the head side this half gap adds to the quarter below: with a gap of 20 and the bracket
    // above, a head at y 100 gives 90, then 85. On the stem side only the quarter applies.
    point.y += up ? -(context.GetLineGap() / 2) : context.GetLineGap() / 2;
  }
  point.y += up ? -(context.GetLineGap() / 4) : context.GetLineGap() / 4;
  return point;
}

// Both ends follow the same rule, so BasePoint needs no flag for which end it places.
Expected<geom::Point<int>> Triplet::GetBaseStartPos(graphics::OutputDeviceType device,
                                                    bool doubleDots) const {
  return BasePoint(device, GetTieFrom(), doubleDots);
}

Expected<geom::Point<int>> Triplet::GetBaseEndPos(graphics::OutputDeviceType device,
                                                  bool doubleDots) const {
  return BasePoint(device, GetTieTo(), doubleDots);
}

}  // namespace qv
