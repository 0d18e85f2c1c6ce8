/*
 * Pins the mapping from symbol ids to names, and the fallback for ids that have none.
 */
#include "qvcore/symbols/symbolnames.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace qv {
namespace {

// Spelling and case must match exactly, mixed styles included. Some rows hold both ends of a run,
// such as NUM0 at 48 and NUM9 at 57.
TEST(SymbolNamesTest, NamesAreSpelledAsTheFilesKnowThem) {
  const std::vector<std::pair<SymbolIndex, const char*>> rows{
      {34, "RECFROM"},
      {45, "TimeSigCSplit"},
      {47, "TimeSigC"},
      {48, "NUM0"},
      {57, "NUM9"},
      {58, "MidiEvent"},
      {62, "TEMPO"},
      {65, "ORN25"},
      {81, "BarberShopTrebleClef"},
      {82, "BarberShopBassClef"},
      {112, "DOUBLESHARP"},
      {113, "D_SEMIBREVEREST"},
      {126, "D_MINIMREST"},
      {160, "ORN24"},
      {168, "DYNFF"},
      {190, "Triplet"},
      {219, "REGION9"},
      {226, "DD_MINIMREST"},
  };
  for (const auto& [id, name] : rows) {
    SCOPED_TRACE(id);
    EXPECT_EQ(SymbolNameFromCharCode(id), name);
  }
}

TEST(SymbolNamesTest, IdsWithoutANameAreUndefined) {
  // Several ids sit right beside named ones, such as 46 and 63; the extremes check both ends of
  // the range.
  for (const SymbolIndex id :
       {41, 46, 63, 83, 127, 141, 157, 172, 181, 191, 209, 227, 0, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(SymbolNameFromCharCode(id), "Undefined");
  }
}

}  // namespace
}  // namespace qv
