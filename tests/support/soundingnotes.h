#pragma once
// What the player sends for a whole song, as notes: each note-on with the time of the note-off
// that ends it (the first one of its channel and key after it), sorted. Tests that rewrite a
// song compare these before and after. Needs qv_playback.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "qvcore/model/isong.h"
#include "qvcore/playback/eventproxyfactory.h"
#include "qvcore/playback/tracklisteventgrabber.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/timebeatconverter.h"

namespace qv::test {

struct SoundingNote {
  std::int32_t onMs = 0;
  int channel = 0;
  int key = 0;
  std::int32_t offMs = -1;  // -1: never ended
  auto operator<=>(const SoundingNote&) const = default;
};

inline std::vector<SoundingNote> SoundingNotesOf(IQVContext& context,
                                                 const std::shared_ptr<ISong>& song) {
  TimeBeatConverter converter(&context, &song->GetGlobalsList(), 0);
  EventProxyFactory factory(&context, song, 0, 0);
  TrackListEventGrabber grabber(&song->GetNoteList());
  const auto proxies = factory.WriteBlock(
      converter, 0,
      [&](const EventProxyFactory::Object& previous) { return grabber.GetEvents(previous, 0, 0); });
  std::vector<SoundingNote> notes;
  std::map<std::pair<int, int>, std::deque<std::size_t>> open;
  for (const auto& proxy : proxies) {
    if (proxy.bytes.size() < 3 || proxy.toMetronome != 0) continue;
    const int kind = proxy.bytes[0] & 0xF0;
    const std::pair<int, int> slot{proxy.bytes[0] & 0x0F, proxy.bytes[1]};
    if (kind == 0x90 && proxy.bytes[2] > 0) {
      open[slot].push_back(notes.size());
      notes.push_back({proxy.timeMs, slot.first, slot.second});
    } else if (kind == 0x80 || kind == 0x90) {
      auto& waiting = open[slot];
      if (waiting.empty()) continue;
      notes[waiting.front()].offMs = proxy.timeMs;
      waiting.pop_front();
    }
  }
  std::ranges::sort(notes);
  return notes;
}

}  // namespace qv::test
