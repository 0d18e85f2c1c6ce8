#include "gui/frame/commandidmap.h"

#include <wx/defs.h>

#include <array>

namespace qv::gui {
namespace {

struct ShiftedRange {
  int first;  // program ids first..last
  int last;
  int shift;  // added on the way to the toolkit
};

constexpr std::array kShiftedRanges{ShiftedRange{4999, 5999, 40000}};

static_assert(wxID_LOWEST == 4999 && wxID_HIGHEST == 5999, "the toolkit's reserved range");
// Shifted ids stay above the largest program id (32831) and inside a positive int.
static_assert(4999 + 40000 > 32831 && 5999 + 40000 < 0x7FFF'FFFF);

}  // namespace

int ToWxId(int programId) {
  for (const ShiftedRange& range : kShiftedRanges) {
    if (programId >= range.first && programId <= range.last) return programId + range.shift;
  }
  return programId;
}

int FromWxId(int wxId) {
  for (const ShiftedRange& range : kShiftedRanges) {
    if (wxId >= range.first && wxId <= range.last) return kNoProgramId;
    const int programId = wxId - range.shift;
    if (programId >= range.first && programId <= range.last) return programId;
  }
  return wxId;
}

}  // namespace qv::gui
