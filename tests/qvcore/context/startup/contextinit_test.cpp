/*
 * Starts a QVContext through Init against a settings file in a temporary folder, with fake folders
 * and a recording message box, and then looks at what the context holds. A test writes the
 * settings first, calls Init, and reads the results through the context, the file on disk or the
 * count of MIDI choices. The tests cover a first and a second start, settings at and beyond their
 * limits, broken files and a save that fails. The last test presses note keys on a started context
 * and checks the marker's step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "notifier/notifier.h"
#include "paths/testpaths.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/io/fakeplatform.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/io/ifolderholder.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "qvcore/view/currenttoolproperties.h"
#include "qvcore/view/itoolholder.h"
#include "qvcore/view/markerarithmetic.h"
#include "support/tempfolder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Folders inside root; every question is left unanswered.
test::FakePlatform FoldersIn(const fs::path& root) {
  test::FakePlatform platform;
  platform.localAppData = root / "config";
  platform.music = root / "Music";
  platform.executable = root / "bin" / "quavermint";
  return platform;
}

// A context started as the program starts it, on the source tree's shipped files and a
// settings file of the test's own.
class ContextInitTest : public ::testing::Test {
 public:
  fs::path ConfigFile() const { return folder.path / "Quavermint.toml"; }
  // Replaces the whole file. The text passed in follows the Directories table, so it must open
  // with a table header of its own, or its keys would be read as part of Directories.
  void WriteSettings(const std::string& toml) const {
    std::ofstream{ConfigFile()} << "[Directories]\nConfigFiles = \"" << kSupportRoot << "\"\n"
                                << toml;
  }
  // Without a port GetListenPort stays empty. The services point at members of the fixture, and
  // the callback only counts how often the MIDI choice is asked for.
  void Init(std::optional<int> port = std::nullopt) {
    const StartupServices services{
        &notifier, nullptr, &messageBox, &folders, [this] { ++midiChoices; }, {}};
    context->Init(ConfigFile(), services, port, 0, LoggingOptions{"off", "off", false, ""});
  }
  IConfig& Config() { return *context->GetConfig(); }
  // Lists metres and tempos in the order of the song's global list and leaves out other objects. A
  // metre is packed into one number, numerator times ten plus denominator: 4/4 gives 44 and 3/4
  // gives 34, which is clear only for denominators below ten.
  std::vector<std::tuple<std::string, Tick, int>> Globals() {
    std::vector<std::tuple<std::string, Tick, int>> rows;
    for (const auto& [key, object] : context->GetSong()->GetGlobalsList()) {
      if (const auto* sig = dynamic_cast<const TimeSig*>(object.get())) {
        rows.emplace_back("TimeSig", sig->GetTick(),
                          sig->GetNumerator() * 10 + sig->GetDenominator());
      } else if (const auto* tempo = dynamic_cast<const Tempo*>(object.get())) {
        rows.emplace_back("Tempo", tempo->GetTick(), tempo->GetTempo());
      }
    }
    return rows;
  }

  static inline const std::string kSupportRoot = (qv::test::SourceDir() / "support").string();
  // The order of the members matters: platform is built from folder.path, folders from platform
  // and user, and context comes after the objects Init hands it, so it is destroyed before them.
  test::TempFolder folder;
  Notifier notifier;
  test::RecordingMessageBox messageBox;
  test::FakePlatform platform = FoldersIn(folder.path);
  test::FakeUser user;
  io::FolderManager folders{&platform, &user, platform.executable};
  std::unique_ptr<QVContext> context = std::make_unique<QVContext>();
  int midiChoices = 0;
};

// With no version in the file, the first start asks for the MIDI choice and stores the running
// version. The second start reads that same file, finds the version equal and does not ask again,
// so the count stays at 1.
TEST_F(ContextInitTest, AFirstStartRunsEveryStepAndTheNextOnlyCopiesTheUserFolders) {
  WriteSettings("");
  Init();
  EXPECT_EQ(midiChoices, 1);
  EXPECT_EQ(Config().GetString("Configure.VersionNumberOfLastRun", ""), "4.0.192.0");
  // On the disk at once, not only at shut-down.
  EXPECT_NE(test::ReadFileBytes(ConfigFile()).find("4.0.192.0"), std::string::npos);
  EXPECT_NE(context->GetPatchList().at(0), "0");  // the shipped name list
  EXPECT_EQ(context->GetCrotchetDuration(), 240);
  EXPECT_EQ(context->GetSong()->GetCrotchetDuration(), 240);
  // The configured metre and tempo, no hard-coded 2/8.
  EXPECT_EQ(Globals(), (std::vector<std::tuple<std::string, Tick, int>>{{"TimeSig", 0, 44},
                                                                        {"Tempo", 0, 120}}));
  EXPECT_EQ(context->GetTicksPerDivision(), 240);
  EXPECT_EQ(context->GetPageSize().GetPaperSize(), (geom::Size<int>{10500, 14850}));
  EXPECT_EQ(context->GetLineGap(), 100);
  EXPECT_EQ(context->GetNumFilesToDisplay(), 5u);
  EXPECT_EQ(context->GetActiveUnitName(), "mm");
  EXPECT_FALSE(context->GetListenPort());
  EXPECT_NO_THROW((void)context->GetDisplayList());
  // What the code above the model asks for, reached through the context's interface.
  IQVContext& asked = *context;
  EXPECT_EQ(&LayoutOf(asked), &context->GetLayout());
  EXPECT_EQ(&io::FoldersOf(asked), &folders);
  EXPECT_EQ(ToolPropertiesOf(asked), nullptr);
  EXPECT_EQ(CurrentToolOf(asked), nullptr);
  // Ends the first context before the second one starts on the same settings file.
  context.reset();
  EXPECT_TRUE(fs::exists(ConfigFile()));

  context = std::make_unique<QVContext>();
  Init(7000);
  EXPECT_EQ(midiChoices, 1);
  EXPECT_EQ(context->GetListenPort(), 7000);
}

// Each row is one settings text and one check. The file list size is held between 0 and 10, so 25
// gives 10 and -3 gives 0. A division gap of 0 leaves 240 ticks to a division, and 1000 gives 1
// rather than 0. Units must equal 1270 exactly to mean inches. A version that is malformed, or
// even higher than the current one, counts as changed and asks for the MIDI choice.
TEST_F(ContextInitTest, SettingsReachTheContextWithinTheirLimits) {
  struct Row {
    const char* name;
    std::string toml;
    std::function<void(ContextInitTest&)> check;
  } const rows[] = {
      {"division gap 0", "[Limits]\nDivisionGap = 0\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.context->GetTicksPerDivision(), 240); }},
      {"division gap above the crotchet", "[Limits]\nDivisionGap = 1000\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.context->GetTicksPerDivision(), 1); }},
      {"file list 25", "[Preferences]\nFileListSize = 25\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.context->GetNumFilesToDisplay(), 10u); }},
      {"file list -3", "[Preferences]\nFileListSize = -3\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.context->GetNumFilesToDisplay(), 0u); }},
      {"inches", "[Preferences]\nUnits = 1270.0\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.context->GetActiveUnitName(), "inches"); }},
      {"not quite inches", "[Preferences]\nUnits = 1270.5\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.context->GetActiveUnitName(), "mm"); }},
      {"title position below", "[Layout]\nStaveTitlePosition = \"below\"\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.context->GetTitlePosition(), 3); }},
      {"crotchet 480 before the song", "[Limits]\nCrotchetDuration = 480\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.context->GetSong()->GetCrotchetDuration(), 480); }},
      {"crotchet 0 falls back before the song", "[Limits]\nCrotchetDuration = 0\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.context->GetSong()->GetCrotchetDuration(), 240); }},
      {"metre 3/4", "[Defaults.TimeSig]\nNumerator = 3\nDenominator = 4\n",
       [](ContextInitTest& t) { EXPECT_EQ(std::get<2>(t.Globals().front()), 34); }},
      {"malformed version counts as changed", "[Configure]\nVersionNumberOfLastRun = \"4.0\"\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.midiChoices, 1); }},
      {"current version", "[Configure]\nVersionNumberOfLastRun = \"4.0.192.0\"\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.midiChoices, 0); }},
      {"higher version", "[Configure]\nVersionNumberOfLastRun = \"5.0.0.0\"\n",
       [](ContextInitTest& t) { EXPECT_EQ(t.midiChoices, 1); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The previous context is destroyed here, before the file is rewritten, so whatever it might
    // save on its way out cannot replace the settings of this row.
    context = std::make_unique<QVContext>();
    // The count belongs to the fixture and would otherwise carry over from the row before.
    midiChoices = 0;
    WriteSettings(row.toml);
    Init();
    row.check(*this);
  }
}

// Init must throw instead of falling back to defaults, since a later save of those would wipe out
// what the user wrote.
TEST_F(ContextInitTest, ACorruptSettingsFileStopsTheStartAndStaysByteIdentical) {
  const std::string corrupt = "[Limits\nDivisionGap = = 3\n\xff\xfe";
  std::ofstream{ConfigFile(), std::ios::binary} << corrupt;
  EXPECT_ANY_THROW(Init());
  // Destroyed before the comparison, so a write made while the context goes away would be caught
  // too.
  context.reset();
  EXPECT_EQ(test::ReadFileBytes(ConfigFile()), corrupt);
}

TEST_F(ContextInitTest, BrokenOptionalFilesWarnAndTheStartGoesOn) {
  const fs::path root = folder.path / "shipped";
  fs::create_directories(root / "support");  // no fonts folder
  std::ofstream{root / "support" / "qv3symbols_fontmap.json"} << "{ not json";
  // Written directly because WriteSettings would point ConfigFiles at the real support folder
  // instead of the broken one.
  std::ofstream{ConfigFile()} << "[Directories]\nConfigFiles = \"" << root.string() << "\"\n"
                              << "[Filters.Play]\nFlags = \"01x\"\n";
  // The symbol map is reached without an object and may already be filled by an earlier start, so
  // the test compares it with its former state and not with an empty map.
  const auto before = FontUtils::GetSymbolMap();
  EXPECT_NO_THROW(Init());
  EXPECT_EQ(FontUtils::GetSymbolMap(), before);
  EXPECT_EQ(context->GetPatchList().at(5), "5");  // numbered fallback
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(ContextInitTest, ASaveThatFailsIsLoggedAndShownOnce) {
  WriteSettings("");
  Init();
  // A folder where the file was: the file can no longer be replaced.
  fs::remove(ConfigFile());
  // The entry inside matters: an empty folder could simply be removed, one with content cannot.
  fs::create_directories(ConfigFile() / "in the way");
  EXPECT_NO_THROW(notifier.Notify("Config.ImportantChange", ""));
  // This save fails as well, but the user must not be shown a second message.
  EXPECT_NO_THROW(notifier.Notify("Config.ImportantChange", ""));
  ASSERT_EQ(messageBox.shown.size(), 1u);
  // Compares the beginning only, as the rest of the message is not fixed here.
  EXPECT_EQ(messageBox.shown[0].text.rfind("Unable to save the settings to ", 0), 0u);
}

// The note keys and I (divisions follow the note length) on the started program's context:
// the marker steps by the note the toolbar shows while the divisions follow it, and keeps its
// step while they do not.
using DivisionsFollowTest = ContextInitTest;

TEST_F(DivisionsFollowTest, RightStepsByTheNoteShownWhileTheDivisionsFollowIt) {
  WriteSettings("");
  Init();
  // Made and handed over after the start, as the program does.
  CurrentToolProperties properties(context.get(), &notifier);
  // The context keeps working with this local object, so it has to be detached before the test
  // ends.
  context->SetCurrentToolProperties(&properties);
  // Negative, so the two key presses cannot be taken for one of the note types below.
  constexpr int kI = -1;
  constexpr int kDot = -2;
  constexpr int kSemiQuaver = 2, kQuaver = 3, kCrotchet = 4, kMinim = 5;
  struct Row {
    const char* keys;
    std::vector<int> presses;
    bool follows;
    Tick step;
  };
  const Row rows[] = {
      {"4 I 3 I", {kQuaver, kI, kCrotchet, kI}, true, 240},
      {"4 I 3", {kQuaver, kI, kCrotchet}, false, 120},
      {"4 I 3 . I", {kQuaver, kI, kCrotchet, kDot, kI}, true, 240},
      {"minim I semiquaver I", {kMinim, kI, kSemiQuaver, kI}, true, 60},
      {"3 I I", {kCrotchet, kI, kI}, true, 240},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    // The rows share one context and toolbar, so each begins with an undotted minim and the
    // divisions following it.
    properties.SetDot(0);
    properties.SetNoteType(kMinim);
    ASSERT_TRUE(context->GetDivisionsMatchNote());
    for (const int press : row.presses) {
      if (press == kI) {
        context->SetDivisionsMatchNote(!context->GetDivisionsMatchNote());
      } else if (press == kDot) {
        properties.NextDot();
      } else {
        properties.SetNoteType(press);
      }
    }
    EXPECT_EQ(context->GetDivisionsMatchNote(), row.follows);
    // The step is worked out from the context's three current values, so the test sees what the
    // marker would really move by.
    EXPECT_EQ(MarkerStepWidth(context->GetTicksPerDivision(), context->GetDivisionFactor(),
                              context->GetUseTriplets()),
              row.step);
    // Puts back the state the next row asserts at its start.
    if (!context->GetDivisionsMatchNote()) context->SetDivisionsMatchNote(true);
  }
  // properties is destroyed at the end of this function, while the context lives on in the
  // fixture.
  context->SetCurrentToolProperties(nullptr);
}

}  // namespace
}  // namespace qv
