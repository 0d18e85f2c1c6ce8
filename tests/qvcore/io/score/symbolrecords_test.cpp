// Guitar-tab and symbol records: their bytes, the definitions they carry into the context, the
// revision-63 tab record, the filter, damaged definitions, and objects whose definition is
// not loaded (left out with one warning per name and save).

#include <gtest/gtest.h>

#include <algorithm>

#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/symboldefinition.h"
#include "qvcore/symbols/guitartab.h"
#include "qvcore/symbols/symbol.h"
#include "qvwfixture.h"
#include "scoresong.h"
#include "support/logcapture.h"

namespace qv::test {
namespace {

// Collects the objects of one type in list order; those of other types fail the cast and are
// passed over.
template <typename T>
std::vector<std::shared_ptr<T>> All(const OrderedObjectList& list) {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& [key, object] : list) {
    if (auto typed = std::dynamic_pointer_cast<T>(object)) found.push_back(typed);
  }
  return found;
}

// Where the record of the code and length word starts; npos when there is none.
std::size_t FindRecord(const Bytes& bytes, std::uint16_t code, std::uint16_t length) {
  // Four little-endian bytes, code then length: code 17 with length 34 is 11 00 22 00 in hex. The
  // code's high byte is fixed at 0, so only codes below 256 can be found.
  const Bytes head{static_cast<std::uint8_t>(code), 0, static_cast<std::uint8_t>(length),
                   static_cast<std::uint8_t>(length >> 8)};
  // Takes the first match anywhere in the file, so the length has to be exact for the record to be
  // found.
  const auto found = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
  return found == bytes.end() ? std::string::npos : static_cast<std::size_t>(found - bytes.begin());
}

// Each test starts from the shared small score and adds tabs or symbols on its bass track and left
// stave. Definitions live in the context and objects in the song, so a test can have either
// without the other.
class SymbolRecordsTest : public QvwFixture {
 protected:
  void SetUp() override {
    song = NewSong();
    score = BuildScoreSong(&context, song);
  }

  // Loads a definition into the context without touching the song. Any positive marks value puts
  // the same single star in the row; zero leaves the row without one.
  std::shared_ptr<GuitarTabDefinition> DefineTab(const std::string& name, const std::string& title,
                                                 int marks) {
    auto definition =
        std::make_shared<GuitarTabDefinition>(name, title, "x    o", "\xD5\xCD\xD1\xD1\xD1\xB8");
    definition->AddMarkRow(marks > 0 ? "\xB3*\xB3\xB3\xB3\xB3" : "\xB3\xB3\xB3\xB3\xB3\xB3");
    context.guitarTabDefinitions.push_back(definition);
    return definition;
  }
  // Needs no loaded definition: the tab holds only the name, which is looked up when the song is
  // saved.
  std::shared_ptr<GuitarTab> AddTab(const std::string& name, bool showName = true,
                                    bool showMatrix = false) {
    auto tab = std::make_shared<GuitarTab>(&context, song, &notifier, &undoManager, score.bass,
                                           score.left, 480, 37, name, showName, showMatrix, 17);
    song->AddToList(tab);
    return tab;
  }
  // Like AddTab, stores just a name, at tick 720 and pitch 33.
  std::shared_ptr<Symbol> AddSymbol(const std::string& name, int xAdjust = -3) {
    auto symbol = std::make_shared<Symbol>(&context, song, &notifier, &undoManager, score.bass,
                                           score.left, 720, 33, name, 70, xAdjust);
    song->AddToList(symbol);
    return symbol;
  }
  // Saves whatever the member song points to at that moment, which the round trip test changes
  // between its rounds.
  Bytes Save(int revision = 77) {
    return writer.SaveBytes(song.get(), 0, revision, true, nullptr).value();
  }

  std::shared_ptr<Song> song;
  ScoreSong score;
};

TEST_F(SymbolRecordsTest, GuitarTabRecordsCarryTheirDefinition) {
  const struct {
    const char* name;
    int marks;
    // The length word's value, which leaves out the 2 bytes of the code. One mark takes 2 bytes,
    // hence 34 and 36 for names and titles of one letter.
    std::uint16_t length;
  } rows[] = {{"C", 0, 34}, {"D", 1, 36}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DefineTab(row.name, row.name, row.marks);
    // Measured with the definition loaded but no tab using it, so the growth below is the tab's
    // record alone.
    const auto before = Save().size();
    auto tab = AddTab(row.name);
    const Bytes bytes = Save();
    EXPECT_EQ(bytes.size(), before + row.length + 2u);
    const std::size_t at = FindRecord(bytes, 17, row.length);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(io::Get32(bytes, at + 4), 480u);
    EXPECT_EQ(io::Get16(bytes, at + 8), 37);
    EXPECT_EQ(io::Get16(bytes, at + 10), score.left->GetStaveNumber());
    EXPECT_EQ(io::Get16(bytes, at + 12), 1);  // show name
    EXPECT_EQ(io::Get16(bytes, at + 14), 0);  // show diagram
    EXPECT_EQ(bytes[at + 16], 1);             // the name's length
    EXPECT_EQ(bytes[at + 17], static_cast<std::uint8_t>(row.name[0]));
    // Takes the tab out again, or the next round's starting size and search would include it.
    song->DetachFromList(tab, 1);
  }
}

TEST_F(SymbolRecordsTest, SymbolRecordIsFortyFourBytesWithSixTrailingZeros) {
  context.symbolDefinitions.push_back(
      std::make_shared<SymbolDefinition>("Abc", "Serif", 12, u"%", geom::Point<int>{1, -2}));
  const auto before = Save().size();
  // Spelt unlike the definition on purpose: the lookup on saving ignores case, and the record
  // carries the definition's spelling, Abc.
  AddSymbol("aBC");
  const Bytes bytes = Save();
  EXPECT_EQ(bytes.size(), before + 44u);
  const std::size_t at = FindRecord(bytes, 70, 42);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(io::Get32(bytes, at + 4), 720u);
  EXPECT_EQ(io::GetSigned16(bytes, at + 12), -3);
  EXPECT_EQ(bytes[at + 14], 3);
  EXPECT_EQ(std::string(bytes.begin() + at + 15, bytes.begin() + at + 18), "Abc");
  // The name and the font name each have a length byte in front: 14 + 1 + 3 + 1 + 5 = 24.
  EXPECT_EQ(io::Get32(bytes, at + 24), 12u);  // point size 12, 0, 0, 0
  EXPECT_EQ(Bytes(bytes.begin() + at + 38, bytes.begin() + at + 44), Bytes(6, 0));
}

TEST_F(SymbolRecordsTest, TabsAndSymbolsComeBackWithTheirDefinitions) {
  DefineTab("Am", "A minor", 1);
  // The second character lies beyond 16 bits and takes two UTF-16 units, so the text must survive
  // as a surrogate pair.
  context.symbolDefinitions.push_back(std::make_shared<SymbolDefinition>(
      "Bow", "DejaVu Sans", 17, u"\u2228\U0001D11E", geom::Point<int>{0, 4}));
  // Both flags are the reverse of AddTab's defaults, so a reader that fell back on those would be
  // noticed.
  AddTab("Am", false, true);
  AddSymbol("bow", 7);
  for (const int revision : {77, 74}) {
    SCOPED_TRACE(revision);
    const Bytes bytes = Save(revision);
    // Copies by value, because the clearing below drops the context's definitions and the loaded
    // ones are compared with these.
    const auto tabDefinition = *context.guitarTabDefinitions.front();
    const auto symbolDefinition = *context.symbolDefinitions.front();
    // With the context empty, the definitions can come only from the file.
    context.guitarTabDefinitions.clear();
    context.symbolDefinitions.clear();
    std::vector<std::string> added;
    const auto record = [&](ObjectType type, ActionType, const std::string& name) {
      added.push_back(fmt::format("{} {}", static_cast<int>(type), name));
    };
    auto tabs = notifier.Subscribe(ObjectType::GuitarTab, ActionType::Added, record);
    auto symbols = notifier.Subscribe(ObjectType::Symbol, ActionType::Added, record);
    const auto [loaded, counts, error] = Load(bytes);
    // The callback refers to the local list of this round, so it has to be gone before the round
    // ends.
    tabs.disconnect();
    symbols.disconnect();
    ASSERT_FALSE(error);
    // One notice for each definition added, tabs before symbols; 17 and 70 are also the codes of
    // their records.
    EXPECT_EQ(added, (std::vector<std::string>{"17 Am", "70 Bow"}));
    ASSERT_EQ(context.guitarTabDefinitions.size(), 1U);
    EXPECT_EQ(*context.guitarTabDefinitions.front(), tabDefinition);
    ASSERT_EQ(context.symbolDefinitions.size(), 1U);
    EXPECT_EQ(*context.symbolDefinitions.front(), symbolDefinition);
    const auto readTabs = All<GuitarTab>(loaded->GetNoteList());
    ASSERT_EQ(readTabs.size(), 1U);
    const auto& tab = *readTabs.front();
    EXPECT_EQ(tab.GetTabName(), "Am");
    EXPECT_FALSE(tab.GetShowName());
    EXPECT_TRUE(tab.GetShowMatrix());
    EXPECT_EQ(tab.GetTick(), 480);
    EXPECT_EQ(tab.GetPitch(), 37);
    EXPECT_EQ(tab.GetStave()->GetName(), score.left->GetName());
    EXPECT_EQ(tab.GetTrack()->GetName(), score.bass->GetName());
    const auto readSymbols = All<Symbol>(loaded->GetNoteList());
    ASSERT_EQ(readSymbols.size(), 1U);
    EXPECT_EQ(readSymbols.front()->GetSymbolName(), "Bow");
    EXPECT_EQ(readSymbols.front()->GetXAdjust(), 7);
    EXPECT_EQ(readSymbols.front()->GetPitch(), 33);
    // The next round saves the song just read, so revision 74 is written from what came back from
    // 77. The stave and track are replaced too, because the names are compared with those of the
    // current song.
    song = std::static_pointer_cast<Song>(loaded);
    score.left = tab.GetStave();
    score.bass = tab.GetTrack();
  }
}

TEST_F(SymbolRecordsTest, TheContextsDefinitionWinsAndNamesCompareExactly) {
  DefineTab("C", "C from the file", 0);
  AddTab("C");
  const Bytes bytes = Save();
  // Puts other definitions in place of the saved one before loading: a lower-case c first, then a
  // C with a different title.
  context.guitarTabDefinitions.clear();
  DefineTab("c", "c of the context", 0);
  DefineTab("C", "C of the context", 0);
  ASSERT_TRUE(Load(bytes).Succeeded());
  // Still two: the file's C is neither appended nor put over the one already there.
  ASSERT_EQ(context.guitarTabDefinitions.size(), 2U);
  EXPECT_EQ(context.guitarTabDefinitions[1]->GetTitle(), "C of the context");
}

TEST_F(SymbolRecordsTest, ObjectsWithoutALoadedDefinitionAreLeftOutWithOneWarningEach) {
  // The size without the three objects; leaving them out must give exactly this again.
  const auto before = Save().size();
  AddTab("Zz");
  AddTab("Zz");
  AddSymbol("Nowhere");
  std::string text;
  {
    // Captures only the first save; the block ends it before the second capture begins.
    const LogCapture log;
    EXPECT_EQ(Save().size(), before);
    text = log.Text();
  }
  const auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // Two tabs share the name Zz, yet there is a single warning.
  EXPECT_EQ(count("guitar tab Zz not saved: no definition of that name is loaded"), 1U);
  EXPECT_EQ(count("symbol Nowhere not saved: no definition of that name is loaded"), 1U);
  const LogCapture log;
  (void)Save();  // a new save warns again
  EXPECT_TRUE(log.Contains("guitar tab Zz not saved"));
}

TEST_F(SymbolRecordsTest, AFilterWithoutGuitarTabsNeitherWritesNorReads) {
  DefineTab("C", "C", 0);
  context.symbolDefinitions.push_back(
      std::make_shared<SymbolDefinition>("Abc", "Serif", 12, u"%", geom::Point<int>{0, 0}));
  AddTab("C");
  AddSymbol("Abc");
  Filter filter;
  // Clearing this one bit drops symbols as well as guitar tabs.
  filter.flags.reset(static_cast<std::size_t>(FilterBit::GuitarTab));
  const Bytes all = Save();
  // The tab's record is 34 + 2 = 36 bytes, the symbol's 42 + 2 = 44.
  EXPECT_EQ(writer.SaveBytes(song.get(), 0, 77, true, &filter).value().size(),
            all.size() - 36 - 44);
  // Reads the unfiltered bytes, so here it is the reader that leaves the objects out.
  const auto [loaded, counts, error] = Load(all, &filter);
  ASSERT_FALSE(error);
  EXPECT_TRUE(All<GuitarTab>(loaded->GetNoteList()).empty());
  EXPECT_TRUE(All<Symbol>(loaded->GetNoteList()).empty());
}

TEST_F(SymbolRecordsTest, DamagedDefinitionsDropOnlyTheirObject) {
  // Name and title of one letter fix the offsets below: name length at 16, title length at 18,
  // marks at 34.
  DefineTab("C", "C", 0);
  AddTab("C");
  const Bytes good = Save();
  const std::size_t at = FindRecord(good, 17, 34);
  ASSERT_NE(at, std::string::npos);
  const struct {
    const char* name;
    // Counted from the start of the record. The values point past its 36 bytes, except 0x80, which
    // is negative as a signed byte. The record's own length word is left as it was.
    std::size_t offset;
    std::uint8_t value;
  } rows[] = {{"name past the body", 16, 100},
              {"negative name length", 16, 0x80},
              {"title past the body", 18, 60},
              {"marks past the body", 16 + 18, 40}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh copy each round, so that only one byte is wrong at a time.
    Bytes damaged = good;
    damaged[at + row.offset] = row.value;
    const auto [loaded, counts, error] = Load(damaged);
    EXPECT_FALSE(error);
    EXPECT_TRUE(All<GuitarTab>(loaded->GetNoteList()).empty());
    // The five notes of the small score are still read, so a bad definition does not stop the rest
    // of the file.
    EXPECT_EQ(All<Note>(loaded->GetNoteList()).size(), 5U);
  }
}

}  // namespace
}  // namespace qv::test
