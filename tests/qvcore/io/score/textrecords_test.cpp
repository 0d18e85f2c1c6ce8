// Text and lyric records: their bytes, the fields each revision stores, damaged lengths and
// texts too long for the length word, and the filters both ways.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "qvcore/foundation/filter.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/text.h"
#include "scorebytes.h"
#include "scoresong.h"
#include "support/logcapture.h"

namespace qv::test {
namespace {

// Gathers by dynamic cast from the note list first and the text list after it, keeping each list's
// order. Tests that index the result, such as texts[1], depend on that order.
template <typename T>
std::vector<std::shared_ptr<T>> All(const ISong& song) {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& [key, object] : song.GetNoteList()) {
    if (auto typed = std::dynamic_pointer_cast<T>(object)) found.push_back(typed);
  }
  for (const auto& object : song.GetTextList()) {
    if (auto typed = std::dynamic_pointer_cast<T>(object)) found.push_back(typed);
  }
  return found;
}

// Reads low byte first, so the bytes F2 FF give 0xFFF2, which is -14 as a signed word. Reading
// past the end throws from at() and so fails the test.
std::uint16_t Word(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

class TextRecordsTest : public QvwFixture {
 protected:
  TextRecordsTest() {
    song = NewSong();
    score = BuildScoreSong(&context, song);
    LogFont font;
    // The negative height and the face name are looked for in the saved bytes below, so changing
    // either here means changing the byte checks too.
    font.height = -14;
    font.weight = 700;
    font.SetFaceName("Georgia");
    georgia = SharedFont(font);
  }

  // A lyric on the bass track after its other objects, so that its record ends the note list.
  std::shared_ptr<Lyric> AddLyric(const std::string& text, int alignment = alignment::kCentred) {
    // Tick 1900, pitch 27 and x adjustment -3 are the values the lyric byte test looks for; the
    // round trip also relies on the -3.
    auto lyric = std::make_shared<Lyric>(&context, song, &notifier, &undoManager, score.bass,
                                         score.left, 1900, 27, -3, text, georgia, alignment);
    song->AddToList(lyric);
    return lyric;
  }
  // The default page of -3 is negative on purpose: it shows up in the record as 0xFFFD, so a lost
  // sign would be noticed.
  std::shared_ptr<Text> AddText(const std::string& text, geom::Point<int> where = {500, 700},
                                int onPages = -3) {
    auto made = std::make_shared<Text>(&context, song, &notifier, &undoManager, score.bass, where,
                                       onPages, text, georgia, alignment::kRight);
    song->AddToList(made);
    return made;
  }

  // The last `size` bytes before the file's closing end-of-list word.
  static Bytes Tail(const Bytes& file, std::size_t size) {
    // The file must hold at least size + 2 bytes, or the iterators run off its front. The result
    // is a record only if the size given is exactly that record's length.
    return Bytes(file.end() - 2 - static_cast<std::ptrdiff_t>(size), file.end() - 2);
  }

  std::shared_ptr<Song> song;
  ScoreSong score;
  SharedFont georgia;
};

// A record is a type word, a length word that counts itself but not the type word (134 - 2 = 132),
// four bytes of time, the pitch, 90 bytes of font from offset 10, then x, y, page and alignment
// from offset 100, and the text from offset 108.
TEST_F(TextRecordsTest, TextAbcIsA134ByteRecord) {
  AddText("abc");
  const Bytes file = writer.SaveBytes(song.get(), 0, 77, true, nullptr).value();
  const Bytes record = Tail(file, 134);
  EXPECT_EQ(Word(record, 0), 11);
  EXPECT_EQ(Word(record, 2), 132);
  EXPECT_EQ(Word(record, 8), 0xFFFF);   // the pitch of a text, -1
  EXPECT_EQ(Word(record, 10), 0xFFF2);  // font height -14
  // The face name starts 26 bytes into the font block and takes two bytes a letter. The explicit
  // count of 14 keeps the zero bytes, at the first of which a plain literal would end.
  EXPECT_EQ(std::string(record.begin() + 36, record.begin() + 36 + 7 * 2),
            std::string("G\0e\0o\0r\0g\0i\0a\0", 14));
  EXPECT_EQ(Word(record, 100), 500);
  EXPECT_EQ(Word(record, 102), 700);
  EXPECT_EQ(Word(record, 104), 0xFFFD);
  EXPECT_EQ(Word(record, 106), 2);  // right
  EXPECT_EQ(std::string(record.begin() + 108, record.begin() + 112), std::string("abc\0", 4));
  EXPECT_TRUE(
      std::all_of(record.begin() + 112, record.end(), [](std::uint8_t b) { return b == 0; }));
  // Text, terminator and padding fill the rest: 108 + 4 + 22 = 134. Together with the longest text
  // further down this fits a size of 128 + 2n bytes for a text of n bytes.
  EXPECT_EQ(record.size() - 112, 22u);
}

// A lyric carries a stave number after its pitch and an x adjustment after its font, where a text
// has a position and a page. Its text therefore starts at 106, two bytes earlier than that of a
// text record.
TEST_F(TextRecordsTest, LyricLaIsA128ByteRecord) {
  AddLyric("la");
  const Bytes file = writer.SaveBytes(song.get(), 0, 77, true, nullptr).value();
  const Bytes record = Tail(file, 128);
  EXPECT_EQ(Word(record, 0), 12);
  EXPECT_EQ(Word(record, 2), 126);
  EXPECT_EQ(Word(record, 4), 1900);
  EXPECT_EQ(Word(record, 8), 27);
  EXPECT_EQ(Word(record, 10), score.left->GetStaveNumber());
  EXPECT_EQ(Word(record, 12), 0xFFF2);
  EXPECT_EQ(Word(record, 102), 0xFFFD);  // xAdjust -3
  EXPECT_EQ(Word(record, 104), 6);       // centred
  EXPECT_EQ(std::string(record.begin() + 106, record.begin() + 109), std::string("la\0", 3));
  EXPECT_TRUE(
      std::all_of(record.begin() + 109, record.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(TextRecordsTest, SavedTextsAndLyricsReadBackEqual) {
  AddLyric("la");
  // These letters have no Windows-1252 byte, so this row covers the path where the stored bytes
  // stay UTF-8, while the accented text below covers the conversion.
  AddLyric("\xD0\xBF\xD0\xB5\xD1\x82\xD1\x8C", alignment::kLeft);  // Cyrillic: kept as UTF-8
  AddText("&t, page &p");
  // An x of 40000 is above 32767, so it comes back right only if the coordinate is read as an
  // unsigned word.
  AddText("caf\xC3\xA9", {40000, 3}, 2);  // one Windows-1252 byte for the accent
  const Bytes file = writer.SaveBytes(song.get(), 0, 77, true, nullptr).value();
  const auto [loaded, counts, error] = Load(file);
  ASSERT_FALSE(error);
  EXPECT_EQ(counts.at("Lyric"), 2u);
  EXPECT_EQ(counts.at("Text"), 2u);
  // Objects are compared as property maps. The id is dropped since it tells objects apart and says
  // nothing of their content, and the maps are sorted so that list order plays no part.
  auto properties = [](const auto& objects) {
    std::vector<std::map<std::string, std::string>> all;
    for (const auto& object : objects) {
      auto map = object->GetProperties();
      map.erase("id");
      all.push_back(map);
    }
    std::sort(all.begin(), all.end());
    return all;
  };
  EXPECT_EQ(properties(All<Lyric>(*loaded)), properties(All<Lyric>(*song)));
  EXPECT_EQ(properties(All<Text>(*loaded)), properties(All<Text>(*song)));
  for (const auto& lyric : All<Lyric>(*loaded)) {
    EXPECT_EQ(lyric->GetFont(), georgia);
    EXPECT_EQ(lyric->GetStave()->GetName(), score.left->GetName());
    EXPECT_EQ(lyric->GetXAdjust(), -3);
  }
  // Here the order does count: the second text added must also be the second one loaded.
  const auto texts = All<Text>(*loaded);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1]->GetWhere(), (geom::Point<int>{40000, 3}));
  EXPECT_EQ(texts[1]->GetText(), "caf\xC3\xA9");
  // Written once more, the records keep their bytes.
  EXPECT_EQ(writer.SaveBytes(loaded.get(), 0, 77, true, nullptr).value(), file);
}

TEST_F(TextRecordsTest, TextOnNoTrackIsKept) {
  // The text tool places a text on the current track, which a song without tracks lacks.
  AddText("on the bass");
  // The empty weak pointer stands for having no track. The record still has to be written and
  // read, and the loaded text must again report a null track, not borrow one from its neighbour.
  auto loose =
      std::make_shared<Text>(&context, song, &notifier, &undoManager, std::weak_ptr<Track>(),
                             geom::Point<int>{20, 30}, 1, "on no track", georgia, alignment::kLeft);
  song->AddToList(loose);
  const Bytes file = writer.SaveBytes(song.get(), 0, 77, true, nullptr).value();
  const auto [loaded, counts, error] = Load(file);
  ASSERT_FALSE(error);
  std::map<std::string, std::string> tracks;
  for (const auto& text : All<Text>(*loaded)) {
    const auto track = text->GetTrack();
    tracks[text->GetText()] = track ? track->GetName() : "none";
  }
  EXPECT_EQ(tracks, (std::map<std::string, std::string>{{"on no track", "none"},
                                                        {"on the bass", score.bass->GetName()}}));
  EXPECT_EQ(writer.SaveBytes(loaded.get(), 0, 77, true, nullptr).value(), file);
}

// The position word has no sign when it is read, so -20 returns as 65536 - 20 = 65516. A small
// positive coordinate such as 10 is unchanged.
TEST_F(TextRecordsTest, NegativePositionComesBackAsItsSixteenBitValue) {
  AddText("x", {-20, 10});
  const auto [loaded, counts, error] =
      Load(writer.SaveBytes(song.get(), 0, 77, true, nullptr).value());
  ASSERT_FALSE(error);
  EXPECT_EQ(All<Text>(*loaded).front()->GetWhere(), (geom::Point<int>{65516, 10}));
}

// A text's page reads back from the text tool's page still to be placed (shown on no page) to
// the last page; any other is reported and put on the first page.
TEST_F(TextRecordsTest, TextPagesReadBackFromThePlacingPageToTheLastOthersOnPageOne) {
  const int last = context.GetControlFlags().maxNumPages;
  // Maps each stored page to the page expected after loading. Both edges of the range are there
  // with the value just outside them, and -32768 is the lowest a signed word can hold.
  const std::map<int, int> readAs{{onpages::kPlacingPage, onpages::kPlacingPage},
                                  {onpages::kAllButFirst, onpages::kAllButFirst},
                                  {onpages::kEvenPages, onpages::kEvenPages},
                                  {onpages::kOddPages, onpages::kOddPages},
                                  {onpages::kAllPages, onpages::kAllPages},
                                  {1, 1},
                                  {last, last},
                                  {onpages::kPlacingPage - 1, 1},
                                  {last + 1, 1},
                                  {-32768, 1}};
  // The stored page is also hidden in x, because the page itself may change on loading. Page
  // -32768 gives x = 7232; adding 40000 keeps x positive, so it survives the unsigned word.
  for (const auto& [stored, read] : readAs) AddText("p", {stored + 40000, 10}, stored);
  const auto [loaded, counts, error] =
      Load(writer.SaveBytes(song.get(), 0, 77, true, nullptr).value());
  ASSERT_FALSE(error);
  std::map<int, int> pages;
  for (const auto& text : All<Text>(*loaded)) {
    pages[text->GetWhere().x - 40000] = text->GetOnPages();
  }
  EXPECT_EQ(pages, readAs);
  // The map is walked in ascending order, so the reports come in that order as well. The -5 is
  // kPlacingPage - 1, one below the lowest page accepted.
  const std::vector<std::string> reported{
      "Error loading Load File Text page -32768 out of range.",
      "Error loading Load File Text page -5 out of range.",
      fmt::format("Error loading Load File Text page {} out of range.", last + 1)};
  EXPECT_EQ(reader.GetReports(), reported);
}

// The codes 6 and 2 are the ones the byte tests find for centred and right. Both 1 and 0 read as
// left.
TEST_F(TextRecordsTest, AlignmentCodesReadBack) {
  EXPECT_EQ(QV2FileReader::AlignmentFromFileCode(6), alignment::kCentred);
  EXPECT_EQ(QV2FileReader::AlignmentFromFileCode(2), alignment::kRight);
  EXPECT_EQ(QV2FileReader::AlignmentFromFileCode(1), alignment::kLeft);
  EXPECT_EQ(QV2FileReader::AlignmentFromFileCode(0), alignment::kLeft);
}

TEST_F(TextRecordsTest, TextsTooLongForTheLengthWordAreRefusedWithAWarning) {
  // With 128 + 2n bytes a record, 32704 bytes of text make 65536 in all and a length word of
  // 65534. One byte more would need 65536, which sixteen bits cannot hold.
  AddText(std::string(32704, 'a'));
  const Bytes longest = writer.SaveBytes(song.get(), 0, 77, true, nullptr).value();
  EXPECT_EQ(Word(Tail(longest, 65536), 2), 65534);
  AddText(std::string(32705, 'b'));
  // A lyric's record is four bytes smaller for the same text, 124 + 2n, so its limit lies two
  // bytes higher: 32706 fits and 32707 does not.
  auto lyric = AddLyric(std::string(32707, 'c'));
  LogCapture log;
  const Bytes file = writer.SaveBytes(song.get(), 0, 77, true, nullptr).value();
  // Equality with the earlier file shows that a refused record is left out whole, neither cut
  // short nor written in part, and that saving still succeeds.
  EXPECT_EQ(file, longest);
  EXPECT_NE(log.Text().find("warning|"), std::string::npos);
  EXPECT_NE(log.Text().find("text of 32705 bytes is too long"), std::string::npos);
  EXPECT_NE(log.Text().find("lyric of 32707 bytes is too long"), std::string::npos);
  // Shortening the same lyric by one byte brings it back into the file. The text of 32705 bytes is
  // still in the song and is still refused.
  lyric->SetText(std::string(32706, 'c'));
  const auto [loaded, counts, error] =
      Load(writer.SaveBytes(song.get(), 0, 77, true, nullptr).value());
  ASSERT_FALSE(error);
  EXPECT_EQ(counts.at("Lyric"), 1u);
  EXPECT_EQ(All<Lyric>(*loaded).front()->GetText().size(), 32706u);
}

// A text and a lyric record put before the closing word of an old file's track block.
Bytes WithRecords(int revision, const Bytes& records) {
  Bytes file = OldFile(revision);
  // The file must end with the two-byte closing word, since the records go in just before it;
  // after that word they would lie outside the list.
  file.insert(file.end() - 2, records.begin(), records.end());
  return file;
}

TEST_F(TextRecordsTest, OlderRevisionsStoreFewerFields) {
  struct Row {
    int revision;
    bool font;
    bool place;
    bool alignment;
  };
  // The rows step through the formats: 29 has 16-bit times, 34 has 32-bit times but no font, 40
  // adds the font, 60 the position and page or the x adjustment, and 62 the alignment.
  for (const Row& row :
       {Row{29, false, false, false}, Row{34, false, false, false}, Row{40, true, false, false},
        Row{60, true, true, false}, Row{62, true, true, true}}) {
    SCOPED_TRACE(row.revision);
    const auto time = [&](ByteBuilder& b, std::uint32_t t) {
      row.revision < 30 ? b.U16(static_cast<std::uint16_t>(t)) : b.U32(t);
    };
    ByteBuilder text;
    time(text, 100);
    text.U16(0);
    // The face name is the last 64 of the 90 font bytes, so size - 64 is its first byte, and the
    // zeros after it end the name at "S". The comma keeps both steps under the one condition.
    if (row.font)
      text.Append(std::vector<std::uint8_t>(90, 0)), text.bytes[text.bytes.size() - 64] = 'S';
    if (row.place) text.U16(300).U16(400).U16(0xFFFF);
    if (row.alignment) text.U16(6);
    text.Text("hello", 8);
    ByteBuilder lyric;
    time(lyric, 480);
    // Before revision 61 a lyric's pitch is stored 65 higher, so 95 has to be read as 30; the
    // later rows store 30 directly.
    lyric.U16(row.revision < 61 ? 30 + 65 : 30).U16(0);
    if (row.font) lyric.Append(std::vector<std::uint8_t>(90, 0));
    if (row.place) lyric.U16(0xFFFE);
    if (row.alignment) lyric.U16(2);
    lyric.Text("sing", 6);
    ByteBuilder records;
    // The added 2 is the length word counting itself. If it were missing, the reader would take
    // the record to end two bytes early and misread what follows.
    records.U16(12).U16(static_cast<std::uint16_t>(lyric.bytes.size() + 2)).Append(lyric.bytes);
    records.U16(11).U16(static_cast<std::uint16_t>(text.bytes.size() + 2)).Append(text.bytes);
    // A recognisable default face shows that a record without a font block takes the context's
    // default font.
    context.defaultFont.SetFaceName("Default");
    const auto [loaded, counts, error] = Load(WithRecords(row.revision, records.bytes));
    ASSERT_FALSE(error) << (reader.GetReports().empty() ? "" : reader.GetReports().back());
    const auto texts = All<Text>(*loaded);
    const auto lyrics = All<Lyric>(*loaded);
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(lyrics.size(), 1u);
    EXPECT_EQ(texts.front()->GetText(), "hello");
    EXPECT_EQ(texts.front()->GetFont().GetLogFont().FaceName(), row.font ? "S" : "Default");
    EXPECT_EQ(texts.front()->GetWhere(),
              (row.place ? geom::Point<int>{300, 400} : geom::Point<int>{0, 0}));
    EXPECT_EQ(texts.front()->GetOnPages(), row.place ? -1 : 0);
    EXPECT_EQ(texts.front()->GetAlignment(),
              row.alignment ? alignment::kCentred : alignment::kLeft);
    EXPECT_EQ(lyrics.front()->GetText(), "sing");
    EXPECT_EQ(lyrics.front()->GetTick(), 480);
    EXPECT_EQ(lyrics.front()->GetPitch(), 30);
    EXPECT_EQ(lyrics.front()->GetStave()->GetName(), "S");
    EXPECT_EQ(lyrics.front()->GetXAdjust(), row.place ? -2 : 0);
    EXPECT_EQ(lyrics.front()->GetAlignment(), row.alignment ? alignment::kRight : alignment::kLeft);
  }
}

TEST_F(TextRecordsTest, RevisionTwentyEightRecordsAreFixedBodiesWithoutALengthWord) {
  ByteBuilder records;
  // With no length word the reader must know each body's size: a text of 18 bytes here and a lyric
  // of 16. The lyric comes second, so a wrong size for the text would spoil it too.
  records.U16(11).U16(480).U16(0).Text("old text", 18);
  records.U16(12).U16(480).U16(30 + 65).U16(0).Text("la", 16);
  const auto [loaded, counts, error] = Load(WithRecords(28, records.bytes));
  ASSERT_FALSE(error) << (reader.GetReports().empty() ? "" : reader.GetReports().back());
  ASSERT_EQ(All<Text>(*loaded).size(), 1u);
  EXPECT_EQ(All<Text>(*loaded).front()->GetText(), "old text");
  ASSERT_EQ(All<Lyric>(*loaded).size(), 1u);
  EXPECT_EQ(All<Lyric>(*loaded).front()->GetPitch(), 30);
}

TEST_F(TextRecordsTest, DamagedLengthsAndShortBodies) {
  struct Row {
    const char* name;
    Bytes records;
    bool complete;
    std::size_t texts;
    std::size_t lyrics;
  };
  // Since a length counts its own two bytes, 112 is 2 + 104 bytes of fields + 6 of text with no
  // terminator, and 110 is 2 + 102 + 6 for the lyric. The text of length 8 holds just its time and
  // pitch.
  const std::vector<Row> rows{
      {"length word 1 asks for more than the file holds",
       ByteBuilder().U16(11).U16(1).Zeros(40).bytes, false, 0, 0},
      {"length beyond the end", ByteBuilder().U16(12).U16(500).Zeros(100).bytes, false, 0, 0},
      {"a text body shorter than its fields is an empty text",
       ByteBuilder().U16(11).U16(8).U32(0).U16(0).bytes, true, 1, 0},
      {"a lyric body shorter than its fields is dropped", ByteBuilder().U16(12).U16(4).U16(0).bytes,
       true, 0, 0},
      {"a text without a terminator ends with its body",
       ByteBuilder().U16(11).U16(112).Zeros(104).Text("abcdef", 6).bytes, true, 1, 0},
      {"a lyric on a stave number outside the table",
       ByteBuilder().U16(12).U16(110).U32(0).U16(30).U16(300).Zeros(94).Text("la", 6).bytes, true,
       0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto [loaded, counts, error] = Load(WithRecords(77, row.records));
    EXPECT_EQ(!error, row.complete);
    // A song comes back even when loading ends in an error, so the counts below can be checked in
    // the incomplete rows too.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(All<Text>(*loaded).size(), row.texts);
    EXPECT_EQ(All<Lyric>(*loaded).size(), row.lyrics);
  }
}

TEST_F(TextRecordsTest, FiltersTakeTextsByTheirFlagOnSavingAndByTheLyricsFlagOnLoading) {
  AddLyric("la");
  AddText("abc");
  Filter textsOnly;
  textsOnly.flags.reset(static_cast<std::size_t>(FilterBit::Lyrics));
  const Bytes file = writer.SaveBytes(song.get(), 0, 77, true, &textsOnly).value();
  // Not const, because loaded is assigned again for the two later loads.
  auto [loaded, counts, error] = Load(file);
  ASSERT_FALSE(error);
  EXPECT_EQ(All<Text>(*loaded).size(), 1u);
  EXPECT_TRUE(All<Lyric>(*loaded).empty());
  Filter noTexts;
  noTexts.flags.reset(static_cast<std::size_t>(FilterBit::TextEvents));
  loaded = Load(writer.SaveBytes(song.get(), 0, 77, true, &noTexts).value()).song;
  EXPECT_TRUE(All<Text>(*loaded).empty());
  EXPECT_EQ(All<Lyric>(*loaded).size(), 1u);
  // The same filter that let the text through on saving drops it on loading, where the Lyrics flag
  // decides for texts as well as lyrics.
  loaded = Load(writer.SaveBytes(song.get(), 0, 77, true, nullptr).value(), &textsOnly).song;
  EXPECT_TRUE(All<Text>(*loaded).empty());
  EXPECT_TRUE(All<Lyric>(*loaded).empty());
}

}  // namespace
}  // namespace qv::test
