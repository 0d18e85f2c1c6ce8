/*
 * Splits the sink's calls in two: messages run the wrapped sink before the call returns, reports
 * become tasks for the dispatcher. A report can therefore reach the sink after messages that were
 * sent later than it.
 */
#include "qvcore/playback/dispatchingmidieventplayer.h"

#include "notifier/iwindowdispatcher.h"

namespace qv {

DispatchingMidiEventPlayer::DispatchingMidiEventPlayer(std::shared_ptr<IMidiEventPlayer> sink,
                                                       IWindowDispatcher* dispatcher)
    : sink_(std::move(sink)), dispatcher_(dispatcher) {}

void DispatchingMidiEventPlayer::CountInOver() {
  // The task holds its own share of the sink rather than this object, so a report still waiting
  // stays valid when this player is destroyed first.
  dispatcher_->Post([sink = sink_] { sink->CountInOver(); });
}

void DispatchingMidiEventPlayer::Finished(std::int32_t first, std::int32_t second) {
  dispatcher_->Post([sink = sink_, first, second] { sink->Finished(first, second); });
}

void DispatchingMidiEventPlayer::ShortMessage(std::int32_t timeMs, midi::IMidiOutput* device,
                                              std::uint32_t message, const std::string& text) {
  sink_->ShortMessage(timeMs, device, message, text);
}

void DispatchingMidiEventPlayer::LongMessage(std::int32_t timeMs, midi::IMidiOutput* device,
                                             std::span<const std::uint8_t> message) {
  // Called directly because the span does not own its bytes, which may be gone by the time a
  // posted task runs.
  sink_->LongMessage(timeMs, device, message);
}

void DispatchingMidiEventPlayer::Position(std::int32_t first, std::int32_t second) {
  dispatcher_->Post([sink = sink_, first, second] { sink->Position(first, second); });
}

void DispatchingMidiEventPlayer::RaiseEvent4() {
  dispatcher_->Post([sink = sink_] { sink->RaiseEvent4(); });
}

}  // namespace qv
