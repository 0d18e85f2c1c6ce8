#pragma once
// The state of one MIDI export handed to every write step: the file, the chunk being written,
// the time of the last event written into it, the pending note ends and the filter.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/io/baseendnote.h"
#include "qvcore/io/midifileblock.h"
#include "qvcore/io/miditrackblock.h"

namespace qv {

class Track;
class Filter;

struct MidiWriteContext {
  MidiFileBlock* file = nullptr;
  MidiTrackBlock track;
  Tick lastWrittenTime = 0;
  std::filesystem::path path;
  const Filter* filter = nullptr;
  std::vector<BaseEndNote> pendingEnds;
  std::shared_ptr<Track> currentTrack;
  // The last program written on each channel of the chunk; -1 before any.
  std::array<int, 16> lastPatch{};
  // The first write that failed; the export stops there.
  std::optional<Error> failure;
};

}  // namespace qv
