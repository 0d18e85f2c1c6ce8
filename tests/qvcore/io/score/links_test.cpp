// Connector records and the links that notes name them by, in small hand-made files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/tie.h"
#include "qvwfixture.h"

namespace qv::test {
namespace {

using LinkWords = std::array<std::uint16_t, 7>;  // tie left, tie right, slur l/r, tuplet l/r, beam
constexpr LinkWords kNoLinks{kNoLink, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink};

// A 60-byte connector record of six words and 48 zeros. The tests use type 7 for a tie and 8 for a
// slur; `link` is the number by which notes name it.
Bytes Curve(std::uint16_t type, std::uint16_t link) {
  return ByteBuilder().U16(type).U16(link).U16(0).U16(2).U16(2).U16(4).Zeros(48).bytes;
}

// Five words and 50 zeros, 60 bytes like the curve records.
Bytes Beam9(std::uint16_t link) {
  return ByteBuilder().U16(9).U16(link).U16(37).U16(38).U16(0).Zeros(50).bytes;
}

// Builds 60 bytes: 26 up to the links, 14 for the seven link words and 20 zeros. The last zero
// word is the count of aftertouch points, which the damaged-note test below changes.
Bytes NoteAt(std::uint32_t tick, const LinkWords& links) {
  ByteBuilder out;
  out.U16(15).U32(tick).Zeros(6).U16(37).U16(120).U16(90).U16(0xFFFF).U16(255).U16(0).U16(0);
  for (const auto link : links) out.U16(link);
  out.Zeros(20);
  return out.bytes;
}

// One stave "S" (number 0), no globals, `extras` in the extras list, then track "T" holding
// `notes`.
Bytes LinkFile(const std::vector<Bytes>& extras, const std::vector<Bytes>& notes) {
  ByteBuilder out;
  // The 296 is the byte length of the layout block that follows: 18 bytes of values and 278 zeros.
  out.Text("quaver mint", 20).U8(77).Zeros(6 * 256).U16(296);
  // Line gap 50, width 100 percent, page 1 of 210 by 297 with no margins.
  out.U16(50).U16(100).U16(4).U16(0).Zeros(4).U16(1).U16(297).U16(210).Zeros(296 - 18);
  out.U16(240).U16(90).Zeros(180);
  // The two end marks close the stave and then the list of staves.
  out.U16(0xFFFE).Text("S", 80).Zeros(26).U16(0xFFFF).U16(0xFFFF);
  // End mark of the globals list, which is empty.
  out.U16(0xFFFF);
  for (const auto& record : extras) out.Append(record);
  out.U16(0xFFFF);
  // The track header is 80 + 23 + 2 = 105 bytes. Its records run up to the next end mark, and the
  // file ends there with no mark for the list of tracks.
  out.Text("T", 80).Zeros(23).U16(13);
  for (const auto& record : notes) out.Append(record);
  out.U16(0xFFFF);
  return out.bytes;
}

class LinkTest : public QvwFixture {
 protected:
  // Keeps the order of the note list, which the tests rely on when they take index 0 as the
  // earliest note.
  std::vector<std::shared_ptr<Note>> Notes(ISong& song) {
    std::vector<std::shared_ptr<Note>> notes;
    for (const auto& [key, object] : song.GetNoteList()) {
      if (auto note = std::dynamic_pointer_cast<Note>(object)) notes.push_back(note);
    }
    return notes;
  }
  // Matches a whole report, so `text` has to include the final full stop.
  bool Reported(const std::string& text) {
    const auto& reports = reader.GetReports();
    return std::find(reports.begin(), reports.end(), "Error loading Load File " + text) !=
           reports.end();
  }
};

TEST_F(LinkTest, TieEndsAreOrderedByTickAndEachEndIsTakenOnce) {
  // The earlier note says it ends the tie, the later that it starts it; a third note claims
  // the start again.
  const auto [song, counts, error] = Load(LinkFile(
      {Curve(7, 1)}, {NoteAt(0, {1, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink}),
                      NoteAt(480, {kNoLink, 1, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink}),
                      NoteAt(960, {kNoLink, 1, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink})}));
  ASSERT_FALSE(error);
  const auto notes = Notes(*song);
  ASSERT_EQ(notes.size(), 3u);
  // The first note claimed the left end but lies at the smaller tick, so it becomes the start and
  // holds the tie on its right.
  const auto tie = notes[0]->GetTieRight();
  ASSERT_TRUE(tie);
  EXPECT_FALSE(notes[0]->GetTieLeft());
  EXPECT_EQ(notes[1]->GetTieLeft(), tie);
  EXPECT_FALSE(notes[1]->GetTieRight());
  EXPECT_EQ(tie->GetTieFrom(), notes[0]);
  EXPECT_EQ(tie->GetTieTo(), notes[1]);
  EXPECT_FALSE(notes[2]->GetTieRight());
  EXPECT_EQ(counts.at("Ties"), 1u);
  // The third note's claim is left out, and told.
  EXPECT_EQ(reader.GetReports(),
            std::vector<std::string>{"Error loading Load File Note link to a tie, slur or tuplet "
                                     "of another kind or note left out."});
}

// Only link 2 is named, as a slur end of a single note. That is enough for the slur to join the
// song, while tie 1 joins neither the list nor the counts.
TEST_F(LinkTest, ConnectorsNoNoteNamesStayOut) {
  const auto [song, counts, error] =
      Load(LinkFile({Curve(7, 1), Curve(8, 2)},
                    {NoteAt(0, {kNoLink, kNoLink, kNoLink, 2, kNoLink, kNoLink, kNoLink})}));
  ASSERT_FALSE(error);
  EXPECT_EQ(song->GetExtrasList().size(), 1u);  // the slur
  EXPECT_EQ(counts.count("Ties"), 0u);
  EXPECT_EQ(counts.at("Slurs"), 1u);
}

TEST_F(LinkTest, ABeamNamedByFourNotesJoinsOnceWithAllFour) {
  const LinkWords beamed{kNoLink, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink, 1};
  const auto [song, counts, error] =
      Load(LinkFile({Beam9(1)}, {NoteAt(0, beamed), NoteAt(120, beamed), NoteAt(240, beamed),
                                 NoteAt(360, beamed)}));
  ASSERT_FALSE(error);
  ASSERT_EQ(song->GetExtrasList().size(), 1u);
  const auto beam = std::dynamic_pointer_cast<Beam>(song->GetExtrasList().begin()->second);
  ASSERT_TRUE(beam);
  EXPECT_EQ(beam->GetNotes().size(), 4u);
  EXPECT_EQ(counts.at("Beam"), 1u);
  for (const auto& note : Notes(*song)) EXPECT_EQ(note->GetBeam(), beam);
}

// One note is too few for a beam, so the claim has to be undone on both sides: the beam leaves the
// extras list and the note lets go of its pointer.
TEST_F(LinkTest, ABeamNamedByOneNoteIsRemovedOnLoadingAndTheNoteDropsIt) {
  const LinkWords beamed{kNoLink, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink, 1};
  const auto [song, counts, error] =
      Load(LinkFile({Beam9(1)}, {NoteAt(0, beamed), NoteAt(120, kNoLinks)}));
  ASSERT_FALSE(error);
  EXPECT_TRUE(song->GetExtrasList().empty());
  for (const auto& note : Notes(*song)) EXPECT_EQ(note->GetBeam(), nullptr);
}

TEST_F(LinkTest, BrokenLinksAreReportedOrLeftEmpty) {
  const auto [song, counts, error] = Load(LinkFile(
      {Curve(7, 1), Curve(7, 1), Curve(8, 2)},
      {NoteAt(0, {kNoLink, 9, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink}),  // no such link
       NoteAt(240, {kNoLink, 2, kNoLink, kNoLink, kNoLink, kNoLink,
                    kNoLink})}));  // a slur, named as a tie
  ASSERT_FALSE(error);
  EXPECT_TRUE(Reported("Duplicate Tie."));
  EXPECT_TRUE(Reported("Note Tie Left Not Stored."));
  const auto notes = Notes(*song);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_FALSE(notes[0]->GetTieRight());
  EXPECT_FALSE(notes[1]->GetTieRight());
  // Tie 1 is named by no note and slur 2 only as a tie, so neither joins.
  EXPECT_TRUE(song->GetExtrasList().empty());
}

TEST_F(LinkTest, AConnectorMissingAnEndDoesNotStopTheLoad) {
  const auto [song, counts, error] = Load(
      LinkFile({Curve(7, 1)}, {NoteAt(0, {kNoLink, 1, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink}),
                               NoteAt(240, kNoLinks)}));
  EXPECT_FALSE(error);
  EXPECT_EQ(Notes(*song).size(), 2u);
}

TEST_F(LinkTest, DamagedNotesLeaveNoConnectorWithoutEnds) {
  // The note names the tie and promises five aftertouch points that never come.
  Bytes cut = LinkFile({Curve(7, 1)},
                       {NoteAt(0, {kNoLink, 1, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink})});
  // Drops the track's end mark, so the note record's last word now ends the file.
  cut.resize(cut.size() - 2);
  // Low byte of that last word, the aftertouch count.
  cut[cut.size() - 2] = 5;
  const auto [song, counts, error] = Load(cut);
  EXPECT_TRUE(error);
  ASSERT_TRUE(song);
  EXPECT_TRUE(song->GetExtrasList().empty());
}

TEST_F(LinkTest, ATimeBeforeTheStartReadsAsTickZero) {
  // 0xFF000000 read as a signed 32-bit time is -16777216, which is raised to 0.
  const auto [song, counts, error] = Load(LinkFile({}, {NoteAt(0xFF000000u, kNoLinks)}));
  ASSERT_FALSE(error);
  const auto notes = Notes(*song);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->GetTick(), 0);
}

}  // namespace
}  // namespace qv::test
