#pragma once
// The page-setup dialog's values: the paper size and the four margins in hundredths of a
// millimetre (two to a page unit).

#include <cmath>

namespace qv::records {

struct PageSetupArgs {
  int paperWidth = 0;
  int paperHeight = 0;
  int marginLeft = 0;
  int marginTop = 0;
  int marginRight = 0;
  int marginBottom = 0;

  bool operator==(const PageSetupArgs&) const = default;
};

// For a dialog that shows whole millimetres: the nearest millimetre of a value.
[[nodiscard]] inline int ToMillimetres(int hundredths) {
  return static_cast<int>(std::lround(hundredths / 100.0));
}

// The value the user left as shown keeps its hundredths; a changed one is whole millimetres.
[[nodiscard]] inline int FromMillimetres(int millimetres, int shownHundredths) {
  return millimetres == ToMillimetres(shownHundredths) ? shownHundredths : millimetres * 100;
}

}  // namespace qv::records
