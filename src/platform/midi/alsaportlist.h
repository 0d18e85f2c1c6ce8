#pragma once
// The ALSA sequencer ports the program can use, in client:port order, without the program's
// own ports. Without a sequencer (containers, CI) the lists are empty; that is logged once per
// process, the sequencer is not asked again by this list, and nothing throws. Any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class RtMidiIn;
class RtMidiOut;

namespace qv::midi {

struct AlsaPort {
  std::string name;           // "client name:port name client:port"
  std::uint32_t portIndex{};  // the index RtMidi opens it by
};

class AlsaPortList {
 public:
  // The ALSA client name of the program; ports of clients of this name are left out.
  static constexpr const char* kClientName = "Quavermint Solo";

  AlsaPortList();
  ~AlsaPortList();
  AlsaPortList(const AlsaPortList&) = delete;
  AlsaPortList& operator=(const AlsaPortList&) = delete;

  [[nodiscard]] std::vector<AlsaPort> Outputs();
  [[nodiscard]] std::vector<AlsaPort> Inputs();

 private:
  std::mutex mutex_;
  std::unique_ptr<RtMidiOut> outputQuery_;
  std::unique_ptr<RtMidiIn> inputQuery_;
  bool sequencerMissing_ = false;
};

// Logs that the sequencer is missing, once per process.
void ReportMissingSequencer(const std::string& why);

}  // namespace qv::midi
