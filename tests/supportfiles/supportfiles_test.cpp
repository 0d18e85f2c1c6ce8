/*
 * Checks the shipped support files against known contents, then the loading and merging rules with
 * small files written for the purpose. The first group reads the source tree and changes nothing
 * there; the fixture group works in a temporary folder. In both, a program copy supplies the base
 * and a user copy, where given, is laid over it.
 */
#include "supportfiles/supportfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "paths/testpaths.h"

namespace qv::io {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = qv::test::SourceDir() / "support" / "support";

// Cuts the line at the newline only, so a carriage return would stay and fail a comparison with
// the header. A file that cannot be opened gives an empty string.
std::string FirstLine(const fs::path& path) {
  std::ifstream input(path, std::ios::binary);
  std::string line;
  std::getline(input, line);
  return line;
}

// With no user copy the result shows the shipped file alone. The count is part of the request, so
// the size check holds for short files as well; the first and last names show that the entries sit
// at the right places.
TEST(ShippedSupportFilesTest, NameLists) {
  struct Row {
    const char* file;
    const char* header;
    int count;
    const char* first;
    const char* last;
  };
  // The drum list has no names at its ends, so the place numbers 0 and 127 are expected there. The
  // record list has one place more than the patch list, for Percussion.
  const Row rows[] = {
      {"patch.lst", "Quavermint Patch File", 128, "Acoustic Grand Piano", "Gunshot"},
      {"drum.lst", "Quavermint Drum File", 128, "0", "127"},
      {"record.lst", "Quavermint Record Patch File", 129, "Acoustic Grand Piano", "Percussion"},
      {"controls.lst", "Quavermint Control Changes File", 128, "Bank Select", "Poly Mode On"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const auto names = LoadNameList(kShipped / row.file, std::nullopt, row.count, row.header);
    ASSERT_TRUE(names.has_value());
    ASSERT_EQ(names->size(), static_cast<std::size_t>(row.count));
    EXPECT_EQ(names->front(), row.first);
    EXPECT_EQ(names->back(), row.last);
    for (const std::string& name : *names) EXPECT_FALSE(name.empty());
  }
  const auto drums = LoadNameList(kShipped / "drum.lst", std::nullopt, 128, "Quavermint Drum File");
  ASSERT_TRUE(drums.has_value());
  EXPECT_EQ((*drums)[35], "Acoustic Bass Drum");
  EXPECT_EQ((*drums)[81], "Open Triangle");
  const auto controls =
      LoadNameList(kShipped / "controls.lst", std::nullopt, 128, "Quavermint Control Changes File");
  ASSERT_TRUE(controls.has_value());
  EXPECT_EQ((*controls)[7], "Channel Volume");
  EXPECT_EQ((*controls)[64], "Sustain Pedal");
  // A controller without a name in the file shows its number.
  EXPECT_EQ((*controls)[3], "3");
}

TEST(ShippedSupportFilesTest, TabFile) {
  EXPECT_EQ(FirstLine(kShipped / "qv_tabs.lst"), "Quavermint Guitar Tab File");
  const auto tabs = LoadGuitarTabFile(kShipped / "qv_tabs.lst");
  ASSERT_TRUE(tabs.has_value()) << tabs.error().description;
  ASSERT_EQ(tabs->size(), 18u);
  // The returned pointer is used while tabs is alive, and is checked for null before the first
  // use.
  const auto c = FindGuitarTabDefinition(*tabs, "C");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetTitle(), "C major");
  EXPECT_EQ(c->GetRowCount(), 6);
  EXPECT_EQ(c->GetUpperRowChar(0), 'x');
  EXPECT_EQ(c->GetUpperRowChar(3), 'o');
  EXPECT_EQ(c->GetEdgeRowChar(0), 0xD5);
  const std::uint8_t dot = 0xFE;
  // Marks are addressed by grid row, then by column, both from 0. Row 0 is the first fret and
  // column 0 the lowest string, so the C chord's third fret on the A string is row 2, column 1
  // from the top left; the calls below pass their own pairs.
  EXPECT_EQ(c->GetMarkChar(0, 4), dot);  // B string, first fret
  EXPECT_EQ(c->GetMarkChar(2, 2), dot);  // D string, second fret
  EXPECT_EQ(c->GetMarkChar(4, 1), dot);  // A string, third fret
  EXPECT_EQ(c->GetMarkChar(0, 0), GuitarTabDefinition::kPlainCell);
  // Each shipped chord must survive writing to a record and reading back unchanged, so a field
  // lost on either side shows up as an inequality.
  for (const auto& tab : *tabs) {
    SCOPED_TRACE(tab->GetName());
    EXPECT_FALSE(tab->GetTitle().empty());
    EXPECT_EQ(tab->GetRowCount(), 6);
    const auto record = tab->WriteRecord();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(*GuitarTabDefinition::ReadRecord(*record), *tab);
  }
}

TEST(ShippedSupportFilesTest, SymbolMap) {
  const auto symbols = LoadSymbolFile(kShipped / "symbols.json");
  ASSERT_TRUE(symbols.has_value()) << symbols.error().description;
  ASSERT_EQ(symbols->size(), 27u);
  const auto coda = SymbolDefinition::FindByName(*symbols, "coda");
  ASSERT_NE(coda, nullptr);
  EXPECT_EQ(coda->GetFont(), "QVW Symbols");
  // The symbol is compared as one UTF-16 code unit, built from its number because it has no
  // readable character.
  EXPECT_EQ(coda->GetSymbol(), std::u16string(1, char16_t{0xF092}));
  const auto fine = SymbolDefinition::FindByName(*symbols, "Fine");
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(fine->GetSymbol(), u"Fine");
  for (const auto& symbol : *symbols) {
    SCOPED_TRACE(symbol->GetListingTitle());
    // The buffer is sized by GetRecordSize for the same number that WriteRecord and ReadRecord
    // receive; the three have to agree, or the layout and the size would not match.
    std::vector<std::uint8_t> record(symbol->GetRecordSize(77));
    ASSERT_TRUE(symbol->WriteRecord(record, 77).has_value());
    EXPECT_EQ(*SymbolDefinition::ReadRecord(record, 77), *symbol);
  }
}

// Gives each test its own folder, named after the test, so files with the same name in two tests
// do not meet. The folder is removed with all its contents afterwards.
class SupportFileLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("qv_supportfiles_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The unnamed stream is closed before the path is returned, so a loader sees the whole file. The
  // folder must exist already, which SetUp sees to.
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  fs::path folder_;
};

// The user file has a separator, an empty place 0 and My Two at place 1, so only the number 1 is
// replaced. A missing program copy is an error even beside a good user copy, whereas a missing
// user copy is not.
TEST_F(SupportFileLoadingTest, NameListProgramThenUser) {
  const auto program = Write("patch.lst", "Quavermint Patch File\n\nPiano\n\nOrgan\n");
  const auto user = Write("user.lst", "Quavermint Patch File\n\n\nMy Two\n");
  const auto broken = Write("broken.lst", "Something Else\n");
  const auto missing = folder_ / "missing.lst";
  const std::string header = "Quavermint Patch File";
  EXPECT_EQ(LoadNameList(program, user, 4, header),
            (std::vector<std::string>{"Piano", "My Two", "Organ", "3"}));
  EXPECT_EQ(LoadNameList(program, missing, 4, header),
            (std::vector<std::string>{"Piano", "1", "Organ", "3"}));
  EXPECT_EQ(LoadNameList(program, std::nullopt, 4, header)->size(), 4u);
  EXPECT_EQ(LoadNameList(missing, user, 4, header).error(), PatchFileError::NoProgramCopy);
  EXPECT_EQ(LoadNameList(std::nullopt, user, 4, header).error(), PatchFileError::NoProgramCopy);
  EXPECT_EQ(LoadNameList(broken, user, 4, header).error(), PatchFileError::ProgramCopyUnreadable);
  // An unreadable user copy keeps the program's names.
  EXPECT_EQ(LoadNameList(program, broken, 4, header),
            (std::vector<std::string>{"Piano", "1", "Organ", "3"}));
  EXPECT_EQ(NumberedNames(3), (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(SupportFileLoadingTest, DefinitionsMergeUserOverProgram) {
  const auto program = LoadGuitarTabFile(
      Write("tabs.lst", "Quavermint Guitar Tab File\n[C]\nC\n\xD5\n[D]\nD\n\xD5\n"));
  const auto user = LoadGuitarTabFile(
      Write("user.lst", "quavermint guitar tab file\n[D]\nMy D\n\xD5\n[E]\nE\n\xD5\n"));
  ASSERT_TRUE(program && user);
  // A user definition with a known name takes the old one's position, and new names go to the end:
  // C, D and D, E give C, D, E with the user's title on D.
  const auto tabs = MergeGuitarTabDefinitions(*program, *user);
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0]->GetName(), "C");
  EXPECT_EQ(tabs[1]->GetTitle(), "My D");
  EXPECT_EQ(tabs[2]->GetName(), "E");

  const auto symbols = [](std::initializer_list<const char*> titles) {
    SymbolDefinition::List list;
    for (const char* title : titles)
      list.push_back(std::make_shared<SymbolDefinition>(title, "F", 12, u"x", geom::Point<int>{}));
    return list;
  };
  // Titles are matched by exact case here: Fine is replaced in place, while coda differs from Coda
  // and is appended, which makes three.
  const auto merged = MergeSymbolDefinitions(symbols({"Coda", "Fine"}), symbols({"coda", "Fine"}));
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0]->GetListingTitle(), "Coda");
  EXPECT_EQ(merged[2]->GetListingTitle(), "coda");

  EXPECT_FALSE(LoadSymbolFile(folder_ / "none.json").has_value());
  EXPECT_FALSE(LoadGuitarTabFile(folder_ / "none.lst").has_value());
}

}  // namespace
}  // namespace qv::io
