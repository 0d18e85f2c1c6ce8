/*
 * Compares the accelerator tables with a written list of keys and command numbers, and checks that
 * no key occurs twice in a table. Both sides are turned into sorted lists of texts such as "Ctrl+Z
 * 24321", so order within a table doesn't matter, but a missing, extra or repeated entry does.
 */
#include "qvcore/frame/acceleratortables.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qv {
namespace {

// A table's entries, "Ctrl+Z 24321", sorted: a key runs one command wherever it stands.
std::vector<std::string> Render(std::span<const Accelerator> table) {
  std::vector<std::string> entries;
  for (const Accelerator& accelerator : table) {
    entries.push_back(fmt::format("{} {}", KeyText(accelerator.stroke), accelerator.command));
  }
  std::ranges::sort(entries);
  return entries;
}

std::vector<std::string> Documented(const std::string& list) {
  std::vector<std::string> entries;
  // The separator is a comma and a space, so extra text appended to a list must begin with it.
  for (const auto part : std::views::split(list, std::string_view(", "))) {
    entries.emplace_back(part.begin(), part.end());
  }
  std::ranges::sort(entries);
  return entries;
}

const std::string kDocumented133 =
    "Ctrl+A 210, Ctrl+W 217, Ctrl+B 218, Ctrl+L 322, Ctrl+R 323, Ctrl+T 324, Ctrl+U 326, "
    "Ctrl+F 345, Left 523, Right 524, Up 525, Down 526, PgUp 527, PgDn 528, Ctrl+G 540, "
    "Ctrl+Home 541, Ctrl+End 542, Ctrl+D 543, F5 661, Shift+F5 662, Ctrl+Shift+F5 662, "
    "F1 914, Ctrl+Z 24321, Ctrl+X 24322, Shift+Del 24322, Ctrl+H 24322, Ctrl+C 24323, "
    "Ctrl+Insert 24323, Ctrl+V 24324, Shift+Insert 24324, Del 24326, Ctrl+Y 24329, "
    "Ctrl+N 24331, Ctrl+O 24332, Ctrl+S 24333, Ctrl+P 24337, Tab 32795, Shift+Tab 32796, "
    "Enter 32797, Esc 32798";

TEST(AcceleratorTablesTest, TablesHoldTheDocumentedKeys) {
  const auto editField = AcceleratorTable(kEditFieldAccelerators);
  const auto main = AcceleratorTable(kMainAccelerators);
  EXPECT_EQ(Render(editField), Documented(kDocumented133));
  // The main table must begin with the edit field's entries, because only its leading part, of the
  // same length, is compared here.
  EXPECT_EQ(Render(main.first(editField.size())), Render(editField));
  EXPECT_EQ(Render(main),
            Documented(kDocumented133 +
                       ", N 2312, X 32773, I 32774, P 32775, L 32776, . 32777, A 32778, E 32779, "
                       "F 32780, H 32781, 1 32782, B 32782, 2 32784, M 32784, 3 32786, C 32786, "
                       "4 32788, Q 32788, 5 32790, S 32790, R 32792, O 32793, Space 32794, "
                       "Ctrl+Shift+I 32804"));
  // An unknown table number gives an empty table.
  EXPECT_TRUE(AcceleratorTable(7).empty());
}

TEST(AcceleratorTablesTest, NoKeyRunsTwoCommands) {
  for (const int number : {kEditFieldAccelerators, kMainAccelerators}) {
    std::set<std::string> keys;
    for (const Accelerator& accelerator : AcceleratorTable(number)) {
      // Several keys may share a command, as Shift+F5 and Ctrl+Shift+F5 do with 662, but insert
      // reports false when a key comes a second time.
      EXPECT_TRUE(keys.insert(KeyText(accelerator.stroke)).second)
          << KeyText(accelerator.stroke) << " in table " << number;
    }
  }
}

}  // namespace
}  // namespace qv
