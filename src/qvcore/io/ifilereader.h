#pragma once
// Reads a score or MIDI file into a song that the caller's factory makes.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/io/readresult.h"

namespace qv {
class ISong;
class Filter;
}  // namespace qv

namespace qv::io {

class IFileReader {
 public:
  using SongFactory = std::function<std::shared_ptr<ISong>()>;
  using Counts = ReadCounts;

  virtual ~IFileReader() = default;
  // `atBar` places the content from the start of `bar`; `tick` is added to every time read;
  // a null filter takes everything.
  virtual ReadResult LoadFile(const std::filesystem::path& path, const SongFactory& factory,
                              Bar bar, Tick tick, bool atBar, const Filter* filter) = 0;
  // What the last read that succeeded could not take from the file (a chunk cut short, events
  // dropped), a line each; empty when the whole file was read.
  [[nodiscard]] virtual std::vector<std::string> GetImportReport() const { return {}; }
};

}  // namespace qv::io
