/*
 * Walks the globals list one tempo change at a time and holds the stretch between two changes as
 * segmentStart_ and segmentEnd_, each a tick with its time in milliseconds. Reset builds the first
 * segment, Advance moves on to the next and CloseSegments stretches the last one to the end of
 * time. GetTime and GetTick step forward until the value falls inside the segment, then
 * interpolate with ticksPerMs_. Both share position_ and the segment, so a call to one moves the
 * point the other starts from.
 */
#include "qvcore/symbols/timebeatconverter.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/log.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/tempo.h"

namespace qv {
namespace {

constexpr Tick kEndOfTime = std::numeric_limits<std::int32_t>::max();
constexpr int kFallbackTempo = 120;
constexpr Tick kFallbackCrotchet = 240;
constexpr double kMsPerMinute = 60000.0;

}  // namespace

TimeBeatConverter::TimeBeatConverter(gsl::not_null<IQVContext*> context,
                                     gsl::not_null<const OrderedObjectList*> list, Tick startTick)
    : context_(context), list_(list), position_(list->begin()), startTick_(startTick) {
  Reset();
}

int TimeBeatConverter::DefaultTempo() const { return context_->GetControlFlags().defaultTempo; }

// A tempo or crotchet of 0 or below would stop time or run it backwards.
double TimeBeatConverter::TicksPerMs(double tempo) const {
  if (tempo <= 0) tempo = DefaultTempo();
  if (tempo <= 0) tempo = kFallbackTempo;
  const Tick crotchet = context_->GetCrotchetDuration();
  const double beat = crotchet > 0 ? crotchet : kFallbackCrotchet;
  // With 240 ticks to the crotchet at tempo 120 this is 240 * 120 / 60000 = 0.48 ticks per
  // millisecond.
  return beat * tempo / kMsPerMinute;
}

const Tempo* TimeBeatConverter::TempoAt(OrderedObjectList::const_iterator position) const {
  // The position must not be the end of the list; the loops test for that before they call.
  const auto* tempo = dynamic_cast<const Tempo*>(position->second.get());
  if (tempo == nullptr || tempo->GetObjectType() != static_cast<int>(ObjectType::Tempo)) {
    return nullptr;
  }
  return tempo;
}

void TimeBeatConverter::Reset() {
  position_ = list_->begin();
  segmentStart_ = {0.0, 0, static_cast<double>(DefaultTempo())};
  ticksPerMs_ = TicksPerMs(segmentStart_.tempo);
  segmentEnd_ = segmentStart_;
  // Tempo changes at tick 0 replace the default in list order; the walk stops at the first
  // change after tick 0.
  while (position_ != list_->end() && segmentEnd_.tick == 0) {
    const Tempo* tempo = TempoAt(position_++);
    if (tempo == nullptr) continue;
    segmentStart_ = segmentEnd_;
    ticksPerMs_ = TicksPerMs(segmentStart_.tempo);
    segmentEnd_.tick = tempo->GetTick();
    segmentEnd_.ms = (segmentEnd_.tick - segmentStart_.tick) / ticksPerMs_;
    segmentEnd_.tempo = tempo->GetCrotchetsPerMinute();
  }
  if (segmentEnd_.tick == 0) CloseSegments();
  offsetMs_ = 0;
  // The walk above leaves segmentStart_ at tick 0, so this call can't lead back into Reset.
  if (startTick_ > 0) offsetMs_ = GetTime(startTick_, false);
}

void TimeBeatConverter::Advance() {
  const Tempo* tempo = TempoAt(position_++);
  segmentStart_ = segmentEnd_;
  ticksPerMs_ = TicksPerMs(segmentStart_.tempo);
  // Any other element leaves a segment of no length, so the loops in GetTime and GetTick go on to
  // the next one.
  if (tempo == nullptr) return;
  segmentEnd_.tick = tempo->GetTick();
  segmentEnd_.ms += (segmentEnd_.tick - segmentStart_.tick) / ticksPerMs_;
  segmentEnd_.tempo = tempo->GetCrotchetsPerMinute();
}

void TimeBeatConverter::CloseSegments() {
  segmentStart_ = segmentEnd_;
  ticksPerMs_ = TicksPerMs(segmentStart_.tempo);
  segmentEnd_.ms = static_cast<double>(kEndOfTime);
  segmentEnd_.tick = kEndOfTime;
}

int TimeBeatConverter::GetTime(Tick tick, bool reset) {
  if (reset || tick < segmentStart_.tick) Reset();
  while (position_ != list_->end() && tick >= segmentEnd_.tick) Advance();
  if (position_ == list_->end() && tick >= segmentEnd_.tick) CloseSegments();
  if (segmentStart_.tick <= tick && tick < segmentEnd_.tick) {
    return static_cast<int>((tick - segmentStart_.tick) / ticksPerMs_ + segmentStart_.ms);
  }
  QV_LOG_ERROR("Beat out of range");
  return 0;
}

Tick TimeBeatConverter::GetTick(int timeMs, bool reset) {
  // Summed in 64 bits so that it can't overflow int. With a start at 1000 ms, a timeMs of 500
  // looks up 1500 ms; at 0.48 ticks per millisecond from tick 0 that is tick 720.
  const double time = static_cast<double>(std::int64_t{offsetMs_} + timeMs);
  if (reset || segmentStart_.ms > time) Reset();
  while (position_ != list_->end() && time >= segmentEnd_.ms) Advance();
  if (position_ == list_->end() && time >= segmentEnd_.ms) CloseSegments();
  if (segmentStart_.ms <= time && time < segmentEnd_.ms) {
    return segmentStart_.tick +
           static_cast<Tick>(std::round((time - segmentStart_.ms) * ticksPerMs_));
  }
  QV_LOG_ERROR("Time out of range");
  return 0;
}

}  // namespace qv
