/*
 * Forwards each report and message synchronously on the caller's thread, so the second sink sees a
 * call only after the first has returned. Nothing is locked or queued here: calls from several
 * threads reach both sinks just as they arrive.
 */
#include "qvcore/playback/compositemidieventplayer.h"

#include <gsl/assert>

namespace qv {

CompositeMidiEventPlayer::CompositeMidiEventPlayer(std::shared_ptr<IMidiEventPlayer> first,
                                                   std::shared_ptr<IMidiEventPlayer> second)
    : first_(std::move(first)), second_(std::move(second)) {
  // The initializers have already moved the arguments away, so the check must test the members.
  // The forwarding methods rely on it and dereference both without a test.
  Expects(first_ != nullptr && second_ != nullptr);
}

void CompositeMidiEventPlayer::CountInOver() {
  first_->CountInOver();
  second_->CountInOver();
}

void CompositeMidiEventPlayer::Finished(std::int32_t first, std::int32_t second) {
  first_->Finished(first, second);
  second_->Finished(first, second);
}

void CompositeMidiEventPlayer::ShortMessage(std::int32_t timeMs, midi::IMidiOutput* device,
                                            std::uint32_t message, const std::string& text) {
  first_->ShortMessage(timeMs, device, message, text);
  second_->ShortMessage(timeMs, device, message, text);
}

void CompositeMidiEventPlayer::LongMessage(std::int32_t timeMs, midi::IMidiOutput* device,
                                           std::span<const std::uint8_t> message) {
  // The span owns no bytes; the caller must keep them valid until both calls return.
  first_->LongMessage(timeMs, device, message);
  second_->LongMessage(timeMs, device, message);
}

void CompositeMidiEventPlayer::Position(std::int32_t first, std::int32_t second) {
  first_->Position(first, second);
  second_->Position(first, second);
}

void CompositeMidiEventPlayer::RaiseEvent4() {
  first_->RaiseEvent4();
  second_->RaiseEvent4();
}

}  // namespace qv
