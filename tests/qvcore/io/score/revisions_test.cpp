// Small hand-made files at the revisions where the layout changes, each holding one stave with
// a bass clef and a key of three sharps, a 3/4 time signature, a tempo of 100 and one track
// with one note at tick 480.
#include <gtest/gtest.h>

#include "qvcore/notes/keysigutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "qvwfixture.h"

namespace qv::test {
namespace {

// Revision-dependent lengths, copied from the layout tables.
std::size_t BodyLength(int r) {
  return r <= 24 ? 13 : r <= 27 ? 14 : r <= 29 ? 22 : r <= 33 ? 24 : r <= 38 ? 28 : r <= 44 ? 30
       : r <= 48 ? 38 : r <= 53 ? 40 : r == 54 ? 42 : r == 55 ? 46 : r <= 68 ? 54 : r <= 71 ? 56 : 58;
}
std::size_t GlobalsBlock(int r) {
  return r <= 29 ? 6 : r <= 45 ? 12 : r <= 49 ? 10 : r <= 62 ? 12 : r <= 72 ? 14 : 20;
}
std::size_t StaveRecord(int r) { return r <= 30 ? 28 : r <= 50 ? 88 : r <= 63 ? 102 : 106; }
std::size_t TrackRecord(int r) { return r <= 30 ? 39 : r == 31 ? 99 : r <= 39 ? 101 : r <= 52 ? 103 : 105; }
std::size_t PropertyBlock(int r) { return r < 37 ? 0 : r == 37 ? 12 : r <= 43 ? 16 : r <= 65 ? 26 : 296; }

Bytes OldFile(int r) {
  ByteBuilder out;
  out.Text("quaver mint", 20).U8(static_cast<std::uint8_t>(r));
  if (r < 36) {
    out.Text("Old", 41);
  } else {
    out.Text("Old", 256).Zeros((r >= 67 ? 5 : 4) * 256);
  }
  if (r >= 66) out.U16(296);
  out.Zeros(PropertyBlock(r));
  if (r >= 25) out.U16(240);
  if (r <= 25) out.U16(100);  // tempo word
  const bool shortTimes = r < 30;
  const auto time = [&](ByteBuilder& b, std::uint32_t t) { shortTimes ? b.U16(static_cast<std::uint16_t>(t)) : b.U32(t); };
  if (r == 24) {
    out.U16(1).U16(0).U16(1).U16(3);  // key signature at 0: three sharps
    out.U16(2).U16(0).U16(1);         // time signature at 0: old code 1, 3/4
    out.U16(0xFFFF);
  } else {
    if (r >= 47) out.U16(90).Zeros(r >= 57 ? 180 : 90);
    ByteBuilder stave;
    const std::size_t nameSize = r <= 30 ? 20 : 80;
    const std::size_t numberAt = r <= 30 ? 20 : r <= 50 ? 80 : 94;
    stave.Text("S", nameSize).Zeros(numberAt - nameSize).U16(0).U16(1);
    stave.Zeros(StaveRecord(r) - stave.bytes.size());
    out.U16(0xFFFE).Append(stave.bytes);
    out.U16(5);
    time(out, 0);
    out.U16(1).U16(100);
    if (r >= 65) out.U16(0);
    out.U16(1);
    time(out, 0);
    if (r >= 65) out.U16(0);
    out.U16(1).U16(3);
    out.U16(0xFFFF).U16(0xFFFF);
    const std::size_t fields = shortTimes ? 2 : 4;
    ByteBuilder timeSig;
    time(timeSig, 0);
    if (r < 27) {
      timeSig.U16(1);
    } else {
      timeSig.U8(3).U8(4);
    }
    timeSig.Zeros(GlobalsBlock(r) - 2 - timeSig.bytes.size());
    ByteBuilder tempo;
    time(tempo, 0);
    tempo.U16(100).Zeros(GlobalsBlock(r) - 2 - fields - 2);
    out.U16(2).Append(timeSig.bytes).U16(r >= 48 ? 5 : 3).Append(tempo.bytes).U16(0xFFFF);
    if (r >= 68) out.U16(0xFFFF);
  }
  ByteBuilder track;
  track.Text("T", r <= 30 ? 20 : 80).U16(0);
  track.Zeros(TrackRecord(r) - track.bytes.size() - 2);
  track.U16(r >= 32 ? 13 : 0);
  out.Append(track.bytes);
  const std::uint16_t pitch = r < 61 ? 37 + 65 : 37;
  ByteBuilder body;
  if (r <= 27) {
    out.U16(r == 24 ? 96 : 480);  // the type word is the time
  } else {
    out.U16(15);
    time(body, 480);
  }
  if (r >= 56) body.Zeros(6);
  body.U16(pitch).U16(240).U16(90).U16(0).U16(0).U16(0).U16(0);
  for (int link = 0; link < (r >= 45 ? 7 : r >= 28 ? 3 : 0); ++link) body.U16(255);
  body.Zeros(BodyLength(r) - std::min(body.bytes.size(), BodyLength(r)));
  body.bytes.resize(BodyLength(r));
  out.Append(body.bytes).U16(0xFFFF);
  return out.bytes;
}

class RevisionTest : public QvwFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RevisionTest, LoadsTheObjectsItHolds) {
  const int revision = GetParam();
  const auto [ok, counts, song] = Load(OldFile(revision));
  ASSERT_TRUE(ok) << (reader.GetReports().empty() ? "" : reader.GetReports().back());
  ASSERT_TRUE(song);
  EXPECT_EQ(reader.GetRevision(), revision);
  EXPECT_EQ(context.songTitle, "Old");
  EXPECT_EQ(counts.at("Key"), 1u);
  EXPECT_EQ(counts.at("Time"), 1u);
  EXPECT_EQ(counts.at("Track"), 1u);
  EXPECT_EQ(counts.at("Note"), 1u);
  EXPECT_EQ(counts.at("Stave"), revision == 24 ? 2u : 1u);
  EXPECT_EQ(counts.count("Clef"), revision == 24 ? 0u : 1u);
  EXPECT_EQ(counts.count("Tempo"), revision == 24 ? 0u : 1u);

  std::shared_ptr<Note> note;
  std::shared_ptr<TimeSig> timeSig;
  std::shared_ptr<Tempo> tempo;
  std::shared_ptr<KeySig> key;
  for (const auto& [k, object] : song->GetNoteList()) note = std::dynamic_pointer_cast<Note>(object);
  for (const auto& [k, object] : song->GetGlobalsList()) {
    if (auto t = std::dynamic_pointer_cast<TimeSig>(object)) timeSig = t;
    if (auto t = std::dynamic_pointer_cast<Tempo>(object)) tempo = t;
  }
  for (const auto& [k, object] : song->GetKeySigList()) {
    if (auto k2 = std::dynamic_pointer_cast<KeySig>(object); k2 && k2->GetKeySigDetails().keySigType != 8) key = k2;
  }
  ASSERT_TRUE(note);
  EXPECT_EQ(note->GetTick(), 480);
  EXPECT_EQ(note->GetPitch(), 37);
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

INSTANTIATE_TEST_SUITE_P(Boundaries, RevisionTest,
                         ::testing::Values(24, 25, 26, 28, 30, 31, 33, 36, 37, 38, 44, 47, 48, 51, 57, 61,
                                           64, 65, 66, 67, 68, 70, 73, 75, 76, 77));

}  // namespace
}  // namespace qv::test
