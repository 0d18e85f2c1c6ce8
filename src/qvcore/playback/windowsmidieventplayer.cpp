/*
 * Passes MIDI messages straight to the device named in each call, and turns progress reports into
 * notifier events through RaiseSinkEvent. It queues nothing and keeps no state besides the
 * notifier pointer, so a non-null notifier must outlive it.
 */
#include "qvcore/playback/windowsmidieventplayer.h"

#include "common/log.h"
#include "common/loglines.h"
#include "notifier/inotifier.h"
#include "platform/midi/imidisystem.h"
#include "qvcore/playback/midistatus.h"
#include "qvcore/playback/sinkevents.h"

namespace qv {

namespace {

// A note-on with a velocity: the start of a sounding note.
bool StartsANote(std::uint32_t message) {
  constexpr int kVelocityShift = 16;
  // The status is the low byte and the velocity the third. For 0x00643C93 the mask drops channel
  // bits 3 and leaves 0x90, and the velocity is 0x64, so a note starts. 0x00003C93 has velocity 0,
  // which MIDI treats as a note-off.
  return (message & 0xF0U) == midistatus::kNoteOn && ((message >> kVelocityShift) & 0x7FU) != 0;
}

}  // namespace

WindowsMidiEventPlayer::~WindowsMidiEventPlayer() {
  QV_DLOG_TRACE("WindowsMidiEventPlayer destructor");
}

void WindowsMidiEventPlayer::CountInOver() { RaiseSinkEvent(notifier_, EventType::CountInOver); }

void WindowsMidiEventPlayer::Finished(std::int32_t first, std::int32_t second) {
  RaiseSinkEvent(notifier_, EventType::Finished, first, second);
}

void WindowsMidiEventPlayer::ShortMessage(std::int32_t /*timeMs*/, midi::IMidiOutput* device,
                                          std::uint32_t message, const std::string& /*text*/) {
  if (device != nullptr) {
    device->SendShort(message);
    if (StartsANote(message)) QV_LOG_TRACE(loglines::kNoteOnSent, message);
  }
}

void WindowsMidiEventPlayer::LongMessage(std::int32_t /*timeMs*/, midi::IMidiOutput* device,
                                         std::span<const std::uint8_t> message) {
  if (device != nullptr) {
    device->SendLong(message);
  }
}

void WindowsMidiEventPlayer::Position(std::int32_t first, std::int32_t second) {
  RaiseSinkEvent(notifier_, EventType::PlayPosition, first, second);
}

void WindowsMidiEventPlayer::RaiseEvent4() { RaiseSinkEvent(notifier_, EventType::SinkReport); }

}  // namespace qv
