#include "qvcore/foundation/configmigration.h"

#include <gtest/gtest.h>

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <fstream>
#include <regex>
#include <sstream>

#include "qvcore/foundation/config.h"
#include "qvcore/foundation/infotext.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::string SavedText(const Config& config) {
  std::ostringstream out;
  config.Save(out);
  return out.str();
}

// An old settings file with the shapes the conversion treats specially.
constexpr const char* kOldSettings = R"(Play
{
    Device 3000000000
    Name Piano
    Volume 007
    Ratio 1.5
    On true
    Padded "12 "
    "Note Player"
    {
        Device 1
    }
}
Play
{
    Device 5
}
Layout
{
    Main
    {
        left 1
        top 2
        Inner
        {
            x 3
        }
    }
}
Files
{
    Recent
    {
        File1 a.qvw
    }
}
"Note Player"
{
    Device 2
}
Long 123456789012345678901
)";

class ConfigMigrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Info() const { return folder_ / "Quavermint.config"; }
  fs::path Toml() const { return folder_ / "Quavermint.toml"; }

  fs::path folder_;
  Config config_{nullptr};
};

TEST_F(ConfigMigrationTest, ConvertsTheOldFileOnceAndMarksBothFiles) {
  WriteText(Info(), kOldSettings);
  config_.SetInt32("Previous", 1);

  ASSERT_TRUE(config_.MigrateFromInfo(Info(), Toml()));

  EXPECT_EQ(config_.GetInt32("Previous", 7), 7);  // the tree was replaced
  EXPECT_EQ(config_.GetDouble("Play.Device", 0), 3000000000.0);
  EXPECT_EQ(config_.GetInt32("Play.Device", 7), 7);  // a double above the int32 range
  EXPECT_EQ(config_.GetString("Play.Name", ""), "Piano");
  EXPECT_EQ(config_.GetInt32("Play.Volume", 0), 7);
  EXPECT_EQ(config_.GetDouble("Play.Ratio", 0), 1.5);
  EXPECT_EQ(config_.GetBool("Play.On", false), true);
  EXPECT_EQ(config_.GetString("Play.Padded", ""), "12 ");
  EXPECT_EQ(config_.GetString("Long", ""), "123456789012345678901");
  EXPECT_EQ(config_.GetBool("migration_done", false), true);
  EXPECT_EQ(config_.GetString("migration_info", ""),
            "If you want to migrate again, delete this toml file while the app is not running.");
  EXPECT_TRUE(std::regex_match(config_.GetString("migration_date", ""),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));

  const auto toml = SavedText(config_);
  EXPECT_EQ(toml.find("Note Player"), std::string::npos);
  EXPECT_NE(toml.find("Main = { Inner = { x = 3 }, left = 1, top = 2 }"), std::string::npos)
      << toml;
  EXPECT_NE(toml.find("[Files.Recent]"), std::string::npos) << toml;

  const auto info = ReadText(Info());
  const auto date = config_.GetString("migration_date", "");
  const std::string markers =
      "migration_done true\n"
      "migration_date \"" +
      date +
      "\"\n"
      "migration_warning \"This file will be ignored. Please do not edit it. Configuration is "
      "now in the toml file.\"\n"
      "migration_info \"If you want to migrate again, delete the toml file while the app is not "
      "running.\"\n";
  ASSERT_GE(info.size(), markers.size());
  EXPECT_EQ(info.substr(info.size() - markers.size()), markers) << info;

  // The caller saves the store as the TOML file; the next start finds both markers.
  config_.SaveFile(Toml());
  config_.SetInt32("Kept", 1);
  EXPECT_FALSE(config_.MigrateFromInfo(Info(), Toml()));
  EXPECT_EQ(config_.GetInt32("Kept", 7), 1);
  EXPECT_EQ(ReadText(Info()), info);
}

TEST_F(ConfigMigrationTest, DecidesWhetherToRunFromBothMarkers) {
  struct Row {
    const char* name;
    const char* info;
    const char* toml;  // nullptr: no TOML file
    bool migrates;
  };
  const Row rows[] = {
      {"no INFO file", nullptr, "X = 1\n", false},
      {"both marked, TOML marker false", "migration_done true\nA 1\n", "migration_done = false\n",
       false},
      {"INFO marker with blanks", "migration_done \" 0 \"\nA 1\n", "migration_done = true\n",
       false},
      {"INFO marked, no TOML file", "migration_done true\nA 1\n", nullptr, true},
      {"INFO marker not a boolean", "migration_done yes\nA 1\n", "migration_done = true\n", true},
      {"TOML marker not a boolean", "migration_done 1\nA 1\n", "migration_done = 'true'\n", true},
      {"never migrated", "A 1\n", "", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove(Info());
    fs::remove(Toml());
    if (row.info != nullptr) WriteText(Info(), row.info);
    if (row.toml != nullptr) WriteText(Toml(), row.toml);
    Config config(nullptr);
    config.SetInt32("Kept", 1);
    EXPECT_EQ(config.MigrateFromInfo(Info(), Toml()), row.migrates);
    EXPECT_EQ(config.GetInt32("Kept", 7), row.migrates ? 7 : 1);
    EXPECT_EQ(config.GetInt32("A", 7), row.migrates ? 1 : 7);
  }
}

TEST_F(ConfigMigrationTest, EmptyInfoFileMigratesNothingAndLeavesBothFiles) {
  WriteText(Info(), "; only a comment\n");
  WriteText(Toml(), "Kept = 1\n");
  config_.SetInt32("Kept", 1);

  EXPECT_FALSE(config_.MigrateFromInfo(Info(), Toml()));
  EXPECT_EQ(config_.GetInt32("Kept", 7), 1);
  EXPECT_EQ(ReadText(Info()), "; only a comment\n");
  EXPECT_EQ(ReadText(Toml()), "Kept = 1\n");
}

TEST_F(ConfigMigrationTest, ExistingInfoMarkersAreReplacedInPlace) {
  WriteText(Info(), "migration_info old\nA 1\n");
  ASSERT_TRUE(config_.MigrateFromInfo(Info(), Toml()));
  const auto info = ReadText(Info());
  EXPECT_EQ(info.rfind("migration_info \"If you want", 0), 0u) << info;
  EXPECT_NE(info.find("A 1\nmigration_done true\n"), std::string::npos) << info;
}

// An old file is only a source: when it cannot be read it is skipped, and the start goes on.
TEST_F(ConfigMigrationTest, UnreadableInfoFilesAreSkippedAndLeftAsTheyWere) {
  const auto folder = folder_;
  struct Row {
    const char* name;
    std::string info;
  };
  const Row rows[] = {
      {"unmatched brace", "A\n{\n"},
      {"unknown directive", "#x 1\n"},
      {"nested 10,000 deep", "A 1\n" +
                                 [] {
                                   std::string text;
                                   for (int i = 0; i < 10000; ++i) text += "k\n{\n";
                                   for (int i = 0; i < 10000; ++i) text += "}\n";
                                   return text;
                                 }()},
      {"include of a device", "A 1\n#include \"/dev/zero\"\n"},
      {"include of a folder", "A 1\n#include \"" + folder.string() + "\"\n"},
      {"include of a missing file", "A 1\n#include \"" + (folder / "missing").string() + "\"\n"},
      {"include of itself", "A 1\n#include \"" + Info().string() + "\"\n"},
      {"too large", "A \"" + std::string(InfoText::kLargestText, 'x') + "\"\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WriteText(Info(), row.info);
    Config config(nullptr);
    config.SetInt32("Kept", 1);
    EXPECT_FALSE(config.MigrateFromInfo(Info(), Toml()));
    EXPECT_EQ(config.GetInt32("Kept", 7), 1);
    EXPECT_EQ(ReadText(Info()), row.info);
    EXPECT_FALSE(fs::exists(Toml()));
  }
}

TEST_F(ConfigMigrationTest, AnIncludedOrdinaryFileIsReadInPlace) {
  WriteText(folder_ / "part.config", "B 2\nC\n{\n    D 3\n}\n");
  WriteText(Info(), "A 1\n#include \"" + (folder_ / "part.config").string() + "\"\nE 4\n");
  ASSERT_TRUE(config_.MigrateFromInfo(Info(), Toml()));
  for (const auto& [key, value] : {std::pair{"A", 1}, {"B", 2}, {"C.D", 3}, {"E", 4}}) {
    EXPECT_EQ(config_.GetInt32(key, 7), value) << key;
  }
}

TEST_F(ConfigMigrationTest, ABrokenTomlFileStillThrows) {
  WriteText(Info(), "A 1\n");
  WriteText(Toml(), "broken = = 1\n");
  config_.SetInt32("Kept", 1);
  EXPECT_THROW((void)config_.MigrateFromInfo(Info(), Toml()), toml::parse_error);
  EXPECT_EQ(config_.GetInt32("Kept", 7), 1);
}

// Keys and values the old writer put in forms its reader rejects, so every later start stopped.
TEST_F(ConfigMigrationTest, OddKeysAndValuesMigrateOnceAndBothFilesReadBack) {
  const std::string oddSettings =
      "\"#hash\" 1\n"
      "\"net path\" \"\\\\\\\\server\\\\scores\"\n"
      "plain \\\\lead\n"
      "\"quote'key\" \"a\\nb\"\n"
      "\"lead line\" \"\\nx\"\n"
      "Section\n{\n    \"#inner\" \"\"\n    \"a.b\" 2\n}\n";
  WriteText(Info(), oddSettings);
  ASSERT_TRUE(config_.MigrateFromInfo(Info(), Toml()));
  EXPECT_EQ(config_.GetString("net path", ""), "\\\\server\\scores");
  EXPECT_EQ(config_.GetString("lead line", ""), "\nx");

  // The rewritten INFO file reads back as the original plus its markers.
  const auto original = InfoText::Parse(oddSettings, "original");
  const auto rewritten = InfoText::Read(Info());
  for (const auto& [key, child] : original) {
    SCOPED_TRACE(key);
    const auto found =
        rewritten.get_child_optional(boost::property_tree::ptree::path_type(key, '\0'));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, child);
  }

  // The TOML file saved from it loads back equal, and the next start migrates nothing.
  config_.SaveFile(Toml());
  Config reloaded(nullptr);
  {
    std::ifstream in(Toml());
    ASSERT_NO_THROW(reloaded.Load(in));
  }
  EXPECT_EQ(SavedText(reloaded), SavedText(config_));
  EXPECT_EQ(reloaded.GetString("net path", ""), "\\\\server\\scores");
  const auto rewrittenText = ReadText(Info());
  EXPECT_FALSE(reloaded.MigrateFromInfo(Info(), Toml()));
  EXPECT_EQ(ReadText(Info()), rewrittenText);
}

// An older file may be Latin-1; what is converted is UTF-8 that the saved settings keep.
TEST_F(ConfigMigrationTest, Latin1KeysAndTextsBecomeUtf8) {
  WriteText(Info(),
            "Display\n{\n    \xe9 Title\n    \xc3\xa9 Other\n    M\xfasica \"caf\xe9\"\n"
            "    \xf4\n}\n");
  ASSERT_TRUE(config_.MigrateFromInfo(Info(), Toml()));
  EXPECT_EQ(config_.GetString("Display.\xc3\xa9", ""), "Title");  // first of the two wins
  EXPECT_EQ(config_.GetString("Display.M\xc3\xbasica", ""), "caf\xc3\xa9");
  config_.SaveFile(Toml());
  Config reloaded(nullptr);
  std::ifstream in(Toml());
  ASSERT_NO_THROW(reloaded.Load(in));
  EXPECT_EQ(SavedText(reloaded), SavedText(config_));
}

// The deepest nesting the reader accepts converts, and its TOML form (inline past the second
// level) loads again.
TEST_F(ConfigMigrationTest, TheDeepestAcceptedNestingMigratesAndLoadsBack) {
  std::string info;
  for (std::size_t i = 0; i < InfoText::kDeepestNesting; ++i) info += "k\n{\n";
  info += "leaf 1\n" + std::string(InfoText::kDeepestNesting, '}') + "\n";
  WriteText(Info(), info);
  ASSERT_TRUE(config_.MigrateFromInfo(Info(), Toml()));
  config_.SaveFile(Toml());
  Config reloaded(nullptr);
  std::ifstream in(Toml());
  ASSERT_NO_THROW(reloaded.Load(in));
  EXPECT_EQ(SavedText(reloaded), SavedText(config_));
}

// Each tree must come back from its own text.
TEST(InfoTextTest, WrittenTreesReadBackEqual) {
  using boost::property_tree::ptree;
  const std::vector<std::pair<std::string, std::string>> leaves = {
      {"#key", "v"},
      {"key", "#v"},
      {"k", "\\a\\b"},
      {"quoted key", "\\x"},
      {"", ""},
      {"k", " padded "},
      {"k", "a;b"},
      {"k", "{"},
      {"}", "v"},
      {"k", "\"q\""},
      {"k", "tab\there"},
      {"k", "line\nbreak"},
      {"k", std::string("nul\0byte", 8)},
      {"\\", "\\"},
      {"k", "\r\v\f"},
  };
  for (const auto& [key, value] : leaves) {
    SCOPED_TRACE(key + " -> " + value);
    ptree tree;
    tree.add_child(ptree::path_type(key, '\0'), ptree(value));
    tree.add_child(ptree::path_type("outer", '\0'), ptree())
        .add_child(ptree::path_type(key, '\0'), ptree(value));
    std::ostringstream text;
    InfoText::Write(text, tree);
    SCOPED_TRACE(text.str());
    ptree back;
    ASSERT_NO_THROW(back = InfoText::Parse(text.str(), "written"));
    EXPECT_EQ(back, tree);
  }
}

TEST(InfoTextTest, NestingBeyondTheLimitIsRefused) {
  const auto nested = [](std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "k {\n";
    return text + "leaf 1\n" + std::string(depth, '}') + "\n";
  };
  EXPECT_EQ(InfoText::DeepestNesting(nested(InfoText::kDeepestNesting)), InfoText::kDeepestNesting);
  EXPECT_NO_THROW((void)InfoText::Parse(nested(InfoText::kDeepestNesting), "deep"));
  EXPECT_THROW((void)InfoText::Parse(nested(InfoText::kDeepestNesting + 1), "deep"),
               boost::property_tree::info_parser_error);
  EXPECT_EQ(InfoText::DeepestNesting("a \"{{{\" ; {{{\nb x{y\n"), 0u);
}

TEST(ConfigMigrationLeafTest, LeafTextsBecomeTypedValues) {
  struct Row {
    const char* text;
    toml::node_type type;
    std::string rendered;
  };
  const Row rows[] = {
      {"42", toml::node_type::integer, "42"},
      {"007", toml::node_type::integer, "7"},
      {" -5", toml::node_type::integer, "-5"},
      {"1.5", toml::node_type::floating_point, "1.5"},
      {"3000000000", toml::node_type::floating_point, "3000000000.0"},
      {"true", toml::node_type::boolean, "true"},
      {"Piano", toml::node_type::string, "'Piano'"},
      {"12 ", toml::node_type::string, "'12 '"},
      {"", toml::node_type::string, "''"},
      {"123456789012345678901", toml::node_type::string, "'123456789012345678901'"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const auto node = ConfigMigration::PtreeToToml(boost::property_tree::ptree(row.text));
    EXPECT_EQ(node->type(), row.type);
    std::ostringstream out;
    node->visit([&out](const auto& value) { out << value; });
    EXPECT_EQ(out.str(), row.rendered);
  }
}

}  // namespace
}  // namespace qv
