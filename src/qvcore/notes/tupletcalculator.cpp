/*
 * Computes where the notes of a tuplet go and how they get back. Counts and spans come from note
 * lengths and played-duration offsets; GetTickAdjustment and ScaleOffset give the shifts into the
 * tuplet, while MakeAdjustmentFn derives the reverse shift from the notes as they stand. The
 * functions keep no state and change no note: the caller applies the results.
 */
#include "qvcore/notes/tupletcalculator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "qvcore/foundation/rounding.h"
#include "qvcore/model/ituplet.h"
#include "qvcore/model/musicobjectimpl.h"

namespace qv {
namespace {

// Null entries and other kinds of object drop out in the cast. The raw pointers are borrowed, so
// they hold only while the caller's shared pointers do.
std::vector<const MusicObjectImpl*> MusicObjectsOf(
    const std::vector<std::shared_ptr<ISelectable>>& objects) {
  std::vector<const MusicObjectImpl*> result;
  for (const auto& object : objects) {
    if (const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get())) {
      result.push_back(music);
    }
  }
  return result;
}

// The sign is lost: an offset of -80 on a duration of 240 gives 1/3. The duration must not be 0.
double OffsetRatio(const MusicObjectImpl& object) {
  return std::abs(static_cast<double>(object.GetPlayDurationTickOffset()) /
                  static_cast<double>(object.GetDuration()));
}

}  // namespace

int TupletCalculator::GetNumberOfNotes(Tick noteLength, const std::shared_ptr<ITieable>& first,
                                       const std::shared_ptr<ITieable>& last) {
  const bool music = dynamic_cast<const MusicObjectImpl*>(first.get()) &&
                     dynamic_cast<const MusicObjectImpl*>(last.get());
  if (!music || noteLength == 0) return 0;
  // Ticks 0 and 480 with a length of 240 give 480 / 240 + 1 = 3.
  return (last->GetTick() - first->GetTick()) / noteLength + 1;
}

int TupletCalculator::ScaledCount(Tick noteLength, int count,
                                  const std::shared_ptr<ITieable>& object) {
  const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
  if (!music) return count - 1;
  if (noteLength == 0) return 0;
  // With length 240, offset -80 and count 3, 160 × 3 / 240 gives a span of 2. An offset of 0 gives
  // 3, the count itself, which would be no tuplet, so the result drops to 2.
  const double played = music->GetPlayDurationTickOffset() + noteLength;
  const int scaled = RoundHalfAway(played * count / noteLength);
  return scaled == count ? count - 1 : scaled;
}

int TupletCalculator::ShownSpan(const ITuplet& tuplet, Tick crotchet) {
  if (const auto span = tuplet.GetSpan()) return *span;
  const auto first = tuplet.GetTieFrom();
  const auto last = tuplet.GetTieTo();
  Tick length = first ? first->GetDuration() : 0;
  if (length == 0 && last) length = last->GetDuration();
  if (length == 0) length = crotchet;
  return ScaledCount(length, tuplet.GetNumberToShow(), first);
}

Tick TupletCalculator::GetTickAdjustment(int count, int span, Tick start,
                                         const std::shared_ptr<ITieable>& object) {
  const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
  if (count == 0 || !music) return 0;
  const double distance = music->GetTick() - start;
  // For 3 in the time of 2, a note 240 ticks after the start moves by 2 × 240 / 3 - 240 = -80.
  return RoundHalfAway(span * distance / count - distance);
}

Tick TupletCalculator::ScaleOffset(Tick groupLength, Tick scaledLength, Tick duration) {
  if (groupLength == 0 || scaledLength == 0 || duration == 0) return 0;
  // The product is formed in 64 bits so that it cannot overflow before the division. Group 720,
  // scaled 480 and duration 240 give -240 × 240 / 720 = -80; fractions are cut towards zero.
  return static_cast<Tick>(static_cast<std::int64_t>(scaledLength - groupLength) * duration /
                           groupLength);
}

TupletCalculator::AdjustmentFn TupletCalculator::MakeAdjustmentFn(
    const std::vector<std::shared_ptr<ISelectable>>& objects) {
  const auto music = MusicObjectsOf(objects);
  const MusicObjectImpl* first = nullptr;
  const MusicObjectImpl* last = nullptr;
  for (const auto* object : music) {
    if (object->GetTick() == kNoTick) continue;
    // On equal ticks the earlier entry stays first and the later entry becomes last.
    if (!first || object->GetTick() < first->GetTick()) first = object;
    if (!last || object->GetTick() >= last->GetTick()) last = object;
  }
  if (objects.size() < 2 || !first) return [](const MusicObjectImpl&) { return Tick{0}; };

  const Tick firstTick = first->GetTick();
  const auto noShift = [](const MusicObjectImpl&) { return Tick{0}; };
  if (first->GetPlayDurationTickOffset() != 0) {
    // A divisor of 0 (a first note without length, or played not at all) gives no shift.
    if (first->GetDuration() == 0) return noShift;
    const double f = OffsetRatio(*first);
    const bool sameRatio = std::all_of(music.begin(), music.end(), [f](const auto* object) {
      return object->GetDuration() != 0 && OffsetRatio(*object) == f;
    });
    if (sameRatio) {
      if (f == 1.0) return noShift;
      return [firstTick, f](const MusicObjectImpl& object) {
        // Played durations shrunk by f mean that positions shrank to 1 - f. With f = 1/3 a note
        // 160 ticks in gets 160 × (1/3) / (2/3) = 80, which puts it at 240.
        return RoundHalfAway((object.GetTick() - firstTick) * f / (1.0 - f));
      };
    }
  }
  const Tick spread = last->GetTick() - firstTick;
  // All on one tick: there is no spacing to restore.
  if (spread == 0) return noShift;
  double total = 0;
  for (const auto* object : music) total += object->GetDuration();
  // Without a common ratio, the notes are spread as if laid end to end. Three notes of 240 over a
  // spread of 320 give f = 480 / 320 = 1.5, so the one at 160 moves by 80. The lambda captures by
  // value and needs none of the scanned objects later.
  const double f = (total - last->GetDuration()) / spread;
  return [firstTick, f](const MusicObjectImpl& object) {
    return firstTick + RoundHalfAway((object.GetTick() - firstTick) * f) - object.GetTick();
  };
}

}  // namespace qv
