#pragma once
// What the notes and words of each stave reach on one system, in display steps (the middle
// line being 35), found in one walk of the song's note list over the system's ticks. A system
// taller than a page reads it once for all its page-high parts.

#include <cstdint>
#include <limits>
#include <map>

#include "qvcore/foundation/types.h"

namespace qv {

class ISong;
class Lyric;
class OrderedObjectList;
class Stave;

class StaveReaches {
 public:
  // Steps of a stave's lines.
  static constexpr int kTopLine = 39;
  static constexpr int kMiddleLine = 35;
  static constexpr int kBottomLine = 31;
  // A stem of a chord, with the flags of a demisemiquaver, beyond an outer line, in half gaps:
  // an up stem starts on the middle line at most, a down stem at least.
  static constexpr int kStemReach = kMiddleLine + 15 - kTopLine;

  // What the notes and words of one stave reach.
  struct Reach {
    int low = std::numeric_limits<int>::max();
    int high = std::numeric_limits<int>::min();
    int wordsHigh = std::numeric_limits<int>::min();
    int wordsLow = std::numeric_limits<int>::max();
    int textHeight = 0;

    [[nodiscard]] bool HasNotes() const { return low <= high; }
    [[nodiscard]] bool HasWords() const { return wordsLow <= wordsHigh; }
    void AddNote(int step);
    // Words above the middle line take no room of the stave.
    void AddWords(const Lyric& lyric);
    // The half gaps a stave's heads and stems reach above its top line.
    [[nodiscard]] int ReachAboveTopLine() const;
  };

  // The notes and words of [start, end); kNoTick as the end reaches the song's end.
  StaveReaches(const ISong& song, Tick start, Tick end);

  // The reach of the stave; null when it has no shown note or words there.
  [[nodiscard]] const Reach* Of(const Stave& stave) const;
  // Whether these were read from the list as it stands.
  [[nodiscard]] bool Describes(const OrderedObjectList& list) const;

 private:
  std::uint64_t listIdentity_;
  std::uint64_t listChanges_;
  // Staves are only compared, never reached through.
  std::map<const Stave*, Reach> reaches_;
};

}  // namespace qv
