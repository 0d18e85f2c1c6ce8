#pragma once
// How far the words of a stave move on one system to stand clear of its notes there. Words
// below the stave's middle line move down: their highest line stands half a line gap below the
// lowest ink of the stave's notes on that system (a head and the tie or ledger line under it,
// the end of a stem pointing down and its beam). Text above the middle line (a marker, a cue)
// moves up the same way above the highest ink. The lines keep their distances, so verses stay
// one under the other; texts on one line at one tick stand one under the other too.

#include "qvcore/services/outputdevicetype.h"

namespace qv {

class Lyric;

class LyricDepth {
 public:
  // The move (page units, down positive) of the lyric on the system that shows its tick: its
  // line's move clear of the notes (0 without a system) and its place among the texts of its
  // line at its tick.
  [[nodiscard]] static int ShiftOf(const Lyric& lyric, graphics::OutputDeviceType device);
};

}  // namespace qv
