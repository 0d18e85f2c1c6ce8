#pragma once
// Writes a song to a score, MIDI or JSON file, through a temporary file renamed into place.

#include <filesystem>
#include <memory>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"

namespace qv {
class ISong;
class Filter;
}  // namespace qv

namespace qv::io {

class IFileWriter {
 public:
  virtual ~IFileWriter() = default;
  // On failure the previous file is untouched and the error's description says, for the
  // user, why. `startTick` is subtracted from every time; `wholeSong` false writes only the
  // selection.
  [[nodiscard]] virtual Expected<void> SaveFile(const std::shared_ptr<ISong>& song,
                                                const std::filesystem::path& path, Tick startTick,
                                                int revision, bool wholeSong,
                                                const Filter* filter) = 0;
};

}  // namespace qv::io
