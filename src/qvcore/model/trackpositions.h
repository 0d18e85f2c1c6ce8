#pragma once
// Where tracks stand in a song's track list, without walking the list for each question: the
// positions are kept between questions and every answer is checked against the list, which is
// read again when it changed. One per thread that asks.

#include <cstddef>
#include <optional>
#include <unordered_map>

#include "qvcore/model/isong.h"

namespace qv {

class TrackPositions {
 public:
  // The track's position in the list; none when the list does not hold it.
  [[nodiscard]] std::optional<std::size_t> Find(const TrackList& tracks, const Track* track);

 private:
  [[nodiscard]] std::optional<std::size_t> Kept(const TrackList& tracks, const Track* track) const;
  void Read(const TrackList& tracks);

  std::unordered_map<const Track*, std::size_t> positions_;
};

}  // namespace qv
