/*
 * Drives a QVContext through its start, its settings, new documents, staves, the state dump and
 * the support files, with fakes in place of the platform, the display list and the page window. A
 * test writes a settings file into a temporary folder, brings the context up on it, calls the
 * context and then reads the outcome back through getters, configuration keys, recorded topics and
 * the fakes' counters. Order matters: the configuration must be loaded before whatever reads it,
 * and folders must be set up before support files are loaded. Tests that skip the start do so to
 * see the state a bare context has.
 */
#include "qvcore/context/qvcontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "paths/testpaths.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/foundation/symboldefinition.h"
#include "qvcore/io/fakeplatform.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/io/ifolderholder.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/model/irulerconstructor.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/stave.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "support/fakedisplaylist.h"
#include "support/fakepagewindow.h"
#include "support/norulers.h"
#include "support/recordingnotifier.h"
#include "support/tempfolder.h"
#include "supportfiles/supportfiles.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Every folder is root itself; no question is answered.
test::FakePlatform FoldersIn(const fs::path& root) {
  // The executable is only named as a path inside root; no such file is created here.
  test::FakePlatform platform;
  platform.localAppData = root;
  platform.music = root;
  platform.executable = root / "quavermint";
  return platform;
}

// A context started as far as it goes without windows, on a configuration of the test's own.
class ContextTest : public ::testing::Test {
 protected:
  // The steps build on each other: the configuration comes first, then the owned objects, the
  // display list, and the page details and layout. Limits, colours, record settings and support
  // files are not loaded here, so a test that needs them calls their loaders itself.
  void Start(const std::string& toml = "") {
    const fs::path file = folder.path / "Quavermint.toml";
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before InitConfiguration reads it.
    std::ofstream{file} << toml;
    context.InitConfiguration(&notifier, folders, file);
    context.MakeOwnedObjects();
    auto list = std::make_unique<test::FakeDisplayList>();
    // The raw pointer is taken before the list is moved into the context, which owns it from then
    // on. It lets a test look at the fake's fields afterwards.
    displayList = list.get();
    context.SetDisplayList(std::move(list));
    context.MakePageDetailsAndLayout(&rulers, {});
    // Drops what the start itself published, so that a test sees only the topics of its own calls.
    notifier.ClearRecords();
  }
  // Works only after Start: GetConfig throws until the configuration has been loaded.
  IConfig& Config() { return *context.GetConfig(); }

  // Members are built from top to bottom and destroyed in reverse. The platform needs the folder's
  // path and the folder manager takes the addresses of platform and user, so these come first. The
  // context stands last so that it is destroyed while the notifier, folders and rulers handed to
  // it still exist.
  test::TempFolder folder;
  test::RecordingNotifier notifier;
  test::FakePlatform platform = FoldersIn(folder.path);
  test::FakeUser user;
  io::FolderManager folders{&platform, &user, folder.path / "quavermint"};
  test::NoRulers rulers;
  // Null until Start has run; the context owns the object.
  test::FakeDisplayList* displayList = nullptr;
  QVContext context;
};

using Topics = std::vector<std::pair<std::string, std::string>>;

// Start is deliberately not called, so these are the values of the constructor alone. The crotchet
// is 120 here, while the limits test below gets 240 once LoadLimits has run on an empty
// configuration.
TEST_F(ContextTest, AFreshContextHoldsTheDefaultsAndNoStartedObjects) {
  EXPECT_EQ(context.GetCurrentPage(), 1);
  EXPECT_EQ(context.GetCrotchetDuration(), 120);
  EXPECT_EQ(context.GetWidthFactor(), 100);
  EXPECT_EQ(context.GetZoomScale(), 1.0);
  EXPECT_EQ(context.GetDivisionFactor(), 1.0);
  EXPECT_EQ(context.GetZoomIncrement(), 20);
  EXPECT_EQ(context.GetSongTitle(), "Untitled Composition");
  EXPECT_TRUE(context.GetFilters().empty());
  EXPECT_FALSE(context.GetListenPort());
  EXPECT_EQ(context.GetSong(), nullptr);
  EXPECT_EQ(context.GetPlayerStatus(), static_cast<int>(PlayerStatus::Stopped));
  EXPECT_EQ(context.GetUndoManager(), nullptr);
  EXPECT_EQ(context.GetStaveDefaults(), nullptr);
  EXPECT_EQ(context.GetControlFlags().musicFontName, "QVW Symbols");
  EXPECT_EQ(context.GetControlFlags().defaultTempo, 120);
  EXPECT_EQ(context.GetDisplayObjectCount(), 0u);
  // Through the context's interface too: the context's own error, not a failed cast.
  IQVContext& asked = context;
  EXPECT_THROW((void)LayoutOf(asked), std::logic_error);
  EXPECT_THROW((void)io::FoldersOf(asked), std::logic_error);
  // There are 129 entries, numbered 0 to 128, and the last one maps to itself.
  EXPECT_EQ(context.GetRecordPatchMap().size(), 129u);
  EXPECT_EQ(context.GetRecordPatchMap()[128].patch, 128);
}

TEST_F(ContextTest, TheConfigurationBeforeStartUpThrowsTheInternalError) {
  try {
    (void)context.GetConfig();
    // FAIL returns from the test, so a missing exception also skips the checks after the catch.
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "internal error: attempted to access config structure before initialisation");
  }
  // Only the address is kept, for comparison. Because the start puts another record in place, a
  // reference to the flags obtained before it does not show the loaded values.
  const ControlFlags* defaults = &context.GetControlFlags();
  Start();
  EXPECT_NE(context.GetConfig(), nullptr);
  EXPECT_NE(&context.GetControlFlags(), defaults) << "the loaded record replaces the defaults";
}

// The steps run in order on one context, so each expectation depends on what the earlier steps
// left behind. For example, the second snap 2 is silent only because the first has already stored
// it. The NaN step guards a special case: NaN compares unequal to everything, so a plain "differs
// from the old value" test would publish it.
TEST_F(ContextTest, ComparingSettersPublishOnlyChanges) {
  Start();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Step {
    const char* name;
    std::function<void(QVContext&)> apply;
    Topics expected;
  } const steps[] = {
      {"snap 2 is off", [](QVContext& c) { c.SetSnap(2); }, {{"Context.Snap", "false"}}},
      {"snap 2 again", [](QVContext& c) { c.SetSnap(2); }, {}},
      {"snap on", [](QVContext& c) { c.SetSnap(1); }, {{"Context.Snap", "true"}}},
      {"handles twice",
       [](QVContext& c) {
         c.SetShowHandles(true);
         c.SetShowHandles(true);
       },
       {{"Context.ShowHandles", "true"}}},
      {"divisions match",
       [](QVContext& c) { c.SetDivisionsMatchNote(true); },
       {{"Context.DivisionsMatchNote", "true"}}},
      {"adjust lengths",
       [](QVContext& c) { c.SetAdjustNoteLengths(true); },
       {{"Context.AdjustNoteLengths", "true"}}},
      {"preview off is no change", [](QVContext& c) { c.SetPlayNoteWhenDragging(false); }, {}},
      {"triplets", [](QVContext& c) { c.SetUseTriplets(true); }, {{"Context.UseTriplets", "true"}}},
      {"division factor",
       [](QVContext& c) { c.SetDivisionFactor(0.5); },
       {{"Context.DivisionFactor", "0.500000"}}},
      {"NaN factor", [nan](QVContext& c) { c.SetDivisionFactor(nan); }, {}},
      {"ticks per division",
       [](QVContext& c) { c.SetTicksPerDivision(-60); },
       {{"Context.TicksPerDivision", "-60"}}},
      {"same ticks", [](QVContext& c) { c.SetTicksPerDivision(-60); }, {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Cleared before each step, so the comparison below covers that step's topics alone, their
    // number and order included.
    notifier.ClearRecords();
    step.apply(context);
    EXPECT_EQ(notifier.topics, step.expected);
  }
  EXPECT_EQ(context.GetSnap(), 1);
  // Still the 0.5 of the earlier step, so the NaN was dropped and not stored silently.
  EXPECT_EQ(context.GetDivisionFactor(), 0.5);
  EXPECT_EQ(context.GetTicksPerDivision(), -60);
  // The configuration follows the topics it listens to.
  EXPECT_TRUE(Config().GetBool("Preferences.ShowHandles", false));
}

// The limits are percentages, while the zoom is a factor of scale over divisor. With limits 10 and
// 400, 900 over 100 is 9.0, which is cut to 4.0; 5 over 100 is 0.05, which is raised to 0.1; 150
// over 100 is 1.5 and passes unchanged. A missing scale keeps the present zoom. The rows share one
// context, so 800 publishes nothing because 900 has already brought the zoom to 4.0.
TEST_F(ContextTest, ZoomIsClampedToTheDisplayLimitsAndPublishedOnChange) {
  Start();
  context.GetDisplaySettings().minimumZoom = 10;
  context.GetDisplaySettings().maximumZoom = 400;
  struct Case {
    std::optional<double> scale;
    double expected;
    Topics topics;
  } const cases[] = {
      {900.0, 4.0, {{"Zoom.Scale", "4.000000"}}}, {800.0, 4.0, {}},  // clamps to the same value
      {5.0, 0.1, {{"Zoom.Scale", "0.100000"}}},   {std::nullopt, 0.1, {}},
      {150.0, 1.5, {{"Zoom.Scale", "1.500000"}}},
  };
  for (const auto& row : cases) {
    // The -1 is only a label in the trace for the row without a scale.
    SCOPED_TRACE(row.scale.value_or(-1));
    notifier.ClearRecords();
    context.SetZoomScale(row.scale, 100);
    EXPECT_DOUBLE_EQ(context.GetZoomScale(), row.expected);
    EXPECT_EQ(notifier.topics, row.topics);
  }
  // Neither a zero divisor nor a scale that is no number changes anything.
  notifier.ClearRecords();
  // The first two calls have a bad divisor, the last two a bad scale with a good divisor. The
  // infinite scale must be refused before clamping, since the clamp would otherwise turn it into
  // the upper limit, 4.0.
  context.SetZoomScale(0.0, 0);
  context.SetZoomScale(2.0, 0);
  context.SetZoomScale(std::nan(""), 1);
  context.SetZoomScale(std::numeric_limits<double>::infinity(), 1);
  EXPECT_DOUBLE_EQ(context.GetZoomScale(), 1.5);
  EXPECT_TRUE(notifier.topics.empty());
}

TEST_F(ContextTest, LineGapAnnouncesItsPropertyOnlyWhenItChanges) {
  Start();
  int announced = 0;
  auto connection = notifier.Subscribe(PropertyType::LineGap, [&](PropertyType type) {
    if (type == PropertyType::LineGap) ++announced;
  });
  context.SetLineGap(120);
  context.SetLineGap(120);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(context.GetLineGap(), 120);
  // The handler holds a reference to a local counter, while the notifier belongs to the fixture
  // and outlives this function, so the subscription must end here.
  connection.disconnect();
}

TEST_F(ContextTest, StaveTitleSettersWriteTheirKeysAndNotifyNobody) {
  Start();
  context.SetTitlePosition(1);
  EXPECT_EQ(Config().GetString("Layout.StaveTitlePosition", "none"), "Below");
  // A position without a name is kept as a number in the context, but its configuration text
  // becomes empty.
  context.SetTitlePosition(7);
  EXPECT_EQ(context.GetTitlePosition(), 7);
  EXPECT_EQ(Config().GetString("Layout.StaveTitlePosition", "none"), "");
  context.SetRepeatStaveTitles(true);
  EXPECT_TRUE(Config().GetBool("Layout.RepeatStaveTitlesEachPage", false));

  // With no length set yet, 0 is no change, so the key stays unwritten and the read falls back to
  // -1.
  context.SetShortStaveTitleLength(0);
  EXPECT_EQ(Config().GetInt32("Layout.LengthShortStaveTitles", -1), -1);
  context.SetShortStaveTitleLength(12);
  EXPECT_EQ(Config().GetInt32("Layout.LengthShortStaveTitles", -1), 12);
  EXPECT_EQ(context.GetShortStaveTitleLength(), std::optional<int>(12));
  // Changes the key behind the context's back. Setting 12 again is compared with the context's own
  // 12, not with the configuration, so nothing is written and 99 survives.
  Config().SetInt32("Layout.LengthShortStaveTitles", 99);
  context.SetShortStaveTitleLength(12);
  EXPECT_EQ(Config().GetInt32("Layout.LengthShortStaveTitles", -1), 99);
  // After a real length, 0 is a change: the context then holds no length at all, while the key is
  // written as 0.
  context.SetShortStaveTitleLength(0);
  EXPECT_FALSE(context.GetShortStaveTitleLength());
  EXPECT_EQ(Config().GetInt32("Layout.LengthShortStaveTitles", -1), 0);
  EXPECT_TRUE(notifier.topics.empty());
}

TEST_F(ContextTest, PlainAccessorsAndTheirRules) {
  context.SetEditMode(1);
  // The setter returns the mode it replaces, so a caller can restore it later.
  EXPECT_EQ(context.SetEditMode(2), 1);
  EXPECT_EQ(context.GetEditMode(), 2);

  context.SetProductName("Quavermint Solo");
  EXPECT_EQ(context.GetProductName(), "Quavermint Solo - Not For Resale Beta Version 4.0");
  context.SetSongFileName("/home/u/Music/song.qvw");
  EXPECT_EQ(context.GetTitleText(),
            "Quavermint Solo - Not For Resale Beta Version 4.0 - /home/u/Music/song.qvw");
  EXPECT_EQ(context.GetSongFileBaseName(), "song.qvw");
  // Backslashes count as separators here as well as the slashes above. The path has 42 characters,
  // more than the 25 the title leaves for it, so it is shortened there; the 22 characters of the
  // earlier path appear whole.
  context.SetSongFileName("C:\\Scores\\a very long folder name\\tune.qvw");
  EXPECT_EQ(context.GetSongFileBaseName(), "tune.qvw");
  EXPECT_LE(context.GetTitleText().size(),
            context.GetProductName().size() + std::string(" - ").size() + 25);
  context.SetSongFileName("");
  EXPECT_TRUE(context.GetSongFileName().empty());

  // Only an address is needed, and no tab lies behind it. The test holds as long as the context
  // stores and returns the pointer without reading through it. Setting the same tab twice must
  // leave it chosen, not switch it off.
  int palette = 0;
  auto* tab = reinterpret_cast<GuitarTabDefinition*>(&palette);
  context.SetCurrentGuitarTab(tab);
  context.SetCurrentGuitarTab(tab);
  EXPECT_EQ(context.GetCurrentGuitarTab(), tab);
}

TEST_F(ContextTest, NotePreviewFollowsAllMidiOutput) {
  Start();
  // The flags are a live reference, so assigning to them changes the context without a setter.
  // With allMidiOutput on, note previews use the player's device, 3; with it off, they use their
  // own, 5.
  ControlFlags& flags = context.GetControlFlags();
  flags.playerDevice = 3;
  flags.notePlayerDevice = 5;
  flags.allMidiOutput = true;
  EXPECT_EQ(context.GetNotePlayDevice(), 3);
  flags.allMidiOutput = false;
  EXPECT_EQ(context.GetNotePlayDevice(), 5);
}

TEST_F(ContextTest, RecordsAreHandedOutAndTakenAsCopies) {
  Start();
  records::AddStaveArgs* before = context.GetStaveDefaults();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->spaceAbove, 4);
  // The copy has to be made before SetStaveDefaults, which replaces the record. Afterwards the old
  // pointer is compared but no longer read.
  records::AddStaveArgs changed = *before;
  changed.staveTitle = "Flute";
  context.SetStaveDefaults(changed);
  EXPECT_NE(context.GetStaveDefaults(), before);
  EXPECT_EQ(*context.GetStaveDefaults(), changed);

  const records::EditSelectedSettings fresh = context.GetEditSelectedSettings();
  EXPECT_EQ(fresh.midiPitch, "60");
  EXPECT_TRUE(fresh.beatValue.empty() && fresh.track.empty() && fresh.durationOffset.empty());
  EXPECT_FALSE(fresh.isStemDown || fresh.isHeadFlipped || fresh.isDrumNote || fresh.isTriplet ||
               fresh.isGraceNote);

  records::SelectFilterSettings select;
  select.lowBeat = "1:1:0";
  select.highPitchExtras[4] = "kept though no box fills it";
  select.addToExistingSelection = true;
  context.SetSelectFilterSettings(select);
  // Changing the caller's record after storing it, and further down the one read back, shows that
  // neither shares data with the context.
  select.lowBeat = "changed after storing";
  records::SelectFilterSettings stored = context.GetSelectFilterSettings();
  EXPECT_EQ(stored.lowBeat, "1:1:0");
  EXPECT_EQ(stored.highPitchExtras[4], "kept though no box fills it");
  stored.lowBeat = "changed after reading";
  EXPECT_EQ(context.GetSelectFilterSettings().lowBeat, "1:1:0");
}

TEST_F(ContextTest, FontsAreReplacedByCopies) {
  Start();
  Font font{LogFont{.height = -24}};
  context.SetFont(&font);
  // The setter takes a pointer but must copy the font: the caller's later change to -10 may not
  // reach the context, which keeps -24.
  font.SetHeight(-10);
  EXPECT_EQ(context.GetFont().GetHeight(), -24);
}

TEST_F(ContextTest, FiltersLoadWithDefaultsForABrokenSetAndSaveBack) {
  // Flags are read as binary digits, so "101" gives 5. The digit 2 is not binary, and this one bad
  // value makes the whole Record set fall back to the default filter, although its other key is
  // readable.
  Start(
      "[Filters.Play]\nFlags = \"101\"\n"
      "[Filters.Record]\nControlChanges = \"2\"\nOverrideControlChange = \"indeterminate\"\n");
  context.LoadRecordSettings();
  ASSERT_EQ(context.GetFilters().size(), 8u);
  EXPECT_EQ(context.GetFilters().at(FilterList::Type::Play).flags.to_ulong(), 0b101u);
  EXPECT_EQ(context.GetFilters().at(FilterList::Type::Record), Filter{});
  ASSERT_NE(context.GetRecordBufferSettings(), nullptr);
  EXPECT_EQ(context.GetRecordBufferSettings()->ToString(), "noOfBuffers 2 sizeOfBuffer 10240");
  EXPECT_EQ(context.GetDragNotePlayDuration(), 24);

  // An empty optional is written as "indeterminate", and that text is read back as an empty
  // optional, so the third state survives a save and a load.
  context.GetFilters()[FilterList::Type::Paste].overrideControlChange.reset();
  context.SaveFilters();
  EXPECT_EQ(Config().GetString("Filters.Paste.OverrideControlChange", ""), "indeterminate");
  context.LoadFilters();
  EXPECT_FALSE(context.GetFilters().at(FilterList::Type::Paste).overrideControlChange);
}

// The division is the crotchet divided by the gap, and a minim is two crotchets: 480 with a gap of
// 4 gives a division of 120 and a minim of 960. A gap below 1 counts as 1. A crotchet of 0 is
// replaced by the default of 240, not raised to 1.
TEST_F(ContextTest, LimitsSetTheCrotchetOfNewSongsTheDivisionsAndTheDurationNames) {
  struct Row {
    const char* name;
    const char* toml;
    Tick crotchet;
    Tick division;
    Tick minim;
  };
  const Row rows[] = {
      {"defaults", "", 240, 240, 480},
      {"configured", "[Limits]\nCrotchetDuration = 480\nDivisionGap = 4\n", 480, 120, 960},
      {"a gap below 1 is 1", "[Limits]\nDivisionGap = 0\n", 240, 240, 480},
      {"no crotchet below a tick", "[Limits]\nCrotchetDuration = 0\n", 240, 240, 480},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a context of its own, so no limit carries over from the row before. It has
    // neither display list nor layout, and SetupNewDocument has to manage without them.
    QVContext fresh;
    const fs::path file = folder.path / "Limits.toml";
    std::ofstream{file} << row.toml;
    fresh.InitConfiguration(&notifier, folders, file);
    fresh.MakeOwnedObjects();
    fresh.LoadLimits();
    EXPECT_EQ(fresh.GetCrotchetDuration(), row.crotchet);
    EXPECT_EQ(fresh.GetTicksPerDivision(), row.division);
    ASSERT_NE(fresh.GetNoteDurationNames(), nullptr);
    EXPECT_EQ(fresh.GetNoteDurationNames()->DurationOfName("Minim"), row.minim);
    fresh.SetupNewDocument();
    EXPECT_EQ(fresh.GetSong()->GetCrotchetDuration(), row.crotchet);
  }
}

TEST_F(ContextTest, ColoursLoadFromTheConfigurationAndSaveBack) {
  // Only red is given, and green and blue keep their default of 255. A component is stored in
  // eight bits, so 300 becomes 300 - 256 = 44. Saving writes that 44 back in place of the 300.
  Start("[Colors.PageColor]\nred = 300\n");
  context.LoadColours();
  EXPECT_EQ(context.GetPageColour(), MakeColorRef(44, 255, 255));
  EXPECT_EQ(context.GetHighlightColour(), MakeColorRef(0, 0, 255));
  context.SetMarginColour(MakeColorRef(1, 2, 3));
  context.SaveColours();
  EXPECT_EQ(Config().GetInt32("Colors.MarginColor.green", 0), 2);
  EXPECT_EQ(Config().GetInt32("Colors.PageColor.red", 0), 44);
}

TEST_F(ContextTest, PlayerStatusFollowsAnnouncementsFromAnyThread) {
  Start();
  // The context learns of the status only through this subscription, so it must come before the
  // announcements.
  context.SubscribeToPlayerStatus();
  std::thread timer([this] { notifier.Notify(PlayerStatus::Playing); });
  // Joining before the read avoids a race. The status must be there at once, so the announcement
  // has to reach the context on the notifying thread and not wait for a later event loop.
  timer.join();
  EXPECT_EQ(context.GetPlayerStatus(), static_cast<int>(PlayerStatus::Playing));
  notifier.Notify(PlayerStatus::Paused);
  EXPECT_EQ(context.GetPlayerStatus(), static_cast<int>(PlayerStatus::Paused));
}

// What SetupNewDocument leaves in the song's globals: (class name, tick, value) rows.
std::vector<std::tuple<std::string, Tick, int>> Globals(const ISong& song) {
  // A time signature is packed into one number as ten times the numerator plus the denominator, so
  // 4/4 gives 44. Objects of other classes are left out, so rows that match do not prove that the
  // globals hold nothing else.
  std::vector<std::tuple<std::string, Tick, int>> rows;
  for (const auto& [key, object] : song.GetGlobalsList()) {
    if (const auto* sig = dynamic_cast<const TimeSig*>(object.get())) {
      rows.emplace_back("TimeSig", sig->GetTick(),
                        sig->GetNumerator() * 10 + sig->GetDenominator());
    } else if (const auto* tempo = dynamic_cast<const Tempo*>(object.get())) {
      rows.emplace_back("Tempo", tempo->GetTick(), tempo->GetTempo());
    }
  }
  return rows;
}

TEST_F(ContextTest, ANewDocumentWithTheDefaultStepsHasMetreTempoAndPageOne) {
  Start("[Layout]\nStaveTitlePosition = \"Left\"\n");
  // The page, zoom, titles and display objects are set to other values first, so that the checks
  // below can tell a reset from a value that was never touched.
  context.SetCurrentPage(7);
  context.SetZoomScale(3.0, 1);
  context.SetSongTitle("Old");
  context.SetComposer("Someone");
  displayList->needsRebuild = true;
  displayList->objects.resize(3);
  const auto previous = context.GetSong();
  notifier.ClearRecords();

  context.SetupNewDocument();

  ASSERT_NE(context.GetSong(), nullptr);
  EXPECT_NE(context.GetSong(), previous);
  EXPECT_EQ(Globals(*context.GetSong()), (std::vector<std::tuple<std::string, Tick, int>>{
                                             {"TimeSig", 0, 44}, {"Tempo", 0, 120}}));
  EXPECT_EQ(context.GetCurrentPage(), 1);
  EXPECT_EQ(context.GetZoomScale(), 1.0);
  EXPECT_EQ(context.GetLineGap(), 100);
  EXPECT_EQ(context.GetWidthFactor(), 100);
  // LoadLimits has not run, so the division comes from the constructor's crotchet of 120 and not
  // from the 240 of a loaded configuration.
  EXPECT_EQ(context.GetTicksPerDivision(), 120);
  EXPECT_EQ(context.GetSongTitle(), "Untitled Composition");
  EXPECT_EQ(context.GetComposer(), "");
  EXPECT_EQ(context.GetTitlePosition(), 2);
  EXPECT_EQ(displayList->flushes, 1);
  EXPECT_EQ(context.GetDisplayObjectCount(), 0u);
  // The comparison is exact: resetting the zoom and the titles publishes no topic, and only the
  // division is announced.
  EXPECT_EQ(notifier.topics, (Topics{{"Context.TicksPerDivision", "120"}}));
}

TEST_F(ContextTest, ANewDocumentWithNoTestStepsIsEmptyAndLeavesPageAndViews) {
  // With FileNewTest at 0 there is no metre, tempo, page change or flush. The song, titles and
  // zoom are still renewed, which shows that these do not depend on the test steps.
  Start(
      "[Debug]\nFileNewTest = 0\n[Files]\nReadDivisionSetting = false\n"
      "[Layout]\nStaveTitlePosition = \"below\"\n");
  context.SetCurrentPage(7);
  context.SetZoomScale(3.0, 1);
  context.SetSongTitle("Old");
  context.SetLineGap(80);
  displayList->objects.resize(3);

  context.SetupNewDocument();

  ASSERT_NE(context.GetSong(), nullptr);
  EXPECT_TRUE(Globals(*context.GetSong()).empty());
  EXPECT_EQ(context.GetCurrentPage(), 7);
  EXPECT_EQ(displayList->flushes, 0);
  EXPECT_EQ(context.GetDisplayObjectCount(), 3u);
  EXPECT_EQ(context.GetSongTitle(), "Untitled Composition");
  EXPECT_EQ(context.GetZoomScale(), 1.0);
  EXPECT_EQ(context.GetLineGap(), 80);
  EXPECT_EQ(context.GetTicksPerDivision(), 0);
  // The names are case-sensitive: "Below" is the text written for position 1, but the lower-case
  // form is not recognised and gives 3.
  EXPECT_EQ(context.GetTitlePosition(), 3);  // unknown text
}

TEST_F(ContextTest, ANewStaveComesWithItsClefOnceAsOneUndoableOperation) {
  Start();
  context.SetupNewDocument();
  auto song = context.GetSong();
  // Counted after the new document exists, so that whatever its setup recorded does not matter to
  // the comparison.
  const auto undoBefore = context.GetUndoManager()->GetUndo().UndoCount();
  test::FakePageWindow window;

  context.SubscribeToPlayerStatus();
  // While the player runs, inserting must do nothing at all, neither add a stave nor record an
  // operation. The same call succeeds once Stopped has been announced.
  notifier.Notify(PlayerStatus::Playing);
  context.InsertNewStave(&window, 1, "Add Stave");
  EXPECT_TRUE(song->GetStaves().empty());
  EXPECT_EQ(context.GetUndoManager()->GetUndo().UndoCount(), undoBefore);
  notifier.Notify(PlayerStatus::Stopped);

  context.InsertNewStave(&window, 1, "Add Stave");
  ASSERT_EQ(song->GetStaves().size(), 1u);
  const auto stave = song->GetStaves().front();
  // The name follows the position passed in plus one, not the number of staves: position 1 gives 2
  // although this is the song's first stave.
  EXPECT_EQ(stave->GetName(), "Untitled Stave 2");
  int clefs = 0;
  // The clef lives in the key signature list. The cast picks out clefs, and each hit adds one.
  for (const auto& [key, object] : song->GetKeySigList())
    clefs += dynamic_cast<Clef*>(object.get()) != nullptr;
  EXPECT_EQ(clefs, 1);
  EXPECT_TRUE(displayList->needsRebuild);
  EXPECT_EQ(window.invalidations, std::vector<bool>{false});
  EXPECT_EQ(context.GetUndoManager()->GetUndo().GetUndoName(), "Add Stave");

  // A single undo has to remove both the stave and its clef, and a single redo has to restore
  // both. Were they recorded as two operations, one of the lists would still be filled after the
  // undo.
  song->Undo();
  EXPECT_TRUE(song->GetStaves().empty());
  EXPECT_TRUE(song->GetKeySigList().empty());
  song->Redo();
  EXPECT_EQ(song->GetStaves().size(), 1u);
  EXPECT_EQ(song->GetKeySigList().size(), 1u);
}

TEST_F(ContextTest, TheStateDumpHasOneSortedTextPerField) {
  EXPECT_THROW((void)context.DumpState(), std::logic_error);
  Start();
  // Modes and positions without a name appear as empty text in the dump, which is why 3 and 4 are
  // chosen here.
  context.SetEditMode(3);
  context.SetTitlePosition(4);
  // Widens the limits so that 1.5, or 150 percent, is stored unclamped.
  context.GetDisplaySettings().minimumZoom = 10;
  context.GetDisplaySettings().maximumZoom = 400;
  context.SetZoomScale(1.5, 1);
  context.GetControlFlags().playerDevice = 4;
  // The total below is exact, so a field added to the context or to a dumped record has to be
  // counted there too.
  const auto state = context.DumpState();
  // Every field of the context and its records.
  EXPECT_EQ(state.size(), 251u);
  EXPECT_EQ(state.begin()->first, "abortPrint");
  EXPECT_EQ(state.rbegin()->first, "zoomScale");
  EXPECT_LT(std::distance(state.begin(), state.find("activeUnitName")),
            std::distance(state.begin(), state.find("activeUnitsToQvUnits")));
  const std::pair<const char*, const char*> texts[] = {
      {"editMode", ""},
      {"titlePosition", ""},
      {"zoomScale", "1.500000"},
      {"editSelected_isStemDown", "nullopt"},
      {"editSelected_midiPitch", "60"},
      {"currentGuitarTab", "<unknown>"},
      {"currentSymbol", "<unknown>"},
      {"songTitle", "Untitled Composition"},
      {"playerStatus", "Stopped"},
      {"snap", "Off"},
      {"highlightColour", "0"},
      {"flags_playerDevice", "4"},
      {"flags_defaultClef", "Treble"},
      {"flags_ScrollerLine", "(-2, 2)"},
      {"addStave_spaceAbove", "4"},
      {"addStave_selectNotes", "nullopt"},
      {"recordBuffer", "<unknown>"},
      {"noteNames", "<unknown>"},
      {"currentTool_noteType", "<unknown>"},
      {"currentTool_timeSig", "<unknown>"},
  };
  for (const auto& [key, text] : texts) {
    SCOPED_TRACE(key);
    // Stops with the key in the trace; without it, at would throw for a missing key.
    ASSERT_TRUE(state.contains(key));
    EXPECT_EQ(state.at(key), text);
  }
  // The entries are joined by commas, so 128 commas stand for 129 entries.
  EXPECT_EQ(std::count(state.at("recordPatchList").begin(), state.at("recordPatchList").end(), ','),
            128);
}

using StateDumpDefinitions = ContextTest;

// The alias keeps the fixture but lists this test under a suite name of its own.
TEST_F(StateDumpDefinitions, TheLoadedSymbolsAndTabsAndTheChosenOnesAreDumped) {
  Start();
  auto& symbols = context.GetSymbolDefinitions();
  auto& tabs = context.GetGuitarTabDefinitions();
  for (const char* title : {"a tempo", "Coda"}) {
    symbols.push_back(std::make_shared<SymbolDefinition>(title, "F", 12, u"x", geom::Point<int>{}));
    tabs.push_back(std::make_shared<GuitarTabDefinition>(title, title, "", ""));
  }
  // The lists hold shared pointers, so a chosen definition stays where it is even if its list
  // grows. The last symbol and the first tab are chosen so that a dump that simply took the first
  // of each list would fail.
  context.SetCurrentSymbol(symbols.back().get());
  context.SetCurrentGuitarTab(tabs.front().get());
  const auto state = context.DumpState();
  EXPECT_EQ(state.at("currentSymbol"), symbols.back()->ToString());
  EXPECT_EQ(state.at("currentGuitarTab"), tabs.front()->ToString());
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the first symbol followed by a separator.
  EXPECT_EQ(state.at("symbols").rfind(symbols.front()->ToString() + ", ", 0), 0U);
  EXPECT_NE(state.at("guitarTabs").find(", " + tabs.back()->ToString()), std::string::npos);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The parent folders may not exist yet. Binary mode keeps line ends and bytes such as 0xD5
  // exactly as given.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(ContextTest, SupportFilesLoadTheProgramCopyThenTheUsersOverIt) {
  const fs::path shipped = folder.path / "support";
  WriteFile(shipped / "patch.lst", "Quavermint Patch File\n\nPiano\nOrgan\n");
  WriteFile(shipped / "record.lst", "Quavermint Record Patch File\n\nMy Organ\nX\nPiano\n");
  // Without the blank line after the heading the file counts as broken, and the list falls back to
  // plain numbers, just as it does for the missing drum file.
  WriteFile(shipped / "controls.lst", "Quavermint Control Changes File\nno blank line\n");
  WriteFile(shipped / "qv_tabs.lst", "Quavermint Guitar Tab File\n[C]\nC\n\xD5\n[D]\nD\n\xD5\n");
  WriteFile(
      shipped / "symbols.json",
      R"({"quavermintSymbolMap": [{"name": "Coda", "font": "F", "pointSize": 12, "string": "C", "xOffset": 0, "yOffset": 0},
                {"name": "Fine", "font": "F", "pointSize": 12, "string": "Fine", "xOffset": 0, "yOffset": 0}]})");
  Start();
  // The user's support folder is asked for only after this call, so the user's files are written
  // after the start and the shipped ones can be written before it.
  folders.Setup(&Config());
  const fs::path own = folders.GetUserSupportFolder();
  // An empty path would make the files below relative and put them in the working directory.
  ASSERT_FALSE(own.empty());
  // The empty line stands for patch 0 and leaves the shipped "Piano" alone; "My Organ" then
  // replaces "Organ" as patch 1.
  WriteFile(own / "patch.lst", "Quavermint Patch File\n\n\nMy Organ\n");
  WriteFile(own / "qv_tabs.lst", "Quavermint Guitar Tab File\n[D]\nMy D\n\xD5\n[E]\nE\n\xD5\n");
  WriteFile(
      own / "symbols.json",
      R"({"quavermintSymbolMap": [{"name": "Coda", "font": "F", "pointSize": 30, "string": "C", "xOffset": 0, "yOffset": 0}]})");

  context.LoadSupportFiles();

  const auto patches = context.GetPatchList();
  ASSERT_EQ(patches.size(), 128u);
  EXPECT_EQ(patches[0], "Piano");
  EXPECT_EQ(patches[1], "My Organ");
  EXPECT_EQ(patches[2], "2");
  EXPECT_EQ(context.GetDrumList(), io::NumberedNames(128));           // no file
  EXPECT_EQ(context.GetControlChangeList(), io::NumberedNames(128));  // a broken file
  const RecordPatchMap& map = context.GetRecordPatchMap();
  ASSERT_EQ(map.size(), 129u);
  // Record names are looked up in the merged patch list. "My Organ" is entry 0 and finds patch 1,
  // a name that only the user's file supplies. "X" matches nothing and keeps its own number, 1.
  // "Piano" is entry 2 and finds patch 0. Entry 3 has no line and stays 3.
  EXPECT_EQ(map[0].patch, 1);
  EXPECT_EQ(map[1].patch, 1);
  EXPECT_EQ(map[2].patch, 0);
  EXPECT_EQ(map[3].patch, 3);

  const auto& tabs = context.GetGuitarTabDefinitions();
  // Definitions are matched by name: the user's D takes the place of the shipped one, and E, which
  // is new, goes to the end.
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0]->GetName(), "C");
  EXPECT_EQ(tabs[1]->GetTitle(), "My D");
  EXPECT_EQ(tabs[2]->GetName(), "E");
  const auto& symbols = context.GetSymbolDefinitions();
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]->GetPointSize(), 30);
  EXPECT_EQ(symbols[1]->GetListingTitle(), "Fine");

  EXPECT_EQ(Config().GetString("Patches.PatchFile", ""), "patch.lst");
  EXPECT_EQ(Config().GetString("Patches.SymbolFile", ""), "symbols.json");
  // Compared as paths and not as text, so a different separator style does not matter.
  EXPECT_EQ(fs::path(Config().GetString("Directories.SupportFiles", "")), shipped);
  EXPECT_EQ(fs::path(Config().GetString("Directories.ConfigFiles", "")), folder.path);
}

TEST_F(ContextTest, TheShippedSupportFilesLoad) {
  // The single quotes make this a TOML literal string, in which backslashes in a path are not read
  // as escapes.
  Start(fmt::format("[Directories]\nSupportFiles = '{}'\n",
                    (qv::test::SourceDir() / "support" / "support").string()));
  folders.Setup(&Config());
  context.LoadSupportFiles();
  EXPECT_EQ(context.GetPatchList().front(), "Acoustic Grand Piano");
  EXPECT_EQ(context.GetDrumList()[38], "Acoustic Snare");
  EXPECT_EQ(context.GetControlChangeList()[10], "Pan");
  EXPECT_EQ(context.GetRecordPatchMap()[128].patch, 128);  // "Percussion" names no patch
  EXPECT_EQ(context.GetRecordPatchMap()[40].patch, 40);
  // These two counts follow the shipped files and must change whenever a tab or symbol is added or
  // removed there.
  EXPECT_EQ(context.GetGuitarTabDefinitions().size(), 18u);
  EXPECT_EQ(context.GetSymbolDefinitions().size(), 27u);
}

}  // namespace
}  // namespace qv
