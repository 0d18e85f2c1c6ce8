/*
 * Converts objects one by one into a pending list and releases the messages whose place in the
 * sending order is settled. After each part a time bound is worked out from the last objects
 * taken; pending messages are sorted and those before the bound are handed out. Once the source
 * runs dry or the writing is abandoned, the bound is lifted and everything left goes out.
 */
#include "qvcore/playback/playblockwriter.h"

#include <algorithm>
#include <limits>

#include "common/log.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/symbols/timebeatconverter.h"

namespace qv {

PlayBlockWriter::PlayBlockWriter(EventProxyFactory& factory, TimeBeatConverter& converter,
                                 std::int32_t timeOffsetMs,
                                 EventProxyFactory::NextObject nextObject, Tick earliestOffset)
    : factory_(factory),
      converter_(converter),
      timeOffsetMs_(timeOffsetMs),
      nextObject_(std::move(nextObject)),
      earliestOffset_(std::min(earliestOffset, Tick{0})) {}

std::vector<EventProxy> PlayBlockWriter::Write(std::size_t objects) {
  const auto started = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < objects && !done_; ++i) done_ = !ConvertNext();
  convertTime_ += std::chrono::steady_clock::now() - started;
  return TakeFinal();
}

std::vector<EventProxy> PlayBlockWriter::WriteRest() {
  return Write(std::numeric_limits<std::size_t>::max());
}

std::vector<EventProxy> PlayBlockWriter::Abandon() {
  done_ = true;
  return TakeFinal();
}

bool PlayBlockWriter::ConvertNext() {
  auto object = nextObject_(previous_);
  if (!object) return false;
  converted_.clear();
  factory_.AppendConverted(converter_, timeOffsetMs_, *object, converted_);
  // The running number lets TakeFinal keep conversion order among equal messages, although its
  // sort is not stable.
  for (auto& proxy : converted_) pending_.push_back({std::move(proxy), nextOrder_++});
  tookObject_ = true;
  lastSoundingTick_ = object->GetSoundingTick();
  // Clicks have no track and must not advance the song tick, which would push the bound past song
  // objects still to come.
  if (object->GetTrack()) {
    tookSongObject_ = true;
    lastSongTick_ = object->GetTick();
  }
  previous_ = std::move(object);
  return true;
}

std::int32_t PlayBlockWriter::EarliestNextMs() {
  // Until a song object has been taken its position is unknown, so the bound stays at 0.
  if (!tookObject_ || !tookSongObject_) return 0;
  // The lower of two limits holds. With a last sounding tick of 960, a last song tick of 900 and
  // an earliest offset of -120, the bound is tick 780.
  const std::int64_t tick =
      std::min<std::int64_t>(lastSoundingTick_, std::int64_t{lastSongTick_} + earliestOffset_);
  const auto clamped =
      static_cast<Tick>(std::clamp<std::int64_t>(tick, 0, EventProxyFactory::kNoEnd));
  const std::int64_t ms = std::int64_t{converter_.GetTime(clamped, false)} + timeOffsetMs_;
  return static_cast<std::int32_t>(std::max<std::int64_t>(ms, 0));
}

std::vector<EventProxy> PlayBlockWriter::TakeFinal() {
  const auto started = std::chrono::steady_clock::now();
  // Never moves back, since messages before the old bound have already been given out.
  finalBeforeMs_ =
      done_ ? std::numeric_limits<std::int32_t>::max() : std::max(finalBeforeMs_, EarliestNextMs());
  // The order of the whole block's stable sort: time, rank, then the order of conversion.
  std::ranges::sort(pending_, [](const Pending& a, const Pending& b) {
    if (EventProxyFactory::SendsBefore(a.proxy, b.proxy)) return true;
    if (EventProxyFactory::SendsBefore(b.proxy, a.proxy)) return false;
    return a.order < b.order;
  });
  const auto end =
      done_ ? pending_.end() : std::ranges::find_if(pending_, [this](const Pending& pending) {
        // A message exactly at the bound stays: a later object may still yield one for the same
        // time that ranks before it.
        return pending.proxy.timeMs >= finalBeforeMs_;
      });
  std::vector<EventProxy> final;
  final.reserve(static_cast<std::size_t>(end - pending_.begin()));
  for (auto it = pending_.begin(); it != end; ++it) final.push_back(std::move(it->proxy));
  pending_.erase(pending_.begin(), end);
  orderTime_ += std::chrono::steady_clock::now() - started;
  if (done_) LogTimes();
  return final;
}

void PlayBlockWriter::LogTimes() const {
  using std::chrono::milliseconds;
  QV_LOG_INFO("get data elapsed time {}ms",
              std::chrono::duration_cast<milliseconds>(convertTime_).count());
  QV_LOG_INFO("sort elapsed time {}ms",
              std::chrono::duration_cast<milliseconds>(orderTime_).count());
}

}  // namespace qv
