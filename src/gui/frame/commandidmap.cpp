#include "gui/frame/commandidmap.h"

#include <wx/defs.h>

#include <array>

namespace qv::gui {
namespace {

// Program ids first..last travel as wxFirst.. onwards.
struct MovedRange {
  int first;
  int last;
  int wxFirst;

  [[nodiscard]] constexpr int WxLast() const { return wxFirst + (last - first); }
};

constexpr int kLargestMenuId = 0x7FFE;

constexpr std::array kMovedRanges{
    MovedRange{wxID_LOWEST, wxID_HIGHEST, 7000},  // 7000..8000
    MovedRange{kLargestMenuId + 1, 33023, 8100},  // 8100..8356
};

// No program command id lies in 7000..8356; the moved ranges meet neither each other nor the
// toolkit's range, and stay below its largest menu id.
constexpr bool RangesAreSound() {
  for (const MovedRange& range : kMovedRanges) {
    if (range.WxLast() > kLargestMenuId) return false;
    if (range.wxFirst <= wxID_HIGHEST && range.WxLast() >= wxID_LOWEST) return false;
    for (const MovedRange& other : kMovedRanges) {
      if (&range != &other && range.wxFirst <= other.WxLast() && other.wxFirst <= range.WxLast()) {
        return false;
      }
    }
  }
  return true;
}
static_assert(RangesAreSound());

}  // namespace

int ToWxId(int programId) {
  for (const MovedRange& range : kMovedRanges) {
    if (programId >= range.first && programId <= range.last) {
      return range.wxFirst + (programId - range.first);
    }
  }
  return programId;
}

int FromWxId(int wxId) {
  if (wxId >= wxID_LOWEST && wxId <= wxID_HIGHEST) return kNoProgramId;
  for (const MovedRange& range : kMovedRanges) {
    if (wxId >= range.wxFirst && wxId <= range.WxLast())
      return range.first + (wxId - range.wxFirst);
  }
  return wxId;
}

}  // namespace qv::gui
