/*
 * Runs FileUtils against the real file system: replacing, creating and copying files, scratch
 * files, logs and temporary names. The fixture tests build their files under folder_, call a
 * helper, then check the content, the error and often the number of entries, which gives away a
 * leftover temporary file. Two hooks set through static calls, the folder sync watcher and the
 * no-replace calls, outlast the object that sets them, so a destructor and a TearDown put them
 * back.
 */
#include "qvcore/foundation/fileutils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <vector>

#include "support/filesizelimit.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder with a new random name, so runs side by side do not meet and entry
// counts start from zero.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / FileUtils::RandomTempName();
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Deleting entries needs write and search permission on the folder that holds them, so the
    // owner's bits are added back before the removal. This covers folder_ itself, not folders
    // below it.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }
  // Writes the text through ReplaceFileWith.
  static Expected<void> Replace(const fs::path& target, const std::string& text) {
    return FileUtils::ReplaceFileWith(
        target, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, ".txt");
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Counts the direct children without descending. A symbolic link counts as one entry, even when
  // its target is missing.
  [[nodiscard]] std::size_t Entries() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }
  fs::path folder_;
};

// A save writes into the file a chain of links leads to; the links stay links.
TEST_F(FileUtilsTest, ReplacingWritesThroughSymbolicLinksToTheirTarget) {
  fs::create_directories(folder_ / "real");
  const fs::path file = folder_ / "real" / "song.qvw";
  std::ofstream{file} << "old";
  // A relative target is resolved from the folder that holds the link, so this names
  // folder_/real/song.qvw. The next link is absolute, which puts both forms into one chain.
  fs::create_symlink("real/song.qvw", folder_ / "inner.qvw");
  fs::create_symlink(folder_ / "inner.qvw", folder_ / "outer.qvw");
  // The target does not exist yet, so a save through this link has to create it inside real rather
  // than put a file in place of the link.
  fs::create_symlink("real/missing.qvw", folder_ / "dangling.qvw");

  ASSERT_TRUE(Replace(folder_ / "outer.qvw", "new"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "outer.qvw"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "inner.qvw"));
  EXPECT_EQ(Read(file), "new");
  ASSERT_TRUE(Replace(folder_ / "dangling.qvw", "made"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.qvw"));
  EXPECT_EQ(Read(folder_ / "real" / "missing.qvw"), "made");
  // The four are real, inner.qvw, outer.qvw and dangling.qvw; the two songs lie one level down and
  // are not counted.
  EXPECT_EQ(Entries(), 4u);

  // The link names itself, so following it never reaches a file and has to end in an error rather
  // than go on.
  fs::create_symlink("loop.qvw", folder_ / "loop.qvw");
  const auto loop = Replace(folder_ / "loop.qvw", "x");
  ASSERT_FALSE(loop);
  EXPECT_EQ(loop.error().kind, ErrorKind::Io);
  EXPECT_NE(loop.error().description.find("loop of symbolic links"), std::string::npos)
      << loop.error().description;
}

// A replaced file keeps its permission bits; a new file gets those the umask allows.
TEST_F(FileUtilsTest, ReplacingKeepsThePermissionsOfTheFile) {
  // None of these modes is 0644, the usual result for a new file under umask 022, so a replacement
  // that merely took the default bits would fail here.
  for (const auto mode : {fs::perms{0600}, fs::perms{0640}, fs::perms{0755}}) {
    const fs::path file = folder_ / "kept.qvw";
    std::ofstream{file} << "old";
    fs::permissions(file, mode);
    ASSERT_TRUE(Replace(file, "new"));
    EXPECT_EQ(fs::status(file).permissions(), mode);
    EXPECT_EQ(Read(file), "new");
    // Without the removal the next round would start from this file and its mode instead of a
    // newly made one.
    fs::remove(file);
  }
  // The umask belongs to the whole process and setting it returns the previous value. Fixing it at
  // 022 makes the expected mode independent of the user's setting: 0666 without 022 is 0644.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(Replace(folder_ / "fresh.qvw", "new"));
  ::umask(mask);
  EXPECT_EQ(fs::status(folder_ / "fresh.qvw").permissions(), fs::perms{0644});
}

// A read-only file, or something that is not a plain file, is refused and left as it was.
TEST_F(FileUtilsTest, ReplacingRefusesReadOnlyAndSpecialFiles) {
  const fs::path locked = folder_ / "locked.qvw";
  std::ofstream{locked} << "old";
  fs::permissions(locked, fs::perms{0444});
  fs::create_directories(folder_ / "folder.qvw");
  fs::create_symlink("folder.qvw", folder_ / "link.qvw");
  // A blocking open of a pipe for writing waits for a reader, and there is none here. The refusal
  // therefore has to come from the file type, before such an open.
  ASSERT_EQ(::mkfifo((folder_ / "pipe.qvw").c_str(), 0600), 0);
  const struct {
    const char* name;
    fs::path target;
    ErrorKind kind;
    // Matched as a part of the description. The row for the link gives just the end of the path,
    // so it holds whether the message names the target in relative or absolute form.
    std::string reason;
  } cases[] = {
      {"read-only file", locked, ErrorKind::NoPermission, locked.string() + " is read-only"},
      {"folder", folder_ / "folder.qvw", ErrorKind::Unsupported,
       (folder_ / "folder.qvw").string() + " is not a plain file"},
      {"link to a folder", folder_ / "link.qvw", ErrorKind::Unsupported,
       "folder.qvw is not a plain file"},
      {"pipe", folder_ / "pipe.qvw", ErrorKind::Unsupported,
       (folder_ / "pipe.qvw").string() + " is not a plain file"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto replaced = Replace(row.target, "new");
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error().kind, row.kind);
    EXPECT_NE(replaced.error().description.find(row.reason), std::string::npos)
        << replaced.error().description;
  }
  EXPECT_EQ(Read(locked), "old");
  EXPECT_EQ(fs::status(locked).permissions(), fs::perms{0444});
  // Still the file, the folder, the link and the pipe: a refused save leaves no temporary file
  // beside them.
  EXPECT_EQ(Entries(), 4u);
}

// A write the system refuses gives the kind of the refusal and the system's words, whatever
// user runs it (root ignores permission bits, not a file in the way or a read-only mount).
TEST_F(FileUtilsTest, AWriteTheSystemRefusesSaysWhy) {
  // Serves as a folder in the first row. The system reports that differently from a missing
  // folder, yet both give NotFound because the path leads nowhere.
  const fs::path plain = folder_ / "plain.txt";
  std::ofstream{plain} << "x";
  const struct {
    const char* name;
    fs::path target;
    ErrorKind kind;
    // For /sys the text stops at the colon, since the words that follow depend on whether
    // permission or a read-only mount is what refuses the write.
    std::string reason;
  } cases[] = {
      {"folder that is a file", plain / "song.qvw", ErrorKind::NotFound, "Not a directory"},
      {"missing folder", folder_ / "missing" / "song.qvw", ErrorKind::NotFound,
       "No such file or directory"},
      {"system folder", "/sys/song.qvw", ErrorKind::NoPermission, "cannot create a file in /sys: "},
      {"system file", "/proc/version", ErrorKind::NoPermission, "/proc/version is read-only"},
      {"device", "/dev/full", ErrorKind::Unsupported, "/dev/full is not a plain file"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto replaced = Replace(row.target, "new");
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error().kind, row.kind);
    EXPECT_NE(replaced.error().description.find(row.reason), std::string::npos)
        << replaced.error().description;
  }

  const fs::path big = folder_ / "big.qvw";
  Expected<void> tooBig;
  {
    // The text is 20 bytes long, so the write fails partway at the limit of 4. The block keeps the
    // limit to this one call, and tooBig is declared outside so that it can be checked afterwards.
    const test::FileSizeLimit limit(4);
    tooBig = Replace(big, "more than four bytes");
  }
  ASSERT_FALSE(tooBig);
  EXPECT_EQ(tooBig.error().kind, ErrorKind::Io);
  EXPECT_EQ(tooBig.error().description, "cannot write " + big.string() + ": File too large");
  EXPECT_FALSE(fs::exists(big));
  // The one entry is plain.txt, so the partly written temporary file was removed too.
  EXPECT_EQ(Entries(), 1u);
}

// The folders put on disk while it lives.
class FolderSyncs {
 public:
  FolderSyncs() {
    // The callback holds this object's address, which is why copying is deleted: a copy would not
    // be the one that receives the folders, and its destructor would end the watch early.
    FileUtils::WatchFolderSyncs([this](const fs::path& folder) { synced.push_back(folder); });
  }
  FolderSyncs(const FolderSyncs&) = delete;
  FolderSyncs& operator=(const FolderSyncs&) = delete;
  // An empty callback takes the watcher away before synced is destroyed; otherwise a later sync
  // would write into a dead vector.
  ~FolderSyncs() { FileUtils::WatchFolderSyncs({}); }
  std::vector<fs::path> synced;
};

// A file made or renamed into a folder, and a folder made, are found after a power loss: the
// folder that holds the new name is put on disk before the call returns.
TEST_F(FileUtilsTest, NewNamesArePutOnDiskWithTheirFolder) {
  const std::vector<std::uint8_t> bytes{'s', 'o', 'n', 'g'};
  const struct {
    const char* name;
    std::function<bool()> make;
    // Compared in order as well as content. For a/b the folder holding b comes first and then
    // folder_, which holds a; the new b has no new name inside it and is not listed.
    std::vector<fs::path> synced;
  } cases[] = {
      {"new file",
       [&] { return FileUtils::CreateNewFile(folder_, "copy", ".qvw", bytes).has_value(); },
       {folder_}},
      {"note appended",
       [&] { return FileUtils::AppendToFile(folder_ / "notes.txt", "copy.qvw\n").has_value(); },
       {folder_}},
      {"folders made",
       [&] { return FileUtils::CreateFolders(folder_ / "a" / "b").has_value(); },
       {folder_ / "a", folder_}},
      {"file replaced",
       [&] { return Replace(folder_ / "song.qvw", "new").has_value(); },
       {folder_}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Made anew for each row, so the list starts empty and holds the syncs of this call alone.
    FolderSyncs syncs;
    ASSERT_TRUE(row.make());
    EXPECT_EQ(syncs.synced, row.synced);
  }
}

TEST_F(FileUtilsTest, WritableFollowsOwnerWriteBitAndMissingFilesAreWritable) {
  const fs::path file = folder_ / "a.toml";
  // Comparing with true asks for both success and that answer. A bare truth test of the result
  // would show just that the check itself succeeded.
  EXPECT_EQ(FileUtils::IsWritable(file), true);
  ASSERT_TRUE(FileUtils::CreateEmptyFile(file));
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 0u);
  EXPECT_EQ(FileUtils::IsWritable(file), true);
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(FileUtils::IsWritable(file), false);
}

// A path that runs through a plain file names nothing, as a missing one does.
TEST_F(FileUtilsTest, PathBelowAPlainFileCountsAsMissing) {
  const fs::path plain = folder_ / "plain.txt";
  std::ofstream{plain} << "x";
  const fs::path below = plain / "a.toml";
  EXPECT_EQ(FileUtils::IsWritable(below), true);
  EXPECT_EQ(FileUtils::Exists(below), false);
}

TEST_F(FileUtilsTest, CreateEmptyFileKeepsExistingContent) {
  const fs::path file = folder_ / "kept.txt";
  std::ofstream{file} << "content";
  EXPECT_TRUE(FileUtils::CreateEmptyFile(file));
  // The word "content" has 7 bytes, so the size shows that the existing file was not truncated.
  EXPECT_EQ(fs::file_size(file), 7u);
}

// A path that cannot be looked at is no answer: each check gives the system's reason instead
// of throwing, and nothing is made.
TEST_F(FileUtilsTest, AnUnreachablePathGivesItsReason) {
  const fs::path loop = folder_ / "loop.toml";
  // Using the bare file name makes the link point to itself, so looking it up fails with too many
  // link levels, which is different from finding nothing.
  fs::create_symlink(loop.filename(), loop);
  const fs::path missing = folder_ / "missing.toml";
  EXPECT_EQ(FileUtils::Exists(folder_), true);
  EXPECT_EQ(FileUtils::Exists(missing), false);
  // Taken from the error code rather than spelled out, so the test does not depend on the wording
  // of the C library.
  const std::string reason =
      std::make_error_code(std::errc::too_many_symbolic_link_levels).message();
  const auto exists = FileUtils::Exists(loop);
  ASSERT_FALSE(exists);
  EXPECT_EQ(exists.error().description, reason);
  const auto writable = FileUtils::IsWritable(loop);
  ASSERT_FALSE(writable);
  EXPECT_EQ(writable.error().description, reason);
  // The failure comes from the folder part of the path: the loop has to be resolved before
  // below.toml can be looked up or made.
  const auto made = FileUtils::CreateEmptyFile(loop / "below.toml");
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error().kind, ErrorKind::Io);
  EXPECT_TRUE(fs::is_symlink(loop));
}

TEST_F(FileUtilsTest, ACopyIfMissingIsWholeOrNothingAndKeepsWhatIsThere) {
  const fs::path source = folder_ / "shipped.qvw";
  std::ofstream(source, std::ios::binary) << "the shipped example";
  const fs::path target = folder_ / "copy.qvw";
  Expected<bool> cut;
  {
    // The source has 19 bytes and was written before the limit applies, so it is the copy that
    // breaks off after 4.
    const test::FileSizeLimit limit(4);
    cut = FileUtils::CopyFileIfMissing(source, target, ".copy");
  }
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().description, "cannot write " + target.string() + ": File too large");
  EXPECT_EQ(Entries(), 1u) << "neither the copy nor its temporary file stays";

  const auto copied = FileUtils::CopyFileIfMissing(source, target, ".copy");
  ASSERT_TRUE(copied) << copied.error().description;
  // The outer result tells whether the call worked, the inner bool whether a copy was made. A
  // target that is already there is therefore a success holding false, not an error.
  EXPECT_TRUE(*copied);
  EXPECT_EQ(Read(target), "the shipped example");

  std::ofstream(target, std::ios::binary) << "the user's own";
  const auto kept = FileUtils::CopyFileIfMissing(source, target, ".copy");
  ASSERT_TRUE(kept);
  EXPECT_FALSE(*kept);
  EXPECT_EQ(Read(target), "the user's own");
  EXPECT_EQ(Entries(), 2u);
}

TEST_F(FileUtilsTest, AScratchFileIsNewAndInAFolderOfTheUsersAlone) {
  const fs::path scratch = folder_ / "data" / "scratch";
  // Neither data nor scratch exists yet, so the first call also has to make the folders, and the
  // second has to cope with finding them.
  const auto first = FileUtils::CreateScratchFile(scratch, ".svg");
  const auto second = FileUtils::CreateScratchFile(scratch, ".svg");
  ASSERT_TRUE(first) << first.error().description;
  ASSERT_TRUE(second) << second.error().description;
  EXPECT_NE(*first, *second);
  EXPECT_EQ(first->parent_path(), scratch);
  EXPECT_EQ(first->extension(), ".svg");
  EXPECT_EQ(fs::file_size(*first), 0u);
  // The mask drops the set-id and sticky bits, which a folder may inherit from its parent, and
  // leaves the nine access bits to be compared with 0700.
  EXPECT_EQ(fs::status(scratch).permissions() & fs::perms::all, fs::perms::owner_all);

  const fs::path linked = folder_ / "linked";
  // The link leads to a folder the user owns and is refused all the same, so the check looks at
  // the link itself and not at where it ends.
  fs::create_directory_symlink(folder_, linked);
  const auto refused = FileUtils::CreateScratchFile(linked, ".png");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, ErrorKind::NoPermission);
  EXPECT_FALSE(FileUtils::CreateScratchFile({}, ".png"));
}

TEST_F(FileUtilsTest, ALogStartsEmptyAddsWholeLinesAndNeverFollowsALink) {
  const fs::path log = folder_ / "player.txt";
  std::ofstream(log, std::ios::binary) << "an earlier run";
  // Starting empties the file from the earlier run. The appends after it add to the end, so the
  // order of the calls is the order of the lines.
  ASSERT_TRUE(FileUtils::StartLog(log));
  ASSERT_TRUE(FileUtils::AppendToLog(log, "one\r\n"));
  ASSERT_TRUE(FileUtils::AppendToLog(log, "two\r\n"));
  EXPECT_EQ(Read(log), "one\r\ntwo\r\n");

  const fs::path kept = folder_ / "kept.txt";
  std::ofstream(kept, std::ios::binary) << "not the log's";
  // Unlike ReplaceFileWith, which writes through a link in the user's own folder, both log calls
  // refuse one, and its target keeps its content.
  const fs::path link = folder_ / "link.txt";
  fs::create_symlink(kept, link);
  const auto started = FileUtils::StartLog(link);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().kind, ErrorKind::Unsupported);
  EXPECT_FALSE(FileUtils::AppendToLog(link, "line\r\n"));
  EXPECT_EQ(Read(kept), "not the log's");
}

// A link in a shared folder (anyone may write there, the sticky bit set, as in the temporary
// folder) may be another user's: a save through it is refused and the file it names stays as
// it was. A link in a folder of the user's own is followed.
class SharedFolderLinkTest : public FileUtilsTest {};

TEST_F(SharedFolderLinkTest, ASaveThroughALinkInASharedFolderIsRefusedAndItsFileKept) {
  const fs::path shared = folder_ / "shared";
  const fs::path own = folder_ / "own";
  fs::create_directories(shared);
  fs::create_directories(own);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const fs::path victim = folder_ / "thesis.qvw";
  std::ofstream(victim, std::ios::binary) << "the thesis";
  fs::create_symlink(victim, shared / "qv.svg");
  // Both links name the same file and differ just in the folder that holds them, so the different
  // outcomes below can come from nothing but that folder.
  fs::create_symlink(victim, own / "qv.svg");

  const auto refused = Replace(shared / "qv.svg", "<svg/>");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, ErrorKind::NoPermission);
  EXPECT_NE(refused.error().description.find((shared / "qv.svg").string()), std::string::npos)
      << refused.error().description;
  EXPECT_EQ(Read(victim), "the thesis");
  EXPECT_TRUE(fs::is_symlink(shared / "qv.svg"));

  ASSERT_TRUE(Replace(own / "qv.svg", "<svg/>"));
  EXPECT_EQ(Read(victim), "<svg/>");
}

// A no-replace call that fails as a file system without it does.
template <int kNumber>
int FailsWith(const char* /*from*/, const char* /*to*/) {
  // Callers learn the reason from errno, so it is set before the failing return. With the number
  // as a template argument, each error has a plain function of its own that needs no state.
  errno = kNumber;
  return -1;
}

// The system's calls again when it goes.
class NoReplaceRenameTest : public FileUtilsTest {
 protected:
  void TearDown() override {
    FileUtils::UseNoReplaceCalls({});
    // This override replaces the one of the base class, which must be called here or the temporary
    // folder would stay behind.
    FileUtilsTest::TearDown();
  }
};

// Some network and FUSE folders can neither rename without replacing nor make a second name:
// each new file still takes a name of its own there, whole and for its owner alone.
TEST_F(NoReplaceRenameTest, ANewFileTakesAFreeNameWhereNoReplaceCallsAreRefused) {
  const struct {
    const char* name;
    // The first call is the rename and the second the link, as the last row shows with a different
    // error for each.
    FileUtils::NoReplaceCalls calls;
  } cases[] = {
      {"EINVAL", {&FailsWith<EINVAL>, &FailsWith<EINVAL>}},
      {"ENOTSUP", {&FailsWith<ENOTSUP>, &FailsWith<ENOTSUP>}},
      {"EPERM", {&FailsWith<EPERM>, &FailsWith<EPERM>}},
      {"rename EINVAL, link EPERM", {&FailsWith<EINVAL>, &FailsWith<EPERM>}},
  };
  const std::vector<std::uint8_t> first{'o', 'n', 'e'};
  const std::vector<std::uint8_t> second{'t', 'w', 'o'};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Clears the copies of the previous row, so that copy.qvw is free again and the numbering
    // starts over.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    FileUtils::UseNoReplaceCalls(row.calls);
    const auto one = FileUtils::CreateNewFile(folder_, "copy", ".qvw", first);
    ASSERT_TRUE(one) << one.error().description;
    const auto two = FileUtils::CreateNewFile(folder_, "copy", ".qvw", second);
    ASSERT_TRUE(two) << two.error().description;
    EXPECT_EQ(*one, folder_ / "copy.qvw");
    // The plain name is taken by the first file, so the second gets a number, starting at 2. Both
    // contents are read back to show that neither call overwrote the other's file.
    EXPECT_EQ(*two, folder_ / "copy (2).qvw");
    EXPECT_EQ(Read(*one), "one");
    EXPECT_EQ(Read(*two), "two");
    EXPECT_EQ(fs::status(*two).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries(), 2U) << "nothing left beside the copies";
  }
}

TEST(FileUtilsNames, TempNamesAreRandomHexGroupsInTheTempFolder) {
  // Four groups of four hex digits, three hyphens and the ending make 22 characters. The name has
  // no folder part; MakeTempFilePath adds that.
  const std::regex shape("[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}\\.qv");
  const std::string first = FileUtils::RandomTempName();
  const std::string second = FileUtils::RandomTempName();
  EXPECT_TRUE(std::regex_match(first, shape)) << first;
  EXPECT_TRUE(std::regex_match(second, shape)) << second;
  EXPECT_NE(first, second);
  const fs::path temp = FileUtils::MakeTempFilePath();
  // For a temporary folder of /tmp the right side joins the parent / and the name tmp, which gives
  // /tmp again.
  EXPECT_EQ(temp.parent_path(), fs::temp_directory_path().lexically_normal().parent_path() /
                                    fs::temp_directory_path().filename());
  EXPECT_TRUE(std::regex_match(temp.filename().string(), shape));
}

}  // namespace
}  // namespace qv
