// Small hand-made files at the revisions where the layout changes, each holding one stave with
// a bass clef and a key of three sharps, a 3/4 time signature, a tempo of 100 and one track
// with one note at tick 480.
#include <gtest/gtest.h>

#include "qvcore/events/endofsong.h"
#include "qvcore/events/numberedregion.h"
#include "qvcore/events/regionimpl.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/stavemiddlec.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/guitartab.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "scorebytes.h"

namespace qv::test {
namespace {

// Loads small files made in memory at many format revisions and checks that each gives the same
// musical content, apart from the differences a revision brings. The parameterised test reads
// OldFile as it stands. The later tests cut off the end mark of its track, add one record and put
// the mark back, then check how the reader converts a guitar tab, a region or an end of song for
// that revision. All go through the fixture's Load, which builds a fresh song for each file.
class RevisionTest : public QvwFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RevisionTest, LoadsTheObjectsItHolds) {
  const int revision = GetParam();
  const auto [song, counts, error] = Load(OldFile(revision));
  // The reader's last report is shown on failure; the check for an empty list is needed because
  // back() on an empty container is undefined.
  ASSERT_FALSE(error) << (reader.GetReports().empty() ? "" : reader.GetReports().back());
  ASSERT_TRUE(song);
  EXPECT_EQ(reader.GetRevision(), revision);
  EXPECT_EQ(context.songTitle, "Old");
  EXPECT_EQ(counts.at("Key"), 1u);
  EXPECT_EQ(counts.at("Time"), 1u);
  EXPECT_EQ(counts.at("Track"), 1u);
  EXPECT_EQ(counts.at("Note"), 1u);
  // Revision 24 is the exception: two staves are counted and no clef or tempo, yet the tempo of
  // 100 checked below must still be among the globals.
  EXPECT_EQ(counts.at("Stave"), revision == 24 ? 2u : 1u);
  EXPECT_EQ(counts.count("Clef"), revision == 24 ? 0u : 1u);
  EXPECT_EQ(counts.count("Tempo"), revision == 24 ? 0u : 1u);

  std::shared_ptr<Note> note;
  std::shared_ptr<TimeSig> timeSig;
  std::shared_ptr<Tempo> tempo;
  std::shared_ptr<KeySig> key;
  // Each pass assigns note anew, so the note has to be the last object in the list for the check
  // below to hold.
  for (const auto& [k, object] : song->GetNoteList())
    note = std::dynamic_pointer_cast<Note>(object);
  for (const auto& [k, object] : song->GetGlobalsList()) {
    if (auto t = std::dynamic_pointer_cast<TimeSig>(object)) timeSig = t;
    if (auto t = std::dynamic_pointer_cast<Tempo>(object)) tempo = t;
  }
  for (const auto& [k, object] : song->GetKeySigList()) {
    // Keys of type 8 are passed over, so key ends as the last one of another type.
    if (auto k2 = std::dynamic_pointer_cast<KeySig>(object);
        k2 && k2->GetKeySigDetails().keySigType != 8)
      key = k2;
  }
  ASSERT_TRUE(note);
  EXPECT_EQ(note->GetTick(), 480);
  EXPECT_EQ(note->GetPitch(), 37);
  // 1200 is 5 x 240, the factor being 240 / 48; the tick is 480 at every revision.
  EXPECT_EQ(note->GetDuration(), revision == 24 ? 1200 : 240);  // 48 to the crotchet at 24
  EXPECT_EQ(note->GetTrack()->GetName(), "T");
  ASSERT_TRUE(note->GetStave());
  EXPECT_EQ(note->GetStave()->GetName(), revision == 24 ? "Treble Clef" : "S");
  ASSERT_TRUE(timeSig);
  EXPECT_EQ(timeSig->GetNumerator(), 3);
  EXPECT_EQ(timeSig->GetDenominator(), 4);
  ASSERT_TRUE(tempo);
  EXPECT_EQ(tempo->GetTempo(), 100);
  ASSERT_TRUE(key);
  EXPECT_EQ(bl::KeySigUtils::KeyIndexToSharps(key->GetKeySigDetails().keySigType), 3);
}

// Each value runs as a test of its own, so a failure names its revision. Neighbouring values such
// as 24 and 25, or 47 and 48, stand on either side of a layout change.
INSTANTIATE_TEST_SUITE_P(Boundaries, RevisionTest,
                         ::testing::Values(24, 25, 26, 28, 30, 31, 33, 36, 37, 38, 44, 47, 48, 51,
                                           57, 61, 64, 65, 66, 67, 68, 70, 73, 75, 76, 77));

// Has no parameter, so its test runs once instead of once for each revision above.
class RevisionTabTest : public QvwFixture {};

TEST_F(RevisionTabTest, ARevision63GuitarTabHasNoSwitchWordsAndShowsBoth) {
  Bytes bytes = OldFile(63);
  // With the mark gone, the added record falls inside the track; 0xFFFF is written again after it.
  bytes.resize(bytes.size() - 2);  // the track's end mark
  ByteBuilder definition;
  // Each text follows a byte with its length: two of one character, then two of six. With the two
  // closing zeros the definition takes 20 bytes.
  definition.U8(1).Text("G", 1).U8(1).Text("G", 1).U8(6).Text(" o o  ", 6).U8(6);
  definition.Text("\xD5\xCD\xD1\xD1\xD1\xB8", 6).U8(0).U8(0);
  ByteBuilder record;
  // The length word is 10 + 20 = 30. It counts everything after the code: itself (2), the time
  // (4), the two words after it (2 + 2) and the definition.
  record.U16(17).U16(static_cast<std::uint16_t>(10 + definition.bytes.size()));
  record.U32(960).U16(40).U16(0).Append(definition.bytes);
  ByteBuilder file;
  file.Append(bytes).Append(record.bytes).U16(0xFFFF);
  const auto [song, counts, error] = Load(file.bytes);
  ASSERT_FALSE(error);
  std::shared_ptr<GuitarTab> tab;
  for (const auto& [k, object] : song->GetNoteList()) {
    if (auto found = std::dynamic_pointer_cast<GuitarTab>(object)) tab = found;
  }
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->GetTabName(), "G");
  // No word for either switch is in the record, so both must come out as true.
  EXPECT_TRUE(tab->GetShowName());
  EXPECT_TRUE(tab->GetShowMatrix());
  EXPECT_EQ(tab->GetTick(), 960);
  ASSERT_TRUE(tab->GetStave());
  EXPECT_EQ(tab->GetPitch(), 40 - MidCOffsetOn(*tab->GetStave(), 1, 960));  // the file's bass clef
  // Reading the tab also enters its definition in the context's list. Character 1 of the upper
  // row, counted from 0 in " o o  ", is the first 'o'.
  ASSERT_EQ(context.guitarTabDefinitions.size(), 1U);
  EXPECT_EQ(context.guitarTabDefinitions.front()->GetUpperRowChar(1), 'o');
}

// The old file with one more record, of the code and body fields, at the end of its track.
Bytes WithRecord(int r, std::uint16_t code, const ByteBuilder& fields) {
  // Relies on OldFile ending with the two-byte end mark of its track, which is taken off here and
  // written again after the new record.
  Bytes bytes = OldFile(r);
  bytes.resize(bytes.size() - 2);
  Bytes body = fields.bytes;
  // Brings the body to the length the revision uses, filling with zeros, so callers give only the
  // leading fields. Fields longer than that would be cut without notice.
  body.resize(io::qvw::LengthAt(io::qvw::kBodyLengths, r));
  ByteBuilder out;
  out.Append(bytes).U16(code).Append(body).U16(0xFFFF);
  return out.bytes;
}

// Time 480, the stored pitch, stave 0, end 960, then the word at offset 14 of the record.
ByteBuilder MarkFields(std::uint16_t pitch, std::uint16_t word) {
  // Offset 14 counts the two-byte code that WithRecord puts in front; within these fields the word
  // is at 12.
  ByteBuilder fields;
  fields.U32(480).U16(pitch).U16(0).U32(960).U16(word);
  return fields;
}

// Returns the objects of type T or derived from it, in list order, and an empty vector when there
// are none.
template <typename T>
std::vector<std::shared_ptr<T>> ObjectsOf(const OrderedObjectList& list) {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& [key, object] : list) {
    if (auto typed = std::dynamic_pointer_cast<T>(object)) found.push_back(typed);
  }
  return found;
}

// The file's stave has a bass clef: region pitches of files before 71 move up 12 steps
// (pitch + 6 - 2 x round(-6 / 2)), and pitches before 61 lose their bias of 65 first.
TEST_F(QvwFixture, OldRegionPitchesBecomeStaveRelative) {
  struct Case {
    const char* name;
    int revision;
    std::uint16_t code;
    std::uint16_t stored;
    int pitch;
  };
  // Stored 100 at revision 60 is 100 - 65 = 35, and the clef makes it 35 + 12 = 47. A repeat (46)
  // loses the bias but is not moved by the clef, so it stays at 35. Revisions 70 and 71 lie on
  // either side of the change: 35 becomes 47 at 70 and stays 35 at 71.
  const Case cases[] = {
      {"pedal at 60: unbiased, then by the clef", 60, 41, 100, 47},
      {"pedal at 65: by the clef", 65, 41, 35, 47},
      {"repeat at 65: as stored", 65, 46, 35, 35},
      {"repeat at 60: unbiased only", 60, 46, 100, 35},
      {"multi-bar rest at 70: by the clef", 70, 72, 35, 47},
      {"crescendo at 71: as stored", 71, 42, 35, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [song, counts, error] =
        Load(WithRecord(c.revision, c.code, MarkFields(c.stored, 2)));
    ASSERT_FALSE(error);
    const auto regions = ObjectsOf<RegionImpl>(song->GetNoteList());
    ASSERT_EQ(regions.size(), 1U);
    EXPECT_EQ(regions[0]->GetObjectType(), c.code);
    EXPECT_EQ(regions[0]->GetPitch(), c.pitch);
    EXPECT_EQ(regions[0]->GetTick(), 480);
    EXPECT_EQ(regions[0]->GetRegionEndTick(), 960);
    ASSERT_TRUE(regions[0]->GetStave());
    EXPECT_EQ(regions[0]->GetStave()->GetName(), "S");
    // Regions are counted under "Ornament", whatever their kind.
    EXPECT_EQ(counts.at("Ornament"), 1U);
  }
}

TEST_F(QvwFixture, AnAbstractRegionRecordIsDropped) {
  // Code 40 is skipped without an error: the load succeeds, and the record is neither added to the
  // song nor counted.
  const auto [song, counts, error] = Load(WithRecord(77, 40, MarkFields(35, 0)));
  ASSERT_FALSE(error);
  EXPECT_TRUE(ObjectsOf<RegionImpl>(song->GetNoteList()).empty());
  EXPECT_FALSE(counts.contains("Ornament"));
}

// End-of-song flags as object records: treat as end from 61, the other three from 73.
TEST_F(QvwFixture, OldEndOfSongRecordsTakeTheFlagsTheirRevisionStores) {
  struct Case {
    const char* name;
    int revision;
    std::array<std::uint16_t, 4> stored;
    std::array<bool, 4> flags;  // treat as end, treat as part, ignore, justify
  };
  // The words 0, 1, 1, 0 are the reverse of the defaults true, false, false, true, so each flag
  // shows whether it came from the file or from the default. The last row shows that a word other
  // than 0 or 1 does not count as true.
  const Case cases[] = {
      {"60: defaults whatever is stored", 60, {0, 1, 1, 0}, {true, false, false, true}},
      {"70: treat as end as stored, the rest defaults",
       70,
       {0, 1, 1, 0},
       {false, false, false, true}},
      {"73: all four as stored", 73, {0, 1, 1, 0}, {false, true, true, false}},
      {"77: a stored 2 is false", 77, {2, 0, 0, 1}, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuilder fields;
    // These 12 bytes and the code put the first flag word at offset 14 of the record.
    fields.U32(1440).U16(0).U16(0).U32(0);
    for (const std::uint16_t word : c.stored) fields.U16(word);
    const auto [song, counts, error] = Load(WithRecord(c.revision, 31, fields));
    ASSERT_FALSE(error);
    const auto ends = ObjectsOf<EndOfSong>(song->GetGlobalsList());
    // The song must hold just one end of song, the one stored at 1440.
    ASSERT_EQ(ends.size(), 1U);
    EXPECT_EQ(ends[0]->GetTick(), 1440);
    // The outer parentheses are needed: without them the macro would take the commas between the
    // braces as separating its own arguments.
    EXPECT_EQ((std::array<bool, 4>{ends[0]->IsTreatAsEnd(), ends[0]->IsTreatAsPart(),
                                   ends[0]->IsIgnore(), ends[0]->IsJustify()}),
              c.flags);
  }
}

}  // namespace
}  // namespace qv::test
