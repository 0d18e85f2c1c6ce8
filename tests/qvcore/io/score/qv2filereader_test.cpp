/*
 * Runs QV2FileReader over byte images and checks the song, the per-kind counts and the error it
 * returns. The images come whole from ScoreBytes, or are cut short, patched at known offsets, or
 * put together by hand with ByteBuilder, and Load from the fixture feeds them to the reader. Round
 * trips also go through the fixture's writer, so a fault on either side can fail them. The last
 * test works with files on disk, where the order of the header and size checks matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "paths/testpaths.h"
#include "qvcore/events/customspace.h"
#include "qvcore/events/doublebar.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/pad.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "scorebytes.h"
#include "scoresong.h"
#include "support/tempfolder.h"

namespace qv::test {
namespace {

// The song's lists mix object types, so both helpers pick out one type by cast and keep the order
// of the list. The tests index into the results and therefore depend on that order.
class ReaderTest : public QvwFixture {
 protected:
  template <typename T>
  std::vector<std::shared_ptr<T>> All(const OrderedObjectList& list) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& [key, object] : list) {
      // The cast also accepts classes derived from T. Objects of other types give null and are
      // skipped without a failure.
      if (auto typed = std::dynamic_pointer_cast<T>(object)) found.push_back(typed);
    }
    return found;
  }
  // Selects notes by the name of their track. A note without a track is left out, and two tracks
  // with the same name would be merged, so the score under test needs distinct names.
  std::vector<std::shared_ptr<Note>> NotesOf(ISong& song, const std::string& trackName) {
    std::vector<std::shared_ptr<Note>> notes;
    for (const auto& note : All<Note>(song.GetNoteList())) {
      if (note->GetTrack() && note->GetTrack()->GetName() == trackName) notes.push_back(note);
    }
    return notes;
  }
};

TEST_F(ReaderTest, ReadsTheScoreBackWithItsObjectsAndLinks) {
  const auto [song, counts, error] = Load(ScoreBytes(77));
  ASSERT_FALSE(error);
  ASSERT_TRUE(song);
  // Texts come out of the reader as UTF-8: C3 89 is the two-byte form of one accented capital
  // letter.
  EXPECT_EQ(context.songTitle, "\xC3\x89tude");
  EXPECT_EQ(context.composer, "J. Doe");
  EXPECT_EQ(pageSize->GetPaperSize(), (geom::Size<int>{210, 297}));
  EXPECT_EQ(pageSize->GetMargins(), (geom::Rect<int>{15, 10, 16, 12}));
  EXPECT_EQ(context.currentFont.FaceName(), "Arial");
  EXPECT_EQ(context.currentFont.height, -20);
  EXPECT_EQ(song->GetSettings().barNumberInterval, 5);
  // The whole map is compared, so an unexpected extra kind fails as well as a wrong number. The
  // five notes are the four of Melody and the one of Bass checked below.
  const QV2FileReader::Counts expected{{"Stave", 2}, {"Clef", 2},  {"Key", 2},      {"Time", 1},
                                       {"Tempo", 1}, {"Track", 2}, {"Note", 5},     {"Ornament", 1},
                                       {"Ties", 1},  {"Slurs", 1}, {"Triplets", 1}, {"Beam", 1}};
  EXPECT_EQ(counts, expected);

  ASSERT_EQ(song->GetStaves().size(), 2u);
  const auto right = song->GetStaves()[0];
  EXPECT_EQ(right->GetName(), "Right");
  const auto keys = All<KeySig>(song->GetKeySigList());
  ASSERT_EQ(keys.size(), 2u);
  // The song stores an index for the key, and KeyIndexToSharps turns it into a signed count in
  // which -3 means three flats.
  EXPECT_EQ(bl::KeySigUtils::KeyIndexToSharps(keys[0]->GetKeySigDetails().keySigType), -3);
  // Clefs share the key signature list, so they are looked up there and told apart by type.
  EXPECT_EQ(All<Clef>(song->GetKeySigList()).size(), 2u);
  const auto times = All<TimeSig>(song->GetGlobalsList());
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times[0]->GetNumerator(), 3);
  // at(0) throws on an empty list, which fails the test instead of reading past the end.
  EXPECT_EQ(All<Tempo>(song->GetGlobalsList()).at(0)->GetTempo(), 120);
  EXPECT_EQ(All<EndOfSong>(song->GetGlobalsList()).at(0)->GetTick(), 1920);
  EXPECT_EQ(All<Pad>(song->GetGlobalsList()).at(0)->GetPadSpace(), 30);
  const auto space = All<CustomSpace>(song->GetGlobalsList()).at(0);
  EXPECT_EQ(space->GetStave(), song->GetStaves()[1]);
  EXPECT_EQ(space->GetAppliesTo(), 2);
  EXPECT_TRUE(space->IsRelative());

  const auto melody = NotesOf(*song, "Melody");
  ASSERT_EQ(melody.size(), 4u);
  EXPECT_EQ(melody[0]->GetAfterTouchCount(), 2);
  EXPECT_EQ(melody[0]->GetAfterTouches()[1].GetTick(), 120);
  // A tie is one object shared by its two notes. The same pointer must be reached from the right
  // side of the first note and the left side of the second, and its own ends must point back at
  // both.
  const auto tie = melody[0]->GetTieRight();
  ASSERT_TRUE(tie);
  EXPECT_EQ(melody[1]->GetTieLeft(), tie);
  EXPECT_EQ(tie->GetTieFrom(), melody[0]);
  EXPECT_EQ(tie->GetTieTo(), melody[1]);
  ASSERT_TRUE(melody[1]->GetSlurRight());
  // Slurs and tuplets report their ends through the same GetTieTo accessor as ties. The slur runs
  // from the second note to the third, the tuplet from the third to the fourth.
  EXPECT_EQ(melody[1]->GetSlurRight()->GetTieTo(), melody[2]);
  const auto tuplet = std::dynamic_pointer_cast<Triplet>(melody[2]->GetTripletRight());
  ASSERT_TRUE(tuplet);
  // Revision 77 keeps the hidden state of a tuplet; the next test shows that revision 74 does not.
  EXPECT_FALSE(tuplet->IsVisible());
  EXPECT_EQ(tuplet->GetTieTo(), melody[3]);
  const auto beam = std::dynamic_pointer_cast<Beam>(melody[2]->GetBeam());
  ASSERT_TRUE(beam);
  EXPECT_EQ(beam->GetNotes().size(), 2u);
  EXPECT_EQ(melody[2]->GetAccent(), Articulation::Staccato);
  // Four agrees with the counts above: one tie, one slur, one tuplet and one beam.
  EXPECT_EQ(song->GetExtrasList().size(), 4u);

  const auto bass = NotesOf(*song, "Bass");
  ASSERT_EQ(bass.size(), 1u);
  EXPECT_EQ(bass[0]->GetAccidental(), 2);
  EXPECT_EQ(bass[0]->GetStave()->GetName(), "Left");
  // Ornaments sit in the note list among the notes, which is why NotesOf has to filter by type as
  // well as by track.
  const auto ornaments = All<Ornament>(song->GetNoteList());
  ASSERT_EQ(ornaments.size(), 1u);
  EXPECT_EQ(ornaments[0]->GetCharCode(), 38);
  EXPECT_EQ(ornaments[0]->GetXAdjust(), 5);
  EXPECT_EQ(ornaments[0]->GetPitch(), 30);
}

// The score is the same one, but revision 74 does not carry the hidden mark of the tuplet, so a
// tuplet that was hidden in the song comes back visible.
TEST_F(ReaderTest, AnExportedTupletReadsVisible) {
  const auto [song, counts, error] = Load(ScoreBytes(74));
  ASSERT_FALSE(error);
  const auto melody = NotesOf(*song, "Melody");
  ASSERT_EQ(melody.size(), 4u);
  ASSERT_TRUE(melody[2]->GetTripletRight());
  EXPECT_TRUE(melody[2]->GetTripletRight()->IsVisible());
}

TEST_F(ReaderTest, LoadSaveLoadSaveKeepsEveryByte) {
  const auto first = Load(ScoreBytes(77)).song;
  ASSERT_TRUE(first);
  const Bytes saved = writer.SaveBytes(first.get(), 0, 77, true, nullptr).value();
  EXPECT_EQ(saved, ScoreBytes(77));
  // The second round uses the same reader and writer again, so state left over from the first
  // round that reached the bytes would show here.
  const auto second = Load(saved).song;
  ASSERT_TRUE(second);
  EXPECT_EQ(writer.SaveBytes(second.get(), 0, 77, true, nullptr).value(), saved);
}

TEST_F(ReaderTest, EveryTruncatedPrefixLoadsWithoutHarm) {
  const Bytes full = ScoreBytes(77);
  std::size_t succeeded = 0;
  // The full length is left out on purpose, so the two successes counted below are both real
  // prefixes.
  for (std::size_t length = 0; length < full.size(); ++length) {
    const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
    const auto [song, counts, error] = Load(prefix);
    if (!error) ++succeeded;
    // The name field takes bytes 0 to 19 and the revision is byte 20. A prefix of up to 20 bytes
    // therefore has no revision, and no song may come of it. Longer prefixes may or may not give
    // one.
    if (length <= 20) {
      EXPECT_FALSE(song) << length;
    }
  }
  // Complete files end at a block boundary: after the extras list (a song without tracks) and
  // after the first track block.
  EXPECT_EQ(succeeded, 2u);
}

// A damaged real file (a jig whose later records are garbled): whatever the reader made of it
// goes when the song goes.
TEST_F(ReaderTest, ADamagedFileLeavesNothingBehindItsSong) {
  const std::string file = ReadFileBytes(SourceDir() / "fuzz/corpus/qvwload/damaged-jig-notes.qvw");
  const Bytes bytes(file.begin(), file.end());
  // Weak pointers watch the objects without keeping them alive. Notes and their ties refer to each
  // other, so a cycle of owning pointers would leave some of them unexpired after the song is
  // gone.
  std::vector<std::weak_ptr<IPersistable>> objects;
  {
    // The reader is local to this block, so it and its result are destroyed before the count is
    // taken.
    QV2FileReader damaged(&context, "Quavermint Solo");
    const auto result = damaged.LoadBytes(bytes, Factory(), 0, 0, false, nullptr);
    ASSERT_TRUE(result.song);
    // With an empty note list the final count of 0 would prove little.
    EXPECT_FALSE(result.song->GetNoteList().empty());
    for (const auto& [key, object] : result.song->GetNoteList()) objects.emplace_back(object);
    for (const auto& [key, object] : result.song->GetExtrasList()) objects.emplace_back(object);
    // The context refers to the song too, and that reference has to go before the objects can be
    // expected to.
    context.song.reset();
  }
  EXPECT_EQ(std::ranges::count_if(objects, [](const auto& object) { return !object.expired(); }),
            0);
}

TEST_F(ReaderTest, CorruptFieldsGiveAnErrorOrWhatWasRead) {
  const ScoreLandmarks at;
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint16_t value;
    // True when the load is expected to end without an error in spite of the bad value.
    bool complete;
  };
  const Case cases[] = {
      {"division 0", at.division, 0, false},
      {"font record longer than 90", at.fontLength, 200, false},  // eats into the staves
      {"font record shorter than 90", at.fontLength, 10, false},
      {"property block shorter than its fields", at.propertyLength, 8, false},
      {"stave number beyond the table", at.firstStaveNumber, 300, true},
  };
  for (const auto& c : cases) {
    Bytes bytes = ScoreBytes(77);
    // Patches a 16-bit field with the low byte first: 300 is 0x012C, so 2C goes to the offset and
    // 01 to the byte after it.
    bytes[c.offset] = static_cast<std::uint8_t>(c.value & 0xFF);
    bytes[c.offset + 1] = static_cast<std::uint8_t>(c.value >> 8);
    const auto [song, counts, error] = Load(bytes);
    EXPECT_EQ(!error, c.complete) << c.what;
    // A song is expected even in the rows that end in an error, holding what was read up to that
    // point.
    EXPECT_TRUE(song) << c.what;
  }
  // The scale for ticks is a quotient with the division below the line, so 0 gives no usable
  // ratio. The file must be called malformed and a report must be left.
  Bytes zeroDivision = ScoreBytes(77);
  zeroDivision[at.division] = zeroDivision[at.division + 1] = 0;
  const auto zeroRead = Load(zeroDivision);
  EXPECT_FALSE(reader.GetReports().empty());
  ASSERT_TRUE(zeroRead.error);
  EXPECT_EQ(zeroRead.error->kind, ErrorKind::Malformed);
}

TEST_F(ReaderTest, HugeCountsAndLengthsReportTruncation) {
  ByteBuilder file;
  // The name is in capitals here and in small letters further down, and neither file is expected
  // to be refused as foreign.
  file.Text("QUAVER MINT", 20)
      .U8(77)
      .Zeros(6 * 256)
      .U16(296)
      .Zeros(296)
      .U16(240)
      .U16(90)
      .Zeros(180);
  // 0xFFFF closes a block, so the file holds no staves when the track is appended.
  file.U16(0xFFFF).U16(0xFFFF).U16(0xFFFF);
  const Bytes start = file.bytes;
  ByteBuilder track;
  track.Text("T", 80).Zeros(23).U16(13);
  // The second row announces 65535 aftertouches with no bytes behind the count. The reader has to
  // stop at the end of the data instead of relying on the number.
  const struct {
    const char* what;
    Bytes record;
  } cases[] = {
      {"text record length 0", ByteBuilder().U16(11).U16(0).U32(0).bytes},
      {"aftertouch count 65535", ByteBuilder().U16(15).Zeros(56).U16(0xFFFF).bytes},
      {"unknown stave tag", {}},
  };
  for (const auto& c : cases) {
    Bytes bytes = start;
    bytes.insert(bytes.end(), track.bytes.begin(), track.bytes.end());
    bytes.insert(bytes.end(), c.record.begin(), c.record.end());
    // Without a record the track block has no end word.
    const auto [song, counts, error] = Load(bytes);
    EXPECT_FALSE(reader.GetReports().empty()) << c.what;
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->kind, ErrorKind::Truncated) << c.what;
  }
  // A stave block tag other than 1, 5 and 0xFFFF ends the block instead of looping.
  ByteBuilder unknownTag;
  unknownTag.Text("quaver mint", 20)
      .U8(77)
      .Zeros(6 * 256)
      .U16(296)
      .Zeros(296)
      .U16(240)
      .U16(90)
      .Zeros(180);
  // Tag 7 stands where the next tag of the stave block is due. The stave before it has been read
  // by then, so it is still counted and the load carries on to the end words.
  unknownTag.U16(0xFFFE).Text("S", 80).Zeros(26).U16(7).U16(0xFFFF).U16(0xFFFF).U16(0xFFFF);
  const auto [song, counts, error] = Load(unknownTag.bytes);
  EXPECT_FALSE(error);
  EXPECT_EQ(counts.at("Stave"), 1u);
}

TEST_F(ReaderTest, MidiFilesAndOldRevisionsAreRefused) {
  ByteBuilder midi;
  // Written low byte first, 0x06000000 gives 00 00 00 06, the big-endian length 6 found in the
  // header chunk of a MIDI file.
  midi.Text("MThd", 4).U32(0x06000000).Zeros(30);
  const auto [song, counts, error] = Load(midi.bytes);
  EXPECT_TRUE(error);
  EXPECT_FALSE(song);
  ByteBuilder twelfth;
  // One character more than the expected name is enough for a refusal, although the revision is a
  // good one.
  twelfth.Text("quaver mintX", 20).U8(77);
  EXPECT_FALSE(Load(twelfth.bytes).song);
  ByteBuilder old;
  old.Text("quaver mint", 20).U8(23);
  EXPECT_FALSE(Load(old.bytes).song);
}

TEST_F(ReaderTest, ScaleIsTheRealRatioOfCrotchetToDivision) {
  // 240 / 192 is 1.25, which integer division would cut to 1 and so leave the ticks unscaled.
  EXPECT_DOUBLE_EQ(QV2FileReader::ScaleForDivision(240, 192), 1.25);
  EXPECT_DOUBLE_EQ(QV2FileReader::ScaleForDivision(240, 48), 5.0);
  EXPECT_DOUBLE_EQ(QV2FileReader::ScaleForDivision(240, 240), 1.0);
}

TEST_F(ReaderTest, DisplayFlagsAndKeyWordsUnpack) {
  EXPECT_EQ(QV2FileReader::UnpackDisplayFlags(0x30).accidental, 2);  // 0x20 is applied last
  EXPECT_FALSE(QV2FileReader::UnpackDisplayFlags(0x1000).isVisible);
  EXPECT_FALSE(QV2FileReader::UnpackDisplayFlags(0x2000).isEditable);
  // With neither accidental bit set the value is 1, not 0.
  EXPECT_EQ(QV2FileReader::UnpackDisplayFlags(0).accidental, 1);
  // 0xFFFD is -3 as a signed 16-bit number. Flats may be stored as -1 with -3 or as -1 with a
  // plain 3, and both give -3.
  EXPECT_EQ(QV2FileReader::KeyCountFromWords(-1, 0xFFFD), -3);
  EXPECT_EQ(QV2FileReader::KeyCountFromWords(-1, 3), -3);
  EXPECT_EQ(QV2FileReader::KeyCountFromWords(1, 3), 3);
}

// The flags word of tempi, time signatures, bar lines, pads, the end of song and staves holds
// "not editable" and the accidental bits as well as "hidden".
TEST_F(ReaderTest, GlobalsAndStavesKeepEveryDisplayFlag) {
  auto song = NewSong();
  const auto score = BuildScoreSong(&context, song);
  // Adds a bar line, so that this kind is tested along with the objects of the score.
  song->AddToList(std::make_shared<DoubleBar>(&context, song, &notifier, &undoManager, 720));
  const ObjectAttributes locked{5, true, true, false};
  const ObjectAttributes hiddenAndLocked{7, false, true, false};
  score.right->SetStoredFlags(locked);
  score.left->SetStoredFlags(hiddenAndLocked);
  // Neighbouring objects get different flags, so flags that end up on the wrong object show in the
  // comparison. Custom spaces keep the flags they have.
  bool alternate = false;
  for (const auto& [key, object] : song->GetGlobalsList()) {
    if (auto* global = dynamic_cast<MusicObjectImpl*>(object.get());
        global && !dynamic_cast<CustomSpace*>(global)) {
      global->SetStoredFlags(alternate ? hiddenAndLocked : locked);
      alternate = !alternate;
    }
  }
  const auto flagsOf = [](ISong& of) {
    std::vector<std::pair<int, std::uint16_t>> flags;
    // Staves are listed first under -1 in place of an object type, which keeps them apart from the
    // globals in the comparison.
    for (const auto& stave : of.GetStaves())
      flags.emplace_back(-1, QV2FileWriter::PackDisplayFlags(*stave));
    for (const auto& [key, object] : of.GetGlobalsList()) {
      const auto& global = dynamic_cast<const MusicObjectImpl&>(*object);
      flags.emplace_back(global.GetObjectType(), QV2FileWriter::PackDisplayFlags(global));
    }
    return flags;
  };
  const auto saved = flagsOf(*song);
  // Two staves and six globals: time signature, tempo, end of song, pad, custom space and the
  // added bar line.
  ASSERT_EQ(saved.size(), 8u);
  const auto [read, counts, error] =
      Load(writer.SaveBytes(song.get(), 0, 77, true, nullptr).value());
  ASSERT_TRUE(!error && read);
  EXPECT_EQ(flagsOf(*read), saved);
}

// A file of another kind is refused from its header, however large; a score is read no
// further than the bound, so an endless source cannot hold the reader.
TEST_F(ReaderTest, TheHeaderIsCheckedFirstAndReadingIsBounded) {
  const auto folder = std::filesystem::temp_directory_path() / FileUtils::RandomTempName();
  std::filesystem::create_directories(folder);
  const auto huge = folder / "huge.qvw";
  { std::ofstream(huge) << "RIFF"; }
  // Growing the file this way normally takes no disk space for the 4 GiB, as the new part reads as
  // zeros.
  std::filesystem::resize_file(huge, std::uintmax_t{4} << 30);
  std::filesystem::create_symlink("/dev/zero", folder / "endless.qvw");
  const auto large = folder / "large.qvw";
  Bytes score = ScoreBytes(77);
  {
    std::ofstream out(large, std::ios::binary);
    out.write(reinterpret_cast<const char*>(score.data()),
              static_cast<std::streamsize>(score.size()));
  }
  // An endless device that was read whole would run into the case's time limit.
  for (const auto& path : {huge, folder / "endless.qvw"}) {
    const auto bytes = QV2FileReader::ReadScoreBytes(path, std::size_t{1} << 20);
    ASSERT_FALSE(bytes) << path;
    // Both sources exceed the bound of 1 MiB, yet the kind is Unsupported and not OutOfRange,
    // which shows that the header is judged before the size.
    EXPECT_EQ(bytes.error().kind, ErrorKind::Unsupported);
    const auto read = reader.LoadFile(path, Factory(), 0, 0, false, nullptr);
    EXPECT_FALSE(read.song);
    EXPECT_EQ(read.error, bytes.error());
  }
  // One byte below the file's size is refused here, and exactly its size is accepted below, so the
  // bound is inclusive.
  const auto tooLarge = QV2FileReader::ReadScoreBytes(large, score.size() - 1);
  ASSERT_FALSE(tooLarge);
  EXPECT_EQ(tooLarge.error().kind, ErrorKind::OutOfRange);
  const auto missing = QV2FileReader::ReadScoreBytes(folder / "missing.qvw", score.size());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
  const auto whole = QV2FileReader::ReadScoreBytes(large, score.size());
  ASSERT_TRUE(whole) << whole.error().description;
  EXPECT_EQ(*whole, score);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qv::test
