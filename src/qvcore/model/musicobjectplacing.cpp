// Where a music object stands on the page, what it sounds, and placing it by a click: the
// page measure and the pitch measure of the context answer.

#include <fmt/format.h>

#include "common/log.h"
#include "qvcore/foundation/rounding.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/ipitchmeasure.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/records/iqvcontext.h"

namespace qv {

// Gives 0 when the song can no longer be locked, so callers get a plain number and no error;
// otherwise the pitch measure derives the number from step and accidental together with the stave
// and tick.
int MusicObjectImpl::GetMidiPitch() const {
  auto song = services_.Get().song.lock();
  if (!song) {
    QV_DLOG_DEBUG("{}", kLockSongFailed);
    return 0;
  }
  return GetContext()->GetPitchMeasure().MidiPitchAt(*song, GetStave().get(), tick_,
                                                     NotePitch{pitch_, accidental_});
}

// A failed page lookup is handed back as it is; the object's own horizontal adjustment is added on
// success alone.
Expected<int> MusicObjectImpl::GetX() const {
  const auto x = GetContext()->GetPageMeasure().GetXOfTick(
      tick_, static_cast<RuleMarkType>(GetRuleMarkType()), Snap::On);
  if (!x) return x;
  return *x + GetXAdjust();
}

// The stave's middle line at the tick, moved by the pitch's steps from it.
Expected<int> MusicObjectImpl::GetY(graphics::OutputDeviceType device) const {
  const auto position = GetContext()->GetPageMeasure().CalcPosition(
      device, tick_, NotePitch::kNoPitch, GetStave(), RuleMarkType::AnyLast, false);
  if (!position) return std::unexpected(position.error());
  const int gap = GetContext()->GetLineGap();
  // One step is half a line gap, and a higher pitch gets a smaller y. With a gap of 8 and step 37,
  // two above 35, this subtracts 8 * 2 * 0.5 = 8.
  return position->y - RoundHalfAway(gap * (pitch_ - NotePitch::kMiddleC) * 0.5);
}

Expected<int> MusicObjectImpl::GetLowerEdgeY(graphics::OutputDeviceType device) const {
  auto y = GetY(device);
  if (!y) return y;
  const auto extents = GetExtents();
  return *y + extents.bottom - extents.top;
}

void MusicObjectImpl::Incorporate(std::shared_ptr<Stave> placingStave, Tick tick,
                                  int displayPosition) {
  if (IsPlaying()) return;
  auto song = LockSong(kLockSongFailed);
  if (!song || !placingStave) return;
  // A tick without a ruler ends the placing here, before the object or the song has been altered.
  if (!GetContext()->GetPageMeasure().GetRulerFromTick(tick)) return;
  const auto pitch = GetContext()->GetPitchMeasure().NotePitchAt(
      *song, *placingStave, tick, GetPitchReference(), displayPosition + GetPlacementShift());
  if (!pitch) {
    QV_LOG_ERROR("{}", pitch.error());
    return;
  }
  // From here on the object itself changes, so the return for a repeated object below leaves it
  // with its new pitch and triplet settings though it is not added.
  SetPitch(*pitch);
  if (GetContext()->GetUseTriplets() && GetContext()->GetAdjustNoteLengths()) {
    // Takes a third off the sounding length: a duration of 480 gives an offset of -160, which
    // leaves 320.
    SetPlayDurationTickOffset(RoundHalfAway(GetDuration() / -3.0));
    SetTripletFlag(1);
  }
  if (RepeatsOneIn(*song)) return;
  MakeRoomAmong(*song);
  song->GetSelectList().Remove(static_cast<const ISelectable*>(this));
  song->StartNewOperation(fmt::format("Add {}", GetTypeName()), kUndoableOperation);
  // The object must already be owned by a shared pointer, since the list is given shared ownership
  // of it.
  song->AddToList(shared_from_this());
}

}  // namespace qv
