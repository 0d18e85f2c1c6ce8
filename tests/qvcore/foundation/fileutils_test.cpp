#include "qvcore/foundation/fileutils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace qv {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / FileUtils::RandomTempName();
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(FileUtilsTest, WritableFollowsOwnerWriteBitAndMissingFilesAreWritable) {
  const fs::path file = folder_ / "a.toml";
  EXPECT_TRUE(FileUtils::IsWritable(file));
  FileUtils::CreateEmptyFile(file);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 0u);
  EXPECT_TRUE(FileUtils::IsWritable(file));
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_FALSE(FileUtils::IsWritable(file));
}

// A path that runs through a plain file names nothing, as a missing one does.
TEST_F(FileUtilsTest, PathBelowAPlainFileCountsAsMissing) {
  const fs::path plain = folder_ / "plain.txt";
  std::ofstream{plain} << "x";
  const fs::path below = plain / "a.toml";
  EXPECT_TRUE(FileUtils::IsWritable(below));
  std::string reported;
  EXPECT_FALSE(FileUtils::CheckFileExists(below.string(), [&](std::string text) { reported = text; }));
  EXPECT_EQ(reported, below.string());
}

TEST_F(FileUtilsTest, CreateEmptyFileKeepsExistingContent) {
  const fs::path file = folder_ / "kept.txt";
  std::ofstream{file} << "content";
  FileUtils::CreateEmptyFile(file);
  EXPECT_EQ(fs::file_size(file), 7u);
}

TEST_F(FileUtilsTest, CheckFileExistsReportsMissingPath) {
  std::string reported;
  auto report = [&](std::string text) { reported = std::move(text); };
  EXPECT_TRUE(FileUtils::CheckFileExists(folder_.string(), report));
  EXPECT_TRUE(reported.empty());
  const std::string missing = (folder_ / "missing.toml").string();
  EXPECT_FALSE(FileUtils::CheckFileExists(missing, report));
  EXPECT_EQ(reported, missing);
}

TEST(FileUtilsNames, TempNamesAreRandomHexGroupsInTheTempFolder) {
  const std::regex shape("[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}\\.qv");
  const std::string first = FileUtils::RandomTempName();
  const std::string second = FileUtils::RandomTempName();
  EXPECT_TRUE(std::regex_match(first, shape)) << first;
  EXPECT_TRUE(std::regex_match(second, shape)) << second;
  EXPECT_NE(first, second);
  const fs::path temp = FileUtils::MakeTempFilePath();
  EXPECT_EQ(temp.parent_path(), fs::temp_directory_path().lexically_normal().parent_path() /
                                    fs::temp_directory_path().filename());
  EXPECT_TRUE(std::regex_match(temp.filename().string(), shape));
}

}  // namespace
}  // namespace qv
