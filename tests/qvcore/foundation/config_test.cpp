/*
 * Checks a settings store that holds a TOML tree addressed by dotted keys: what its getters
 * convert or refuse, what its setters overwrite, and how the tree reaches a file and comes back.
 * Most tests build a Config with a null notifier, fill it through LoadText or the setters, then
 * read with a default that tells a refused value from a converted one, or compare the Saved text.
 * The tests that touch the disk each use their own folder under the test directory, emptied before
 * use and removed at the end. The last two pass a real Notifier, declared first so that it
 * outlives the stores subscribed to it.
 */
#include "qvcore/foundation/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <toml++/toml.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "notifier/notifier.h"

namespace qv {
namespace {

// Replaces the whole tree, so nothing set before the call survives it; text that does not parse
// throws.
void LoadText(Config& config, const std::string& text) {
  std::istringstream in(text);
  config.Load(in);
}

// Renders the tree as Save writes it. The text ends without a newline, so exact comparisons leave
// it out.
std::string Saved(const Config& config) {
  std::ostringstream out;
  config.Save(out);
  return out.str();
}

// Every integer getter reads the value under A.B with default 7.
TEST(ConfigTest, IntegerGettersConvertWithinTheirRange) {
  // The result columns are 64 bits wide so that 4294967295 and -32769 both fit.
  struct Row {
    const char* name;
    const char* value;
    std::int64_t int32, uint8, int16, uint32;
  };
  // A 7 means that the getter refused the value and gave its default. An integer must fit the
  // target type: 256 is too large for uint8 but fine for int16, and -1 is refused by both unsigned
  // getters. A float converts when it is whole and in range, so 3.0 gives 3 and 3.5 gives 7.
  // Booleans count as 1 and 0, while text is not parsed.
  const Row rows[] = {
      {"integer", "3", 3, 3, 3, 3},
      {"whole float", "3.0", 3, 3, 3, 3},
      {"fraction", "3.5", 7, 7, 7, 7},
      {"text", "\"3\"", 7, 7, 7, 7},
      {"true", "true", 1, 1, 1, 1},
      {"false", "false", 0, 0, 0, 0},
      {"minus one", "-1", -1, 7, -1, 7},
      {"byte top", "255", 255, 255, 255, 255},
      {"past byte", "256", 256, 7, 256, 256},
      {"past int16", "32768", 32768, 7, 7, 32768},
      {"below int16", "-32769", -32769, 7, 7, 7},
      {"past int32", "2147483648", 7, 7, 7, 2147483648},
      {"uint32 top", "4294967295", 7, 7, 7, 4294967295},
      {"past uint32", "4294967296", 7, 7, 7, 7},
      {"big whole float", "4294967295.0", 7, 7, 7, 4294967295},
      {"infinity", "inf", 7, 7, 7, 7},
      {"not a number", "nan", 7, 7, 7, 7},
      {"array", "[1]", 7, 7, 7, 7},
      {"table", "{ C = 1 }", 7, 7, 7, 7},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Config config(nullptr);
    // The value is pasted in as TOML source, so a row's own quotes decide whether it is text.
    LoadText(config, std::string("[A]\nB = ") + row.value + "\n");
    EXPECT_EQ(config.GetInt32("A.B", 7), row.int32);
    EXPECT_EQ(config.GetUInt8("A.B", 7), row.uint8);
    EXPECT_EQ(config.GetInt16("A.B", 7), row.int16);
    EXPECT_EQ(config.GetUInt32("A.B", 7), row.uint32);
  }
}

TEST(ConfigTest, DoubleAndBoolGettersConvert) {
  struct Row {
    const char* name;
    const char* value;
    double asDouble;  // default -1.5
    bool asBool;      // default given per row
    // The opposite of asBool where the value converts and equal to it where the value is refused,
    // so a getter that just returned its default would fail.
    bool boolDefault;
  };
  // Integers become doubles up to 2^53 = 9007199254740992 in either sign, since beyond it
  // neighbouring integers share a double; 9007199254740993 gives the default -1.5. GetBool takes
  // booleans and integers, with 2 as true, but neither floats nor text.
  const Row rows[] = {
      {"float", "2.25", 2.25, true, true},
      {"largest exact integer", "9007199254740992", 9007199254740992.0, true, false},
      {"next integer", "9007199254740993", -1.5, true, false},
      {"negative exact", "-9007199254740992", -9007199254740992.0, true, false},
      {"zero", "0", 0.0, false, true},
      {"two", "2", 2.0, true, false},
      {"whole float is not a bool", "1.0", 1.0, false, false},
      {"boolean", "true", -1.5, true, false},
      {"text true", "\"true\"", -1.5, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Config config(nullptr);
    LoadText(config, std::string("A = ") + row.value + "\n");
    EXPECT_EQ(config.GetDouble("A", -1.5), row.asDouble);
    EXPECT_EQ(config.GetBool("A", row.boolDefault), row.asBool);
  }
}

// A whole double must be written with its fraction, as 1270.0, or TOML would load it as an
// integer. 211.6667 has no exact binary form, so equality after the reload shows that enough
// digits were written.
TEST(ConfigTest, DoubleSetterWritesAFloatThatReadsBackExactly) {
  Config config(nullptr);
  config.SetDouble("Preferences.Units", 1270.0);
  config.SetDouble("Preferences.Picas", 211.6667);
  EXPECT_NE(Saved(config).find("Units = 1270.0"), std::string::npos) << Saved(config);
  Config reloaded(nullptr);
  LoadText(reloaded, Saved(config));
  EXPECT_EQ(reloaded.GetDouble("Preferences.Units", 0), 1270.0);
  EXPECT_EQ(reloaded.GetDouble("Preferences.Picas", 0), 211.6667);
}

TEST(ConfigTest, MissingPathsAndEmptyKeyGiveTheDefault) {
  Config config(nullptr);
  LoadText(config, "A = 5\nS = \"text\"\n[T]\nX = 1\n");
  // Each key fails in its own way: no name at all, a step below the integer A, an absent name, an
  // empty last or middle part, and a step below the integer T.X. Each must give the default
  // without throwing.
  for (const char* key : {"", "A.B", "Missing", "T.", "T..X", "T.X.Y"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(config.GetInt32(key, 7), 7);
    EXPECT_EQ(config.GetString(key, "d"), "d");
    EXPECT_EQ(config.GetBool(key, true), true);
  }
  // A exists but holds an integer, which the string getter refuses rather than turning 5 into
  // text.
  EXPECT_EQ(config.GetString("A", std::string("d")), "d");
  EXPECT_EQ(config.GetString("S", std::string_view("d")), "text");
}

TEST(ConfigTest, StringListAndTribool) {
  Config config(nullptr);
  LoadText(config,
           "Mixed = [\"a\", 1, \"b\"]\nEmpty = []\nPlain = \"a\"\n"
           "U = \"indeterminate\"\nY = \"yes\"\nF = \"false\"\n");
  const std::vector<std::string> fallback{"d"};
  // Elements that are not strings are dropped one by one, so the 1 disappears and the list
  // survives.
  EXPECT_EQ(config.GetStringList("Mixed", fallback), (std::vector<std::string>{"a", "b"}));
  // An empty array is a stored value and wins over the default; the plain string after it is not
  // an array and loses to it.
  EXPECT_EQ(config.GetStringList("Empty", fallback), std::vector<std::string>{});
  EXPECT_EQ(config.GetStringList("Plain", fallback), fallback);
  EXPECT_EQ(config.GetTribool("U", true), std::nullopt);
  // Text other than true or false reads as undecided, even with a default of true. The default is
  // for a missing key.
  EXPECT_EQ(config.GetTribool("Y", true), std::nullopt);
  EXPECT_EQ(config.GetTribool("F", true), false);
  EXPECT_EQ(config.GetTribool("Missing", false), false);
  EXPECT_EQ(config.GetTribool("Missing", std::nullopt), std::nullopt);
}

TEST(ConfigTest, SettersReplaceWhateverStandsInTheWay) {
  Config config(nullptr);
  LoadText(config, "A = 5\n[T]\nX = 1\n");
  // A holds 5 and cannot have children, so the setter puts a table in its place to make room for
  // B.
  config.SetInt32("A.B", 1);
  EXPECT_EQ(config.GetInt32("A.B", 7), 1);
  // The reverse case: a plain value replaces the whole table, and T.X is lost with it.
  config.SetBool("T", true);
  EXPECT_EQ(config.GetBool("T", false), true);
  EXPECT_EQ(config.GetInt32("T.X", 7), 7);

  // These numbers sit at the ends of their types' ranges, so passing them through a narrower type
  // or one of the other sign would change what is read back.
  config.SetUInt32("U", 4294967295u);
  config.SetInt16("I", -32768);
  config.SetUInt8("B", 255);
  config.SetTribool("Tri", std::nullopt);
  config.SetString("S", "text");
  EXPECT_EQ(config.GetUInt32("U", 0), 4294967295u);
  EXPECT_EQ(config.GetInt16("I", 0), -32768);
  EXPECT_EQ(config.GetUInt8("B", 0), 255);
  EXPECT_EQ(config.GetString("Tri", ""), "indeterminate");
  EXPECT_EQ(config.GetString("S", ""), "text");

  const auto before = Saved(config);
  config.SetInt32("", 3);  // refused: an empty key names no setting
  EXPECT_EQ(Saved(config), before);
}

TEST(ConfigTest, RectangleAndPointPartsFallBackOneByOne) {
  Config config(nullptr);
  config.SetRect("Layout.Main", {1, 2, 3, 4});
  EXPECT_EQ(config.GetRect("Layout.Main", {0, 0, 0, 0}), (geom::Rect<int>{1, 2, 3, 4}));
  config.SetPoint("P", {5, 6});
  EXPECT_EQ(config.GetPoint("P", {0, 0}), (geom::Point<int>{5, 6}));

  // Only left is stored: 9 replaces the first part of the default, and the others stay 2, 3 and 4.
  Config partial(nullptr);
  LoadText(partial, "[Layout.Main]\nleft = 9\n");
  EXPECT_EQ(partial.GetRect("Layout.Main", {1, 2, 3, 4}), (geom::Rect<int>{9, 2, 3, 4}));
}

TEST(ConfigTest, LoadReplacesTheTreeOrThrowsAndKeepsIt) {
  Config config(nullptr);
  LoadText(config, "A = 1\n[B]\nC = 2\n");
  // The new text has to be parsed in full before the old tree is given up, which is why B.C still
  // reads 2 after the throw.
  std::istringstream broken("A = = 1\n");
  EXPECT_THROW(config.Load(broken), toml::parse_error);
  EXPECT_EQ(config.GetInt32("B.C", 7), 2);

  // A good load replaces instead of merging, so B.C is gone. The table without entries is kept and
  // written as [A].
  std::istringstream emptyTable("[A]\n");
  config.Load(emptyTable);
  EXPECT_EQ(config.GetInt32("B.C", 7), 7);
  EXPECT_EQ(Saved(config), "[A]");
}

TEST(ConfigTest, SaveWritesSortedKeysValuesBeforeTables) {
  Config config(nullptr);
  config.SetInt32("Z", 1);
  config.SetString("B.Name", "x");
  config.SetBool("A", true);
  config.SetInt32("B.Inner.V", 2);
  // Plain values must come before subtables, because in TOML a key written below the [B] header
  // would belong to B. Nested tables are indented by four spaces, and order of setting does not
  // matter: Z was set first but follows A.
  EXPECT_EQ(Saved(config), "A = true\nZ = 1\n\n[B]\nName = 'x'\n\n    [B.Inner]\n    V = 2");
}

TEST(ConfigTest, SaveFileReplacesTheFileWithoutLeavingATemporary) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "config_save_file";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / "Quavermint.toml";
  // The unnamed stream closes at the end of the statement, so the old text is in the file before
  // the save.
  std::ofstream(file) << "Old = 1\n";

  Config config(nullptr);
  config.SetInt32("New", 2);
  config.SaveFile(file);

  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "New = 2");
  // Just the settings file may be left, so a helper file written beside it must be gone by now.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
  std::filesystem::remove_all(folder);
}

// Two running copies save the same settings file at once: every save succeeds, and a reader
// meanwhile sees one whole file or the other, never an empty or mixed one.
TEST(ConfigTest, SavesAtTheSameTimeNeverShowAPartialFile) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "config_concurrent_saves";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / "Quavermint.toml";
  constexpr int kCopies = 4;
  constexpr int kSaves = 40;
  // Each copy stores its number together with 20000 letters derived from it, c for copy 2, so a
  // file mixed from two saves contradicts itself.
  std::vector<std::unique_ptr<Config>> copies;
  for (int copy = 0; copy < kCopies; ++copy) {
    copies.push_back(std::make_unique<Config>(nullptr));
    copies.back()->SetInt32("Copy", copy);
    copies.back()->SetString("Files.Recent.File_1",
                             std::string(20000, static_cast<char>('a' + copy)));
  }
  // The reader needs a file from its first pass on: a missing one reads as empty text and would be
  // counted as partial.
  copies.front()->SaveFile(file);
  std::atomic<int> failures = 0;
  std::atomic<bool> saving = true;
  // Filled by the reader thread alone and examined after its join, so it needs no lock.
  std::vector<std::string> partial;
  std::thread reader([&] {
    while (saving) {
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      // Only a whole, consistent file reaches the continue. Text that does not parse and text
      // whose number and letters disagree both fall through to be recorded; empty text parses, but
      // has no Copy.
      try {
        const auto parsed = toml::parse(text.str());
        const auto copy = parsed["Copy"].value<int>();
        const auto recent = parsed["Files"]["Recent"]["File_1"].value<std::string>();
        if (copy && recent && *recent == std::string(20000, static_cast<char>('a' + *copy)))
          continue;
      } catch (const toml::parse_error&) {
      }
      partial.push_back(text.str().substr(0, 40));
    }
  });
  std::vector<std::thread> savers;
  for (int copy = 0; copy < kCopies; ++copy) {
    // The number is captured by value because the loop changes it while the threads run. The rest
    // is captured by reference and lives until the joins below.
    savers.emplace_back([&, copy] {
      for (int save = 0; save < kSaves; ++save) {
        // An exception leaving a thread's function would end the process, so it is counted
        // instead.
        try {
          copies[copy]->SaveFile(file);
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
  }
  for (auto& saver : savers) saver.join();
  // Cleared after the savers are joined, so the reader keeps reading for as long as saves go on.
  saving = false;
  reader.join();
  EXPECT_EQ(failures, 0);
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(partial.empty()) << partial.size()
                               << " partial reads, the first: " << partial.front();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
  std::filesystem::remove_all(folder);
}

// The settings file is saved like a score: through its link, keeping its permissions, and
// never over a read-only file.
TEST(ConfigTest, SaveFileFollowsLinksKeepsPermissionsAndRefusesReadOnlyFiles) {
  namespace fs = std::filesystem;
  const auto folder = fs::path(testing::TempDir()) / "config_save_link";
  fs::remove_all(folder);
  fs::create_directories(folder / "dotfiles");
  const auto real = folder / "dotfiles" / "Quavermint.toml";
  std::ofstream(real) << "Old = 1\n";
  fs::permissions(real, fs::perms{0600});
  fs::create_symlink(real, folder / "Quavermint.toml");
  Config config(nullptr);
  config.SetInt32("New", 2);
  config.SaveFile(folder / "Quavermint.toml");
  // Replacing the path itself would turn the link into an ordinary file and leave the real one
  // with its old text.
  EXPECT_TRUE(fs::is_symlink(folder / "Quavermint.toml"));
  EXPECT_EQ(fs::status(real).permissions(), fs::perms{0600});
  std::ifstream in(real);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "New = 2");

  // Where a save replaces a file by renaming, the old file's own mode does not stop it, so the
  // refusal has to come from an explicit check.
  fs::permissions(real, fs::perms{0400});
  config.SetInt32("New", 3);
  try {
    config.SaveFile(folder / "Quavermint.toml");
    ADD_FAILURE() << "a read-only settings file was saved over";
  } catch (const std::ios_base::failure& error) {
    // The message names the real file, not the link that the caller passed.
    EXPECT_NE(std::string(error.what()).find(real.string() + " is read-only"), std::string::npos)
        << error.what();
  }
  fs::permissions(real, fs::perms{0600});
  fs::remove_all(folder);
}

// Settings name the user's files: a settings file made new is for the user alone, whatever
// the umask lets others read.
TEST(SettingsFileModeTest, ANewSettingsFileIsForTheUserAlone) {
  namespace fs = std::filesystem;
  const auto folder = fs::path(testing::TempDir()) / "config_new_file_mode";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // With umask 022 an ordinarily created file would get mode 0644, so the 0600 expected below
  // shows that the save chooses its own. The umask belongs to the whole process and is put back
  // straight after the save.
  const mode_t saved = ::umask(022);
  Config config(nullptr);
  config.SetInt32("New", 1);
  config.SaveFile(folder / "Quavermint.toml");
  ::umask(saved);
  EXPECT_EQ(fs::status(folder / "Quavermint.toml").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  fs::remove_all(folder);
}

// TOML text is UTF-8: other bytes are kept as an array of byte values and come back whole
// after a save and a load.
TEST(ConfigTest, ByteStringsKeepEveryByteThroughTheFile) {
  Config config(nullptr);
  config.SetByteString("Files.Utf8", "/m/\xC3\x89tude.qvw");
  config.SetByteString("Files.Latin1", "/m/\xC9tude.qvw");
  // C3 89 is valid UTF-8 and stays text. C9 before a t is not, so that value becomes its 12 bytes,
  // with 201 for C9.
  EXPECT_EQ(Saved(config),
            "[Files]\nLatin1 = [ 47, 109, 47, 201, 116, 117, 100, 101, 46, 113, 118, 119 ]"
            "\nUtf8 = '/m/\xC3\x89tude.qvw'");
  Config reloaded(nullptr);
  LoadText(reloaded, Saved(config));
  EXPECT_EQ(reloaded.GetByteString("Files.Utf8", "none"), "/m/\xC3\x89tude.qvw");
  EXPECT_EQ(reloaded.GetByteString("Files.Latin1", "none"), "/m/\xC9tude.qvw");
  // One bad element rejects the whole array, unlike in GetStringList: 256 is no byte and 'x' is no
  // number. C is not an array, and D is missing.
  LoadText(reloaded, "A = [1, 256]\nB = [1, 'x']\nC = 3");
  for (const char* key : {"A", "B", "C", "D"})
    EXPECT_EQ(reloaded.GetByteString(key, "none"), "none") << key;
}

TEST(ConfigTest, FollowsTheEditingModeTopics) {
  Notifier notifier;
  {
    Config first(&notifier);  // its subscription makes the topic remember values
    notifier.Notify("Context.Snap", "false");
  }
  Config config(&notifier);
  EXPECT_EQ(config.GetBool("Modes.Snap", true), false);  // last value applied at once
  // Nothing has been sent on this topic yet, so the default still stands.
  EXPECT_EQ(config.GetBool("Preferences.ShowHandles", true), true);

  notifier.Notify("Context.ShowHandles", "true");
  // Text other than true is stored as false; had it been ignored, the read below would give its
  // default of true.
  notifier.Notify("Context.DivisionsMatchNote", "yes");
  notifier.Notify("Context.DivisionFactor", "0.500000");
  EXPECT_EQ(config.GetBool("Preferences.ShowHandles", false), true);
  EXPECT_EQ(config.GetBool("Preferences.DivisionsMatchNote", true), false);
  EXPECT_EQ(config.GetDouble("Preferences.DivisionFactor", 1.0), 0.5);
}

TEST(ConfigTest, DestroyedStoreNoLongerFollowsTopics) {
  Notifier notifier;
  { Config gone(&notifier); }
  notifier.Notify("Context.Snap", "true");  // must not reach the destroyed store
  Config config(&notifier);
  // The topic kept the value sent while no store existed and hands it to the next one, so the
  // default of false is not used.
  EXPECT_EQ(config.GetBool("Modes.Snap", false), true);
}

}  // namespace
}  // namespace qv
