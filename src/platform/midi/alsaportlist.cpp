/*
 * Lists sequencer ports through two RtMidi query objects, one per direction, made when first
 * needed and then kept. Outputs and Inputs hold the same mutex while they make the object and read
 * the ports. They also share the missing flag, so a failure in one direction stops the other from
 * trying to make its object.
 */
#include "platform/midi/alsaportlist.h"

#include <RtMidi.h>

#include <atomic>
#include <string_view>

#include "common/log.h"

namespace qv::midi {
namespace {

// The colon must follow directly, so a client whose name merely begins with the program's stays
// listed. The size test keeps that index in range.
bool IsOwnPort(std::string_view name) {
  const std::string_view own = AlsaPortList::kClientName;
  return name.size() > own.size() && name.starts_with(own) && name[own.size()] == ':';
}

// Makes the query object on first use. A missing sequencer leaves it empty and is not asked
// for again, so the system's own complaints are not repeated on every listing.
template <typename Query>
Query* QueryObject(std::unique_ptr<Query>& query, bool& missing) {
  if (!query && !missing) {
    try {
      query = std::make_unique<Query>(RtMidi::LINUX_ALSA, AlsaPortList::kClientName);
    } catch (const RtMidiError& error) {
      missing = true;
      ReportMissingSequencer(error.getMessage());
    }
  }
  return query.get();
}

template <typename Query>
std::vector<AlsaPort> ListPorts(Query* query) {
  std::vector<AlsaPort> ports;
  if (query == nullptr) {
    return ports;
  }
  try {
    const unsigned count = query->getPortCount();
    for (unsigned index = 0; index < count; ++index) {
      std::string name = query->getPortName(index);
      if (!name.empty() && !IsOwnPort(name)) {
        // The index is RtMidi's, not the place in this list: if port 1 of 0 to 2 is left out, the
        // entries carry 0 and 2.
        ports.push_back({std::move(name), index});
      }
    }
  } catch (const RtMidiError& error) {
    // The ports read before the failure are still returned.
    QV_LOG_ERROR("cannot list the ALSA sequencer ports: {}", error.getMessage());
  }
  return ports;
}

}  // namespace

void ReportMissingSequencer(const std::string& why) {
  static std::atomic<bool> reported{false};
  // The exchange lets one caller through even when several threads arrive together.
  if (!reported.exchange(true)) {
    QV_LOG_WARN("no ALSA sequencer, so no MIDI ports: {}", why);
  }
}

AlsaPortList::AlsaPortList() = default;
AlsaPortList::~AlsaPortList() = default;

std::vector<AlsaPort> AlsaPortList::Outputs() {
  const std::scoped_lock lock(mutex_);
  return ListPorts(QueryObject(outputQuery_, sequencerMissing_));
}

std::vector<AlsaPort> AlsaPortList::Inputs() {
  const std::scoped_lock lock(mutex_);
  return ListPorts(QueryObject(inputQuery_, sequencerMissing_));
}

}  // namespace qv::midi
