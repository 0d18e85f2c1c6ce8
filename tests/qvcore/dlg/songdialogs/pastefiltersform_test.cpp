/*
 * Checks the form that edits filter sets, each a Filter stored in a FilterList under its Type.
 * Opened with Type::PasteSpecial the form is fixed on that set; opened with Type::Default it lets
 * the user switch between sets and keeps their edits to itself. Accept is what writes to the
 * caller's list. The tests set a control in FormState, send its event and look at enabled and
 * checked states, then at the stored filter.
 */
#include "qvcore/dlg/pastefiltersform.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qv::dlg {
namespace {

using Type = FilterList::Type;
using F = PasteSpecialForm;

constexpr int kTimeSignatures = 3488;
constexpr int kTempo = 3490;
constexpr int kTrackName = 3491;
constexpr int kLyrics = 3493;
constexpr int kPatch = 3499;
constexpr int kChannelPressure = 3502;
// The radio at position 5 of the set group, as the last test selects it.
constexpr int kPlaySet = 3520;

FilterList AllDefault() {
  FilterList filters;
  // Each type gets an entry, because the tests read with at(), which throws when a key is missing.
  for (const auto& set : FilterList::kSets) filters[set.type] = Filter{};
  return filters;
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  // One name for each of 0 to 127, so that a list position equals the controller number.
  for (int i = 0; i < 128; ++i) names.push_back(fmt::format("Controller {}", i));
  return names;
}

class PasteSpecialFormTest : public ::testing::Test {
 protected:
  void Open(Type set, const std::string& caption = "Paste Special") {
    // Replaces an earlier form, after which references taken from its state are no longer valid.
    // The form works on the fixture's filters, so a second Open sees what an earlier Accept
    // stored.
    form.emplace(Names(), filters, set, caption);
    form->Open();
  }
  FormState& State() { return form->State(); }
  void Click(int id) { form->OnControl(id, ControlEvent::Clicked); }
  void SetCheck(int id, int check) {
    // Written directly because the boxes have a third state, kIndeterminate, that a true or false
    // cannot express.
    State()[id].check = check;
    Click(id);
  }
  void SelectController(int controller) {
    State().Select(F::kControllers, controller);
    form->OnControl(F::kControllers, ControlEvent::SelectionChanged);
  }
  [[nodiscard]] bool Enabled(int id) { return State().Get(id).enabled; }
  [[nodiscard]] int Check(int id) { return State().Get(id).check; }

  FilterList filters = AllDefault();
  std::optional<PasteSpecialForm> form;
};

TEST_F(PasteSpecialFormTest, OpensOnTheFixedSetWithTheDefaultsAndControllersDisabled) {
  Open(Type::PasteSpecial);
  EXPECT_EQ(form->Caption(), "Paste Special");
  EXPECT_FALSE(form->IsAdvanced());
  EXPECT_EQ(State().Text(F::kAdvanced), "Advanced >>");
  EXPECT_FALSE(State().Get(F::kNoteOnOff).shown);
  EXPECT_FALSE(State().Get(F::kControllers).shown);
  EXPECT_TRUE(State().IsChecked(F::kTracks));
  EXPECT_TRUE(State().IsChecked(F::kStaves));
  EXPECT_FALSE(State().IsChecked(F::kUseCurrentTrack));
  EXPECT_FALSE(State().IsChecked(F::kUseCurrentStave));
  for (int id = F::kMidiEvents; id <= 3497; ++id) EXPECT_EQ(Check(id), kChecked) << id;
  EXPECT_EQ(Check(F::kDefeatControlChanges), kChecked);
  for (int set = 0; set < 7; ++set) {
    // Position 4 is the paste special set. The seven radios are disabled because the set is fixed.
    EXPECT_EQ(State().IsChecked(F::kFirstSet + set), set == 4) << set;
    EXPECT_FALSE(Enabled(F::kFirstSet + set)) << set;
  }
  for (const int id : {F::kOn, F::kAllOn, F::kAllOff, F::kRestore}) EXPECT_FALSE(Enabled(id)) << id;
  // A default filter passes controller 63 but not 64. kOn shows this for the selected controller
  // even while it is disabled.
  SelectController(63);
  EXPECT_TRUE(State().IsChecked(F::kOn));
  SelectController(64);
  EXPECT_FALSE(State().IsChecked(F::kOn));
}

TEST_F(PasteSpecialFormTest, AdvancedShowsTheEventsAndControllersAndBasicHidesThem) {
  Open(Type::PasteSpecial);
  Click(F::kAdvanced);
  EXPECT_TRUE(form->IsAdvanced());
  EXPECT_EQ(State().Text(F::kAdvanced), "<< Basic");
  EXPECT_TRUE(State().Get(F::kNoteOnOff).shown);
  EXPECT_TRUE(State().Get(F::kControllers).shown);
  EXPECT_TRUE(State().Get(F::kAllOn).shown);
  Click(F::kAdvanced);
  EXPECT_EQ(State().Text(F::kAdvanced), "Advanced >>");
  EXPECT_FALSE(State().Get(F::kDefeatControlChanges).shown);
}

TEST_F(PasteSpecialFormTest, IndeterminateOverrideEnablesTheControllersAndIsStoredEmpty) {
  Open(Type::PasteSpecial);
  SelectController(3);
  // Indeterminate means no override: the single controllers decide, so their controls become
  // enabled and the set stores nullopt.
  SetCheck(F::kDefeatControlChanges, kIndeterminate);
  for (const int id : {F::kOn, F::kAllOn, F::kAllOff, F::kRestore}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_TRUE(State().IsChecked(F::kOn));  // the set still holds the override "true"
  // The summary box turns indeterminate as soon as its parts disagree.
  EXPECT_EQ(Check(F::kMidiEvents), kIndeterminate);
  SelectController(100);
  SetCheck(F::kOn, kChecked);
  ASSERT_EQ(form->Accept(), std::nullopt);
  const Filter& stored = filters.at(Type::PasteSpecial);
  EXPECT_EQ(stored.overrideControlChange, std::nullopt);
  EXPECT_TRUE(stored.controlChanges.test(100));
  // Without an override the bits count: 3 passes by default, 100 was switched on above and 101 was
  // left off.
  EXPECT_TRUE(stored.PassesController(3));
  EXPECT_FALSE(stored.PassesController(101));
}

TEST_F(PasteSpecialFormTest, NoteOnOffRulesAfterTouchAndTheSummary) {
  Open(Type::PasteSpecial);
  SetCheck(F::kNoteOnOff, kUnchecked);
  // After-touch depends on note on/off and is disabled along with it.
  EXPECT_FALSE(Enabled(F::kAfterTouch));
  EXPECT_EQ(Check(F::kMidiEvents), kIndeterminate);
  for (const int id : {kPatch, 3500, F::kAfterTouch, kChannelPressure, F::kDefeatControlChanges})
    SetCheck(id, kUnchecked);
  EXPECT_EQ(Check(F::kMidiEvents), kUnchecked);
  // Works in the other direction too: ticking the summary ticks its parts, and with note on/off
  // back, after-touch is enabled again.
  SetCheck(F::kMidiEvents, kChecked);
  for (const int id : {F::kNoteOnOff, kPatch, F::kAfterTouch, F::kDefeatControlChanges})
    EXPECT_EQ(Check(id), kChecked) << id;
  EXPECT_TRUE(Enabled(F::kAfterTouch));
}

TEST_F(PasteSpecialFormTest, TrackAndStaveChoicesEnableTheirObjects) {
  Open(Type::PasteSpecial);
  // Track name needs a track choice and a stave choice, while time signatures need only the stave
  // choice. Lyrics and the controller list stay enabled without one.
  State().SetChecked(F::kStaves, false);  // neither stave radio, "Tracks" still on
  Click(F::kStaves);
  for (const int id : {kTimeSignatures, kTempo, kTrackName, F::kMidiEvents, F::kNoteOnOff,
                       F::kDefeatControlChanges})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(kLyrics));
  EXPECT_TRUE(Enabled(F::kControllers));

  State().SetChecked(F::kUseCurrentStave, true);
  Click(F::kUseCurrentStave);
  State().SetChecked(F::kTracks, false);
  Click(F::kTracks);
  EXPECT_TRUE(Enabled(kTimeSignatures));
  EXPECT_FALSE(Enabled(kTrackName));

  State().SetChecked(F::kUseCurrentTrack, true);
  Click(F::kUseCurrentTrack);
  EXPECT_TRUE(Enabled(kTrackName));
  State().SetChecked(F::kTracks, true);
  Click(F::kTracks);
  // Ticking kTracks clears kUseCurrentTrack, so the two are not stored together.
  EXPECT_FALSE(State().IsChecked(F::kUseCurrentTrack));
  ASSERT_EQ(form->Accept(), std::nullopt);
  const Filter& stored = filters.at(Type::PasteSpecial);
  EXPECT_TRUE(stored.Test(FilterBit::Tracks));
  EXPECT_FALSE(stored.Test(FilterBit::UseCurrentTrack));
  EXPECT_TRUE(stored.Test(FilterBit::UseCurrentStave));
  EXPECT_FALSE(stored.Test(FilterBit::Staves));
}

TEST_F(PasteSpecialFormTest, BitsWithoutAControlLeaveAsTheyCame) {
  Filter odd;
  odd.flags.reset();
  // Bits 12 and 16 to 24 have no control of their own. Here they are the only ones set, and they
  // must come through Accept unchanged.
  odd.flags.set(12);
  for (std::size_t bit = 16; bit <= 24; ++bit) odd.flags.set(bit);
  filters[Type::PasteSpecial] = odd;
  Open(Type::PasteSpecial);
  ASSERT_EQ(form->Accept(), std::nullopt);
  EXPECT_EQ(filters.at(Type::PasteSpecial).flags, odd.flags);

  filters[Type::PasteSpecial] = Filter{};
  Open(Type::PasteSpecial);
  // The opposite case: with the boxes cleared, Lyrics goes off but the uncontrolled bits stay on.
  // Accept must therefore change single bits and not rebuild the flags from the controls.
  for (int id = F::kMidiEvents; id <= 3497; ++id) State().SetChecked(id, false);
  ASSERT_EQ(form->Accept(), std::nullopt);
  const Filter::Flags kept = filters.at(Type::PasteSpecial).flags;
  EXPECT_TRUE(kept.test(12));
  for (std::size_t bit = 16; bit <= 24; ++bit) EXPECT_TRUE(kept.test(bit)) << bit;
  EXPECT_FALSE(kept.test(static_cast<std::size_t>(FilterBit::Lyrics)));
}

TEST_F(PasteSpecialFormTest, RestoreBringsBackTheControllersTheSetOpenedWith) {
  // The calls chain on the same bitset, leaving exactly 7 and 10 on.
  filters[Type::PasteSpecial].controlChanges.reset().set(7).set(10);
  Open(Type::PasteSpecial);
  // With the override in force the buttons below would be disabled.
  SetCheck(F::kDefeatControlChanges, kIndeterminate);
  SelectController(7);
  Click(F::kAllOff);
  EXPECT_FALSE(State().IsChecked(F::kOn));
  Click(F::kAllOn);
  EXPECT_TRUE(State().IsChecked(F::kOn));
  // kAllOn has just switched everything on, so controller 8 being off again shows that the opening
  // state came back.
  Click(F::kRestore);
  EXPECT_TRUE(State().IsChecked(F::kOn));
  SelectController(8);
  EXPECT_FALSE(State().IsChecked(F::kOn));
  ASSERT_EQ(form->Accept(), std::nullopt);
  EXPECT_EQ(filters.at(Type::PasteSpecial).controlChanges, Filter::Controllers().set(7).set(10));
}

TEST_F(PasteSpecialFormTest, SetFiltersKeepsTheEditsOfEverySetUntilOk) {
  const FilterList before = filters;
  Open(Type::Default, "Set Filters");
  EXPECT_EQ(form->Caption(), "Set Filters");
  EXPECT_TRUE(State().IsChecked(F::kFirstSet));
  EXPECT_TRUE(Enabled(kPlaySet));
  State().SetChecked(kLyrics, false);
  State().CheckRadio(form->Table().RadioGroup(F::kFirstSet), 5);
  Click(kPlaySet);
  EXPECT_EQ(form->CurrentSet(), Type::Play);
  // Lyrics was cleared in the first set. Play shows its own value, so the switch both put the edit
  // aside and loaded the other set.
  EXPECT_TRUE(State().IsChecked(kLyrics));
  State().SetChecked(kTempo, false);
  State().CheckRadio(form->Table().RadioGroup(F::kFirstSet), 0);
  Click(F::kFirstSet);
  EXPECT_FALSE(State().IsChecked(kLyrics));
  EXPECT_TRUE(State().IsChecked(kTempo));
  EXPECT_EQ(filters, before);  // nothing reaches the caller before OK
  ASSERT_EQ(form->Accept(), std::nullopt);
  // The edits made on the set opened as Type::Default are found under Type::FileIn. The two edits
  // must not mix: FileIn loses Lyrics alone, Play loses Tempo, and Merge, never visited, stays
  // equal to its old value.
  EXPECT_FALSE(filters.at(Type::FileIn).Test(FilterBit::Lyrics));
  EXPECT_TRUE(filters.at(Type::FileIn).Test(FilterBit::Tempo));
  EXPECT_FALSE(filters.at(Type::Play).Test(FilterBit::Tempo));
  EXPECT_EQ(filters.at(Type::Merge), before.at(Type::Merge));
}

}  // namespace
}  // namespace qv::dlg
