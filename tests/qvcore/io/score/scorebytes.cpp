/*
 * Spells out .qvw files word by word, so that tests have bytes which do not come from the writer
 * they check. ScoreBytes appends the whole score to one ByteBuilder through the record helpers, so
 * the order of the calls is the order in the file. OldFile does the same for a tiny score of an
 * older revision and takes its record sizes from the length functions. The values in ScoreBytes
 * repeat those of BuildScoreSong, so a change to one needs the same change in the other.
 */
#include "scorebytes.h"

namespace qv::test {

namespace {

// Closes a list of records. After a stave it ends that stave's clefs and keys; a second one, where
// the next 0xFFFE marker would stand, ends the staves.
constexpr std::uint16_t kEnd = 0xFFFF;

// Revision-dependent lengths, copied from the layout tables.
std::size_t BodyLength(int r) {
  // Counts a note body without its type word. At revision 77 the time takes 4 bytes and the other
  // fields of NoteRecord 54, which makes 58.
  return r <= 24   ? 13
         : r <= 27 ? 14
         : r <= 29 ? 22
         : r <= 33 ? 24
         : r <= 38 ? 28
         : r <= 44 ? 30
         : r <= 48 ? 38
         : r <= 53 ? 40
         : r == 54 ? 42
         : r == 55 ? 46
         : r <= 68 ? 54
         : r <= 71 ? 56
                   : 58;
}
// Unlike BodyLength this includes the type word, so OldFile takes 2 off. At revision 77 a tempo is
// 2 + 4 + 2 + 12 zeros = 20.
std::size_t GlobalsBlock(int r) {
  return r <= 29 ? 6 : r <= 45 ? 12 : r <= 49 ? 10 : r <= 62 ? 12 : r <= 72 ? 14 : 20;
}
// Counted from the name, without the 0xFFFE marker in front.
std::size_t StaveRecord(int r) { return r <= 30 ? 28 : r <= 50 ? 88 : r <= 63 ? 102 : 106; }
// A track has no type word, so this is its full length: name 80, channel 2, instrument 9, colour 4
// and five more words give 105.
std::size_t TrackRecord(int r) {
  return r <= 30 ? 39 : r == 31 ? 99 : r <= 39 ? 101 : r <= 52 ? 103 : 105;
}
// Leaves out the length word in front, which OldFile writes only from revision 66 on.
std::size_t PropertyBlock(int r) {
  return r < 37 ? 0 : r == 37 ? 12 : r <= 43 ? 16 : r <= 65 ? 26 : 296;
}

// Writes the marker, a 106-byte record, then one clef and one key at time 0. The number must stay
// 94 bytes into the record, because ScoreLandmarks::firstStaveNumber counts on it.
void StaveBlock(ByteBuilder& out, const std::string& name, std::uint16_t number, std::uint16_t clef,
                std::int16_t keySign, std::int16_t keyCount) {
  out.U16(0xFFFE).Text(name, 80);
  out.U16(2).U16(3).U16(0).U16(0).U16(0);   // space above, below, join, brace, brace type
  out.U16(0).U16(1).U16(number).U16(clef);  // display flags, printable, number, clef at 0
  out.U16(0).U16(0).Zeros(4);               // clef hidden, lines hidden, reserved
  out.U16(5).U32(0).U16(clef).U16(100).U16(0);
  // The key goes in as a sign word and a count word: three flats are -1 and -3, C major is 1 and
  // 0. The casts keep the two's complement bits, so -3 is stored as 0xFFFD.
  out.U16(1)
      .U32(0)
      .U16(0)
      .U16(static_cast<std::uint16_t>(keySign))
      .U16(static_cast<std::uint16_t>(keyCount));
  out.U16(kEnd);
}

// Ten words and 40 zeros make 60 bytes, the same length as the beam record in ScoreBytes. The link
// is the number by which notes refer to the curve.
void Curve(ByteBuilder& out, std::uint16_t type, std::uint16_t link, std::uint16_t down,
           std::uint16_t start, std::uint16_t end, std::uint16_t middle, std::uint16_t number,
           std::uint16_t hidden) {
  out.U16(type).U16(link).U16(down).U16(start).U16(end).U16(middle).U16(0).U16(0);
  out.U16(number).U16(hidden).Zeros(40);
}

void TrackRecord(ByteBuilder& out, const std::string& name, std::uint16_t channel,
                 const std::string& instrument, std::uint32_t colour, std::uint16_t velocity,
                 std::uint16_t patch, std::int16_t pitchOffset) {
  out.Text(name, 80).U16(channel).Text(instrument, 9).U32(colour).U16(0).U16(velocity).U16(patch);
  out.U16(static_cast<std::uint16_t>(pitchOffset)).U16(1 | 4 | 8);
}

struct NoteWords {
  std::uint32_t time;
  std::uint16_t pitch;
  std::uint16_t duration;
  std::uint16_t velocity;
  std::uint16_t flags;
  std::uint16_t stave;
  // Connector numbers by slot: tie left and right, slur left and right, tuplet left and right,
  // beam. The note at 240 has 1 in the first slot and 2 in the fourth: the tie ends there and the
  // slur begins.
  std::array<std::uint16_t, 7> links;
  std::uint16_t down;
  std::uint16_t tuplet;
  std::uint16_t articulation;
  std::uint16_t points;
};

// The stave index sits in the high byte of its word, so stave 1 is 0x0100. The last word counts
// the aftertouch points, and the caller must append exactly that many right after the record.
void NoteRecord(ByteBuilder& out, const NoteWords& n) {
  out.U16(15).U32(n.time).U16(0).U16(0).U16(0).U16(n.pitch).U16(n.duration).U16(n.velocity);
  out.U16(0xFFFF).U16(255).U16(n.flags).U16(static_cast<std::uint16_t>(n.stave << 8));
  for (const auto link : n.links) out.U16(link);
  out.U16(n.down).U16(0).U16(n.tuplet).U16(0);  // orientation, head flipped, tuplet, grace
  out.U16(1).U16(0).U16(n.articulation).U16(1).U16(0).U16(n.points);  // show accidental .. count
}

}  // namespace

Bytes ScoreBytes(int revision) {
  ByteBuilder out;
  out.Text("quaver mint", 20).U8(static_cast<std::uint8_t>(revision));
  out.Text("\xC9tude", 256).Text("J. Doe", 256).Zeros(4 * 256);
  // Property block: line gap, width, 240 / 60 divisions, title position, 4 zeros, page 1,
  // paper height and width, margins top, bottom, left, right, then the song settings.
  out.U16(296).U16(50).U16(100).U16(4).U16(0).Zeros(4).U16(1).U16(297).U16(210);
  out.U16(10).U16(12).U16(15).U16(16);
  // Same order as the settings in BuildScoreSong, from the start bar number to the start page; the
  // 256 zeros are the empty custom bar numbers.
  out.U16(1).U16(1).U16(0).U16(2).U16(1).U16(5).U16(1).Zeros(256);
  out.U16(240);
  // The length word gives the size of one font, 90, though two follow; the second is all zeros.
  out.U16(90).U16(0xFFEC).U16(0).U16(0).U16(0).U16(400).Zeros(16);  // height -20, weight 400
  out.U16('A').U16('r').U16('i').U16('a').U16('l').Zeros(27 * 2);
  out.Zeros(90);
  StaveBlock(out, "Right", 0, 0, -1, -3);
  StaveBlock(out, "Left", 1, 1, 1, 0);
  out.U16(kEnd);
  // Each global is padded to 20 bytes, type word included.
  out.U16(2).U32(0).U8(3).U8(4).U16(0).Zeros(10);
  out.U16(5).U32(0).U16(120).Zeros(12);
  out.U16(60).U32(480).U32(150).U16(1).U16(1).U16(2).Zeros(4);  // custom space on stave 1
  out.U16(50).U32(960).U32(30).Zeros(10);                       // pad
  out.U16(31).U32(1920).U32(0).U16(0).U16(1).U16(0).U16(0).U16(1);
  out.U16(kEnd);
  // The connectors carry the numbers 1 to 4, which the links of the notes below repeat.
  Curve(out, 7, 1, 0, 2, 2, 4, 0, 0);
  Curve(out, 8, 2, 1, 15, 15, 20, 0, 0);
  Curve(out, 22, 3, 0, 15, 15, 20, 3, revision >= 76 ? 1 : 0);
  out.U16(9).U16(4).U16(39).U16(40).U16(0).Zeros(50);
  out.U16(kEnd);
  TrackRecord(out, "Melody", 0, "Piano", 0x00112233, 100, 0, 0);
  NoteRecord(out, {0,
                   37,
                   240,
                   96,
                   0,
                   0,
                   {kNoLink, 1, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink},
                   0,
                   0,
                   0,
                   2});
  // The two points announced by the note before: a time and a value each, 6 bytes.
  out.U32(0).U16(50).U32(120).U16(60);
  NoteRecord(
      out,
      {240, 37, 240, 96, 0, 0, {1, kNoLink, kNoLink, 2, kNoLink, kNoLink, kNoLink}, 0, 0, 0, 0});
  NoteRecord(out,
             {480, 39, 80, 96, 0, 0, {kNoLink, kNoLink, 2, kNoLink, kNoLink, 3, 4}, 0, 1, 1, 0});
  NoteRecord(
      out,
      {560, 40, 80, 96, 0, 0, {kNoLink, kNoLink, kNoLink, kNoLink, 3, kNoLink, 4}, 0, 1, 0, 0});
  out.U16(kEnd);
  TrackRecord(out, "Bass", 1, "Bass", 0, 90, 32, -12);
  NoteRecord(out, {0,
                   28,
                   960,
                   80,
                   0x20,
                   1,
                   {kNoLink, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink, kNoLink},
                   0,
                   0,
                   0,
                   0});
  // An ornament fills the same 58 bytes after its type word as a note does.
  out.U16(14).U32(960).U16(30).U16(1).U16(38).U16(5);
  for (int link = 0; link < 7; ++link) out.U16(kNoLink);
  out.Zeros(32);
  out.U16(kEnd);
  return out.bytes;
}

// Each condition on the revision adds or resizes one field, so the steps must stay in file order.
// Revision 24 takes a branch of its own, with key and time signature in one list and no stave
// block.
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
  // Revision 25 gets both words, the division and then the tempo.
  if (r >= 25) out.U16(240);
  if (r <= 25) out.U16(100);  // tempo word
  const bool shortTimes = r < 30;
  const auto time = [&](ByteBuilder& b, std::uint32_t t) {
    shortTimes ? b.U16(static_cast<std::uint16_t>(t)) : b.U32(t);
  };
  if (r == 24) {
    out.U16(1).U16(0).U16(1).U16(3);  // key signature at 0: three sharps
    out.U16(2).U16(0).U16(1);         // time signature at 0: old code 1, 3/4
    out.U16(0xFFFF);
  } else {
    if (r >= 47) out.U16(90).Zeros(r >= 57 ? 180 : 90);
    ByteBuilder stave;
    const std::size_t nameSize = r <= 30 ? 20 : 80;
    // The stave number moves with the layout: right after the name up to revision 50, 94 bytes in
    // after that.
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
    // Up to revision 29 this pads nothing: 6 - 2 - 2 - 2 = 0. A shorter block would wrap round,
    // since the sizes are unsigned.
    tempo.U16(100).Zeros(GlobalsBlock(r) - 2 - fields - 2);
    out.U16(2).Append(timeSig.bytes).U16(r >= 48 ? 5 : 3).Append(tempo.bytes).U16(0xFFFF);
    // An empty connector list.
    if (r >= 68) out.U16(0xFFFF);
  }
  ByteBuilder track;
  track.Text("T", r <= 30 ? 20 : 80).U16(0);
  track.Zeros(TrackRecord(r) - track.bytes.size() - 2);
  track.U16(r >= 32 ? 13 : 0);
  out.Append(track.bytes);
  // Before revision 61 pitches are stored 65 higher, so 37 goes in as 102.
  const std::uint16_t pitch = r < 61 ? 37 + 65 : 37;
  ByteBuilder body;
  if (r <= 27) {
    // Revision 24 stores 96, a fifth of the 480 that the others hold.
    out.U16(r == 24 ? 96 : 480);  // the type word is the time
  } else {
    out.U16(15);
    time(body, 480);
  }
  if (r >= 56) body.Zeros(6);
  body.U16(pitch).U16(240).U16(90).U16(0).U16(0).U16(0).U16(0);
  for (int link = 0; link < (r >= 45 ? 7 : r >= 28 ? 3 : 0); ++link) body.U16(255);
  // The min keeps the unsigned difference from wrapping when the fields are already too long, and
  // the resize then cuts them. At revision 24 the seven words take 14 bytes and are cut to 13.
  body.Zeros(BodyLength(r) - std::min(body.bytes.size(), BodyLength(r)));
  body.bytes.resize(BodyLength(r));
  out.Append(body.bytes).U16(0xFFFF);
  return out.bytes;
}

}  // namespace qv::test
