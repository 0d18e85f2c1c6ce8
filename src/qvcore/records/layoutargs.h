#pragma once
// The Layout dialog's record: horizontal spacing, the division ruler and the stave size.

#include <string>
#include <vector>

namespace qv::records {

// The stave sizes the Layout dialog offers: line gaps of kSmallestLineGap + step × kLineGapStep.
inline constexpr int kSmallestLineGap = 50;
inline constexpr int kLineGapStep = 25;
// The stave size a new song and every MIDI file start from.
inline constexpr int kDefaultLineGap = 100;

struct LayoutArgs {
  int widthFactor = 100;  // percent
  bool triplets = false;
  bool matchNote = false;
  bool adjustNoteLengths = false;
  int crotchetDuration = 240;
  // The division-factor combo box: its texts and the chosen one (-1 for none).
  std::vector<std::string> divisionFactors;
  int divisionFactorIndex = -1;
  int staveSizeStep = 0;  // line gap (step × kLineGapStep + kSmallestLineGap) page units
  int ticksPerDivision = 0;
  int crotchetTicks = 240;
  double unitsFactor = 50.0;  // page units per unit shown
  std::string unitName;

  bool operator==(const LayoutArgs&) const = default;
};

}  // namespace qv::records
