#pragma once
// The player log: an event sink that writes every MIDI message as a line of text to a file,
// each line ended with a carriage return and line feed and handed to the system at once, through
// the file layer (FileUtils::StartLog, AppendToLog). Lines from several threads never interleave.
//
//   time     1500 data 0x90  144 0x3c   60 0x0064    100 note on

#include <filesystem>
#include <mutex>
#include <string>

#include "qvcore/playback/imidieventplayer.h"

namespace qv {

class INotifier;

class FileMidiEventPlayer final : public IMidiEventPlayer {
 public:
  // Empties or makes the file. A file that cannot be started (a link, another user's file, a
  // missing folder) leaves the sink silent: the reason is logged once and every later line is
  // dropped. The notifier is not owned and may be null.
  FileMidiEventPlayer(INotifier* notifier, const std::string& path);

  void CountInOver() override;
  void Finished(std::int32_t first, std::int32_t second) override;
  void ShortMessage(std::int32_t timeMs, midi::IMidiOutput* device, std::uint32_t message,
                    const std::string& text) override;
  void LongMessage(std::int32_t timeMs, midi::IMidiOutput* device,
                   std::span<const std::uint8_t> message) override;
  void Position(std::int32_t first, std::int32_t second) override;
  // Nothing: the log has no line for it.
  void RaiseEvent4() override {}

  // The texts written for one message, line ends included.
  [[nodiscard]] static std::string ShortMessageLine(std::int32_t timeMs, std::uint32_t message,
                                                    const std::string& text);
  [[nodiscard]] static std::string LongMessageRecord(std::int32_t timeMs,
                                                     std::span<const std::uint8_t> message);

 private:
  void Write(const std::string& text);

  INotifier* notifier_;
  std::mutex mutex_;  // one writer of the log at a time
  std::filesystem::path path_;
  bool writing_ = false;  // the log was started and no line has failed
};

}  // namespace qv
