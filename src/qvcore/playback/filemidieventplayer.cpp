/*
 * Writes each MIDI message as text to a log file and sends no MIDI itself, while reports are
 * raised through the notifier and never touch the file. The constructor starts the log, the two
 * formatters build the text, and Write appends it under a lock. If starting or appending fails,
 * the writing ends but the reports go on.
 */
#include "qvcore/playback/filemidieventplayer.h"

#include <fmt/format.h>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/playback/sinkevents.h"

namespace qv {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kBytesPerLine = 10;

// An unsigned value as a stream prints it with hex, showbase, internal and fill '0' in a field
// of width: "0x" and zeros before the digits up to the width; 0 has no prefix and is all zeros.
std::string PrefixedHex(std::uint32_t value, int width) {
  // The width includes the prefix and is a minimum: 5 at width 4 gives 0x05, 0x64 at width 6 gives
  // 0x0064, and 0 at width 4 gives 0000.
  if (value == 0) {
    return std::string(static_cast<std::size_t>(width), '0');
  }
  return fmt::format("0x{:0{}x}", value, std::max(width - 2, 0));
}

// Goes by the status alone, so a note-on with velocity 0 is still labelled as a note-on.
std::string_view NoteSuffix(std::uint8_t status) {
  switch (status >> 4) {
    case 0x8:
      return " note off";
    case 0x9:
      return " note on";
    default:
      return {};
  }
}

}  // namespace

FileMidiEventPlayer::FileMidiEventPlayer(INotifier* notifier, const std::string& path)
    : notifier_(notifier), path_(path) {
  const auto started = FileUtils::StartLog(path_);
  if (!started) QV_LOG_WARN("the player log is not written: {}", started.error().description);
  writing_ = started.has_value();
}

void FileMidiEventPlayer::CountInOver() { RaiseSinkEvent(notifier_, EventType::CountInOver); }

void FileMidiEventPlayer::Finished(std::int32_t first, std::int32_t second) {
  RaiseSinkEvent(notifier_, EventType::Finished, first, second);
}

void FileMidiEventPlayer::Position(std::int32_t first, std::int32_t second) {
  RaiseSinkEvent(notifier_, EventType::PlayPosition, first, second);
}

void FileMidiEventPlayer::ShortMessage(std::int32_t timeMs, midi::IMidiOutput* /*device*/,
                                       std::uint32_t message, const std::string& text) {
  Write(ShortMessageLine(timeMs, message, text));
}

void FileMidiEventPlayer::LongMessage(std::int32_t timeMs, midi::IMidiOutput* /*device*/,
                                      std::span<const std::uint8_t> message) {
  Write(LongMessageRecord(timeMs, message));
}

std::string FileMidiEventPlayer::ShortMessageLine(std::int32_t timeMs, std::uint32_t message,
                                                  const std::string& text) {
  const std::uint32_t status = message & 0xFF;
  const std::uint32_t data1 = (message >> 8) & 0xFF;
  // Both upper bytes are printed as one number. 0x00643C90 is logged as 0x90 144, 0x3c 60 and
  // 0x0064 100, followed by the note-on suffix.
  const std::uint32_t upper = message >> 16;
  std::string line =
      fmt::format("time {:>8} data {} {:>4} {} {:>4} {} {:>6}", timeMs, PrefixedHex(status, 4),
                  status, PrefixedHex(data1, 4), data1, PrefixedHex(upper, 6), upper);
  if (!text.empty()) {
    line += "  ";
    line += text;
  }
  line += NoteSuffix(static_cast<std::uint8_t>(status));
  line += kLineEnd;
  return line;
}

std::string FileMidiEventPlayer::LongMessageRecord(std::int32_t timeMs,
                                                   std::span<const std::uint8_t> message) {
  // Built as one string so that a single Write appends it whole; in pieces, another thread's line
  // could fall between them.
  std::string record =
      fmt::format("time {:>8} data length{} sysex{}", timeMs, message.size(), kLineEnd);
  for (std::size_t i = 0; i < message.size(); ++i) {
    record += fmt::format("{}    {}", PrefixedHex(message[i], 4), message[i]);
    record += i % kBytesPerLine == 0 ? kLineEnd : std::string_view(" ");
  }
  record += kLineEnd;
  return record;
}

void FileMidiEventPlayer::Write(const std::string& text) {
  const std::scoped_lock lock(mutex_);
  // Read and cleared under the lock. After the first failed append nothing sets it again, so the
  // warning appears once rather than for each message.
  if (!writing_) return;
  if (const auto written = FileUtils::AppendToLog(path_, text); !written) {
    QV_LOG_WARN("the player log stops: {}", written.error().description);
    writing_ = false;
  }
}

}  // namespace qv
