/*
 * Builds one table of command rows at compile time, from the command records, a few unnamed rows
 * and the reserved id ranges, and finds rows in it by binary search. The counting functions fix
 * the array's size before BuildTable fills it, so both must include and skip the same rows.
 * DescribeCommand joins a row with its menu texts and keys.
 */
#include "qvcore/frame/commandtable.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "qvcore/frame/acceleratortables.h"
#include "qvcore/frame/commandrecords.h"
#include "qvcore/frame/menubar.h"

namespace qv {
namespace {

using G = HandlerGroup;
using E = EnablerKind;
using R = Route;

constexpr CommandRow Row(int id, std::string_view handler, G group, E enabler = E::None,
                         R route = R::Table) {
  return {id, handler, group, enabler, route};
}

// Ids with an enabler and no command.
constexpr std::array kUnnamedRows{
    Row(354, "", G::None, E::Idle),
    Row(318, "", G::None, E::HasSelection),
};

// Separators share id 0 and get no row; BuildTable skips them by the same test.
constexpr std::size_t NamedCount() {
  return static_cast<std::size_t>(std::ranges::count_if(
      kCommandRecords, [](const CommandRecord& record) { return !record.IsSeparator(); }));
}

// Reserved ids and ids without effect: no menu item; most show a check mark.
struct ReservedRange {
  int first;
  int last;
  EnablerKind enabler;
};

constexpr std::array kReservedRanges{
    ReservedRange{421, 421, E::AlwaysChecked}, ReservedRange{427, 427, E::Idle},
    ReservedRange{530, 531, E::None},          ReservedRange{549, 577, E::AlwaysChecked},
    ReservedRange{579, 582, E::AlwaysChecked}, ReservedRange{584, 622, E::AlwaysChecked},
    ReservedRange{623, 626, E::None},          ReservedRange{627, 657, E::AlwaysChecked},
};

constexpr std::size_t ReservedCount() {
  std::size_t count = 0;
  // Both ends belong to the range, hence the + 1: 530 to 531 gives 2 rows, 549 to 577 gives 29.
  for (const ReservedRange& range : kReservedRanges) count += range.last - range.first + 1;
  return count;
}

constexpr std::size_t kCommandCount = NamedCount() + kUnnamedRows.size() + ReservedCount();

constexpr std::array<CommandRow, kCommandCount> BuildTable() {
  std::array<CommandRow, kCommandCount> rows{};
  std::size_t next = 0;
  for (const CommandRecord& record : kCommandRecords) {
    if (record.IsSeparator()) continue;
    rows[next++] = record.row;
  }
  for (const CommandRow& row : kUnnamedRows) rows[next++] = row;
  for (const ReservedRange& range : kReservedRanges) {
    for (int id = range.first; id <= range.last; ++id) {
      rows[next++] = Row(id, "", G::NoEffect, range.enabler);
    }
  }
  // The records come in menu order and the ranges after them, so the ids must be sorted for
  // FindCommand's search.
  std::sort(rows.begin(), rows.end(),
            [](const CommandRow& a, const CommandRow& b) { return a.id < b.id; });
  return rows;
}

constexpr auto kTable = BuildTable();

constexpr bool IdsAscendAndDiffer() {
  for (std::size_t i = 1; i < kTable.size(); ++i) {
    // After sorting, equal ids are neighbours. A record added with id 421, already in a reserved
    // range, would therefore stop the build.
    if (kTable[i - 1].id >= kTable[i].id) return false;
  }
  return true;
}
static_assert(IdsAscendAndDiffer(), "every command id has one row");

bool SetsCheckMark(EnablerKind kind) {
  switch (kind) {
    case E::ToolCheck:
    case E::PaletteCheck:
    case E::BarCheck:
    case E::ZoomInCheck:
    case E::AutoRepeatCheck:
    case E::BlackAndWhiteCheck:
    case E::DebugCommand:
    case E::AlwaysChecked:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::span<const CommandRow> CommandTable() { return kTable; }

const CommandRow* FindCommand(int id) {
  const auto found = std::lower_bound(kTable.begin(), kTable.end(), id,
                                      [](const CommandRow& row, int key) { return row.id < key; });
  // For an id without a row, lower_bound gives the next larger one or the end, hence both tests.
  // The pointer stays valid, since the table is static.
  return found != kTable.end() && found->id == id ? &*found : nullptr;
}

std::optional<CommandDescription> DescribeCommand(int id) {
  const CommandRow* row = FindCommand(id);
  if (!row) return std::nullopt;
  CommandDescription description{*row, std::string(MainMenuText(id)), {}, {}};
  for (const MenuItem& item : PointerContextMenu(true)) {
    // If several items carry the id, the last one's text stays.
    if (item.id == id) description.contextMenuText = std::string(item.text);
  }
  for (const Accelerator& accelerator : AcceleratorTable(kMainAccelerators)) {
    // Collects every matching key of the main table, in that table's order.
    if (accelerator.command == id) description.keys.push_back(KeyText(accelerator.stroke));
  }
  return description;
}

// Tells from the enabler's kind whether the item can carry a mark, not whether it is checked now;
// an unknown id gives false.
bool ShowsCheckMark(int id) {
  const CommandRow* row = FindCommand(id);
  return row && SetsCheckMark(row->enabler);
}

}  // namespace qv
