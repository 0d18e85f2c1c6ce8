/*
 * Checks the command table against hand-written lists of ids and then drives a router from the
 * same table. DocumentedGroups and DocumentedEnablers turn lists per group and per enabler kind
 * into maps keyed by id, which the table tests compare with the rows. The dispatch test reuses the
 * group map to predict what Run does for a row, once without and once with the debug level. The
 * router tests bind handlers and enablers by hand to pin down shadowing, unbound ids and the rule
 * of one handler per command. A new command therefore needs a table row and an entry in the lists
 * here.
 */
#include "qvcore/frame/commandtable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/acceleratortables.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/menubar.h"

namespace qv {
namespace {

using G = HandlerGroup;
using E = EnablerKind;

// Both ends are included, so Range(120, 127) gives eight ids. A first id above the last gives an
// empty list.
std::vector<int> Range(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// Takes the first list by value, so a temporary can be extended in place and calls can be nested
// to chain several ranges.
std::vector<int> Join(std::vector<int> ids, const std::vector<int>& more) {
  ids.insert(ids.end(), more.begin(), more.end());
  return ids;
}

// Every id with the group of its handler, as the documented lists give them.
std::map<int, G> DocumentedGroups() {
  // The NoEffect ranges step round two ids: 583 belongs to Visibility, and 578 is in no list
  // because it has no row. The ids under None, 354 and 318, do have rows but run nothing; they
  // appear again among the enablers.
  const std::vector<std::pair<G, std::vector<int>>> lists{
      {G::FileCommands, Join({24331, 24332, 116, 110, 24333, 24334, 117, 32807, 32818},
                             Join(Range(120, 127), Range(32809, 32815)))},
      {G::Routing, {115, 347, 661, 662, 32804, 313, 319, 320, 32822, 32823, 32824}},
      {G::Help, {914, 32805, 32826}},
      {G::SelectionEdits, {211, 220, 221, 32825}},
      {G::AutoLayout, {356}},
      {G::Clipboard, {24322, 24323, 218, 24324, 213, 345}},
      {G::AboutAndDebug, {915, 5006, 5007, 32828, 32829, 32830, 32831}},
      {G::SongTransforms, {310, 311, 316, 317}},
      {G::MetafileExport, {217}},
      {G::MidiImport, {140}},
      {G::Settings, {114, 136, 510, 517}},
      {G::FileLocations, {518, 519}},
      {G::UndoAndSelection, {210, 212, 216, 24321, 24326, 24329, 32806, 32808}},
      {G::UserPreferences, {511}},
      {G::Transport, {322, 323, 324, 326, 327, 329, 330, 331, 332, 343, 462, 463}},
      {G::NoteEntry,
       {2312, 32792, 32777, 32778, 32779, 32781, 32782, 32784, 32786, 32788, 32790, 32793, 32794,
        32795, 32796, 32797, 32798}},
      {G::Visibility, {364, 583, 314, 315, 355, 333, 660, 365, 512, 410, 411, 412, 413, 414,
                       415, 416, 417, 419, 420, 422, 425, 428, 418, 429, 520, 521, 522}},
      {G::Printing, {24337, 2005, 24341, 516}},
      {G::Tracks, {460, 363, 352, 353}},
      {G::Navigation,
       {527, 528, 541, 542, 540, 663, 513, 514, 515, 523, 524, 525, 526, 6074, 6075}},
      {G::ModeToggles, {543, 545, 546, 547, 548, 32773, 32774, 32775, 32776, 32780, 32827}},
      {G::AddStave, {424, 357, 358, 359, 360, 361, 32816, 32817}},
      {G::NoEffect,
       Join({427, 530, 531, 421}, Join(Range(549, 577), Join(Range(579, 582), Range(584, 657))))},
      {G::Application, {24310}},
      {G::None, {354, 318}},
  };
  std::map<int, G> groups;
  for (const auto& [group, ids] : lists) {
    // An id listed under two groups fails here with its number. The map keeps the first group, so
    // the remaining checks still run.
    for (const int id : ids) EXPECT_TRUE(groups.emplace(id, group).second) << id << " twice";
  }
  return groups;
}

// Ids absent from these lists are expected to have no enabler. AlwaysChecked, for example, leaves
// a gap from 623 to 626 although the groups list 584 to 657 without a break, so the rows of those
// four must say None.
std::map<int, E> DocumentedEnablers() {
  const std::vector<std::pair<E, std::vector<int>>> lists{
      {E::Idle,
       {220, 221, 319, 320, 324, 330, 331, 347, 352, 353, 354, 424, 427, 460, 462, 463, 518}},
      {E::HasSelection,
       {216, 310, 311, 316, 317, 318, 332, 356, 24322, 24323, 24326, 32806, 32808, 32822, 32823,
        32824, 32825}},
      {E::CanPaste, {213, 313, 24324}},
      {E::Undo, {24321}},
      {E::Redo, {24329}},
      {E::Play, {322}},
      {E::Pause, {326}},
      {E::Record, {323}},
      {E::AlwaysChecked,
       Join({421},
            Join(Range(549, 577), Join(Range(579, 582), Join(Range(584, 622), Range(627, 657)))))},
      {E::FileCommand, Join({24331, 116, 24332, 110}, Join(Range(120, 127), Range(32809, 32815)))},
      {E::AlwaysEnabled, {24333, 117, 32807, 24334, 32818, 32829, 32830}},
      {E::ToolCheck, {364, 583, 314, 315, 355, 333, 660, 365}},
      {E::PaletteCheck, {411, 412, 413, 414, 415, 416, 417, 418, 419, 420, 422, 425, 428, 429}},
      {E::BarCheck, {520, 521, 522}},
      {E::ZoomInCheck, {512}},
      {E::AutoRepeatCheck, {329}},
      {E::BlackAndWhiteCheck, {24341}},
      {E::DebugCommand, {5006}},
      {E::DebugUnchanged, {5007, 32828, 32831}},
  };
  std::map<int, E> enablers;
  for (const auto& [kind, ids] : lists) {
    for (const int id : ids) enablers.emplace(id, kind);
  }
  return enablers;
}

TEST(CommandTableTest, EveryDocumentedIdHasOneRowInItsHandlerGroup) {
  const auto groups = DocumentedGroups();
  // The fixed total catches an id dropped from or added to the lists above by mistake. It has to
  // change together with the table when a command is added or removed.
  ASSERT_EQ(groups.size(), 289u);
  ASSERT_EQ(CommandTable().size(), groups.size());
  for (const CommandRow& row : CommandTable()) {
    SCOPED_TRACE(row.id);
    // Ends the test at an undocumented id, so the lookup with at() below cannot throw.
    ASSERT_TRUE(groups.contains(row.id));
    EXPECT_EQ(row.group, groups.at(row.id));
  }
}

TEST(CommandTableTest, EnablersAreTheDocumentedOnes) {
  const auto enablers = DocumentedEnablers();
  for (const CommandRow& row : CommandTable()) {
    SCOPED_TRACE(row.id);
    const auto found = enablers.find(row.id);
    EXPECT_EQ(row.enabler, found == enablers.end() ? E::None : found->second);
  }
}

TEST(CommandTableTest, EveryMenuItemAndKeyHasARow) {
  // A set, because the same command can be offered by a menu, the context menu and several keys.
  std::set<int> ids;
  for (const MenuPopup& popup : MainMenu()) {
    for (const MenuItem& item : popup.items) ids.insert(item.id);
  }
  for (const MenuItem& item : DebugMenu().items) ids.insert(item.id);
  for (const MenuItem& item : PointerContextMenu(true)) ids.insert(item.id);
  for (const Accelerator& accelerator : AcceleratorTable(kMainAccelerators)) {
    ids.insert(accelerator.command);
  }
  // Items with id 0 stand for no command, so they are not looked up.
  ids.erase(0);
  for (const int id : ids) EXPECT_NE(FindCommand(id), nullptr) << id;
  // 578 lies in the gap between the ranges 549 to 577 and 579 to 582, and must stay without a row.
  EXPECT_EQ(FindCommand(578), nullptr);
}

TEST(CommandTableTest, TellingRowsJoinMenuTextsAndKeys) {
  const auto cut = DescribeCommand(cmd::Cut);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->menuText, "Cu&t\tCtrl+X");
  EXPECT_EQ(cut->contextMenuText, "Cut");
  // The keys are compared as an ordered list, so reordering a command's accelerators fails here
  // too.
  EXPECT_EQ(cut->keys, (std::vector<std::string>{"Ctrl+X", "Shift+Del", "Ctrl+H"}));
  const auto refresh = DescribeCommand(cmd::Refresh);
  ASSERT_TRUE(refresh);
  EXPECT_EQ(refresh->keys, (std::vector<std::string>{"Shift+F5", "Ctrl+Shift+F5"}));
  EXPECT_EQ(refresh->row.handler, "CMRefresh");
  const auto merge = DescribeCommand(cmd::Merge);
  ASSERT_TRUE(merge);
  EXPECT_EQ(merge->row.route, Route::Map);
  EXPECT_EQ(merge->row.enabler, E::FileCommand);
  EXPECT_EQ(DescribeCommand(cmd::FlipTickDisplay)->row.route, Route::TableAndDebugMap);
  EXPECT_EQ(DescribeCommand(cmd::Exit)->row.route, Route::Application);
  // An id without a row gives an empty description instead of an error, so callers have to test
  // the result before they use it.
  EXPECT_FALSE(DescribeCommand(9999));
}

// Each routed id reaches its own handler; without a debug level the debug map's ids are not
// routed, with one 32827 does nothing and the debug entries without effect run nothing.
class CommandDispatchTest : public ::testing::TestWithParam<bool> {};

TEST_P(CommandDispatchTest, EveryIdReachesItsOwnHandler) {
  const bool debug = GetParam();
  CommandRouter router(debug);
  std::vector<int> reached;
  for (const CommandRow& row : CommandTable()) {
    // SetHandler throws for an id that runs nothing, so only rows that report a missing handler
    // get one. The handler records the id it is passed, which shows both that it ran and for which
    // command.
    if (router.LacksHandler(row.id)) {
      router.SetHandler(static_cast<CommandId>(row.id),
                        [&reached](int id) { reached.push_back(id); });
    }
  }
  const auto groups = DocumentedGroups();
  // The two sets differ by 5006 alone: with a debug level it runs its handler, while the other
  // five are accepted and run nothing. Without a debug level all six are left unhandled.
  const std::set<int> debugOnly{5006, 5007, 32828, 32829, 32830, 32831};
  const std::set<int> debugWithoutEffect{5007, 32828, 32829, 32830, 32831};
  for (const CommandRow& row : CommandTable()) {
    SCOPED_TRACE(row.id);
    reached.clear();
    const bool handled = router.Run(row.id);
    const G group = groups.at(row.id);
    // Three outcomes are told apart: not handled, handled without running anything, and handled by
    // its own handler. For example, 354 is never handled, 530 is handled silently, and 32827
    // reaches its handler without a debug level but is silent with one.
    if (group == G::None || (debugOnly.contains(row.id) && !debug)) {
      EXPECT_FALSE(handled);
      EXPECT_TRUE(reached.empty());
    } else if (group == G::NoEffect || (debug && row.id == 32827) ||
               (debug && debugWithoutEffect.contains(row.id))) {
      EXPECT_TRUE(handled);
      EXPECT_TRUE(reached.empty());
    } else {
      EXPECT_TRUE(handled);
      // The list must hold this one id, so a handler that runs twice or for a neighbouring command
      // fails.
      EXPECT_EQ(reached, std::vector<int>{row.id});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DebugLevel, CommandDispatchTest, ::testing::Bool());

TEST(CommandRouterTest, UnboundCommandsAreLeftUnhandledAndMapEntriesShadowTheTable) {
  CommandRouter router(true);
  std::vector<std::string> calls;
  router.SetHandler(cmd::ViewHelp, [&](int) { calls.push_back("view help"); });
  // Binding this handler is allowed, yet with the debug level on it is never called: the debug
  // map's entry takes the command first, so Run returns true and "flip" stays out of the calls.
  router.SetHandler(cmd::FlipTickDisplay, [&](int) { calls.push_back("flip"); });
  router.SetEnabler(E::Idle, [](int, CommandState& state) { state.enabled = false; });
  router.SetEnabler(E::FileCommand, [](int, CommandState& state) { state.text = "file"; });
  EXPECT_TRUE(router.Run(cmd::ViewHelp));
  EXPECT_FALSE(router.Run(cmd::WhatsNew));
  EXPECT_TRUE(router.LacksHandler(cmd::WhatsNew));
  EXPECT_TRUE(router.Run(cmd::FlipTickDisplay));
  EXPECT_EQ(calls, (std::vector<std::string>{"view help"}));
  // The enabler sets just the text, so the state keeps its default of enabled.
  EXPECT_EQ(router.Enable(cmd::Merge), (CommandState{true, "file", std::nullopt}));
  // 354 runs nothing but still has the Idle enabler, so its state can be asked for.
  EXPECT_EQ(router.Enable(354), (CommandState{false, std::nullopt, std::nullopt}));
  // An empty result means that no enabler answered, which differs from a state that says disabled.
  EXPECT_FALSE(router.Enable(cmd::Print));
  EXPECT_FALSE(router.Enable(cmd::FlipTickDisplay));
}

// A command takes one handler, bound by its id; an id that runs none cannot take one, and only a
// bound handler can be replaced.
TEST(CommandRouterTest, EachCommandTakesExactlyOneHandler) {
  CommandRouter router(true);
  std::vector<std::string> calls;
  router.SetHandler(cmd::Undo, [&](int) { calls.push_back("undo"); });
  // The refused second binding leaves the command bound, so the replacement below finds a handler
  // to replace.
  EXPECT_THROW(router.SetHandler(cmd::Undo, [](int) {}), std::logic_error);
  router.ReplaceHandler(cmd::Undo, [&](int) { calls.push_back("replaced"); });
  EXPECT_TRUE(router.Run(cmd::Undo));
  EXPECT_EQ(calls, std::vector<std::string>{"replaced"});
  // Redo was never bound on this router, so there is nothing to replace.
  EXPECT_THROW(router.ReplaceHandler(cmd::Redo, [](int) {}), std::logic_error);

  // One id for each way of running nothing: 9999 is not in the table, 600 and 530 are in the
  // NoEffect group, 354 has an enabler but no handler, and the last is a debug entry that runs
  // nothing even with the debug level on.
  const struct {
    const char* name;
    int id;
  } kRunNone[] = {
      {"no row", 9999},
      {"reserved", 600},
      {"without effect", 530},
      {"an enabler alone", 354},
      {"a debug entry without effect", cmd::DebugNote},
  };
  for (const auto& row : kRunNone) {
    SCOPED_TRACE(row.name);
    EXPECT_THROW(router.SetHandler(static_cast<CommandId>(row.id), [](int) {}), std::logic_error);
  }
}

}  // namespace
}  // namespace qv
