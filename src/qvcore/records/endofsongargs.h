#pragma once
// What the "End of Song Marker" dialog edits: the choice "Ignore" (0), "End of Part" (1) or
// "End of Song" (2), and "Justify System".

namespace qv::records {

struct EndOfSongArgs {
  int choice = 0;
  bool justify = true;
  bool operator==(const EndOfSongArgs&) const = default;
};

}  // namespace qv::records
