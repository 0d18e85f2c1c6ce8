// The score reader's notes and ornaments. Where a note record keeps its fields changed with the
// revisions: one layout per revision says where each lies.

#include <algorithm>
#include <array>
#include <cmath>

#include "common/log.h"
#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2readsupport.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/ornament.h"

namespace qv {

namespace {

using namespace io::qv2read;

// Where a note record of a revision keeps its fields (body offsets; -1 when not stored).
struct NoteLayout {
  // A negative value makes ProcessNote place the note by the tick of its record code instead.
  int time = -1;         // u16 before kLongTimes, else i32
  int playOffsets = -1;  // play tick offset, play duration offset, horizontal adjustment
  int words = 0;         // pitch, duration, velocity, patch, channel, flags
  int stave = 12;
  int links = -1;
  bool sevenLinks = false;
  int orientation = -1;  // orientation then head flipped
  int tuplet = -1;
  int grace = -1;
  int showAccidental = -1;
  bool packedAccidentalOffset = false;
  int accidentalOffset = -1;
  int articulation = -1;  // articulation then head type
  int tailHidden = -1;
  int afterTouchCount = -1;
};

// Each field starts where the one before it ends, so a field that a revision adds moves all those
// behind it. An offset changed here must be carried through to afterTouchCount, which tells how
// many points follow the body.
NoteLayout NoteLayoutFor(int revision) {
  NoteLayout layout;
  if (revision < qvw::kTimedRecords) {
    // Before kDivisionWord there is no stave word; ProcessNote then uses the default stave and
    // never reads this offset.
    layout.stave = revision < qvw::kDivisionWord ? -1 : 12;
    return layout;
  }
  if (revision < qvw::kSevenLinks) {
    // The six words after the time take 12 bytes, the stave word 2 and the three links 6. With a
    // 4-byte time that puts the words at 4, stave at 16, links at 18, orientation at 24 and the
    // point count at 28.
    const int timeSize = revision < qvw::kLongTimes ? 2 : 4;
    layout.time = 0;
    layout.words = timeSize;
    layout.stave = timeSize + 12;
    layout.links = timeSize + 14;
    if (revision >= 34) layout.orientation = timeSize + 20;
    if (revision >= 39) layout.afterTouchCount = timeSize + 24;
    return layout;
  }
  layout.time = 0;
  layout.sevenLinks = true;
  if (revision < 56) {
    layout.words = 4;
    layout.stave = 16;
    layout.links = 18;
    layout.orientation = 32;
    // Seven links end at 18 + 14 = 32 and the orientation pair at 36; from there the optional
    // fields are packed without gaps. Revision 55 has the tuplet at 36, accidental at 38,
    // articulation at 40 and count at 44, while revision 49 has its count at 38.
    int next = 36;
    if (revision >= 49) layout.tuplet = next, next += 2;
    if (revision >= 54) layout.showAccidental = next, next += 2;
    if (revision >= 55) layout.articulation = next, next += 4;
    layout.afterTouchCount = next;
    return layout;
  }
  // The three play offsets take 6 bytes after the time, which moves everything from the words on
  // by 6.
  layout.playOffsets = 4;
  layout.words = 10;
  layout.stave = 22;
  layout.links = 24;
  layout.orientation = 38;
  layout.tuplet = 42;
  layout.grace = 44;
  layout.showAccidental = 46;
  if (revision < 72) {
    // From 58 up to 71 the accidental's offset shares the word with its show flag; from 72 it has
    // a word of its own, which moves the articulation from 48 to 50.
    layout.packedAccidentalOffset = revision >= 58;
    layout.articulation = 48;
    layout.tailHidden = revision >= 69 ? 52 : -1;
    layout.afterTouchCount = revision >= 69 ? 54 : 52;
    return layout;
  }
  layout.accidentalOffset = 48;
  layout.articulation = 50;
  layout.tailHidden = 54;
  layout.afterTouchCount = 56;
  return layout;
}

struct ArticulationCode {
  std::uint16_t code;
  Articulation articulation;
};
constexpr std::array<ArticulationCode, 6> kArticulations{{{0, Articulation::None},
                                                          {1, Articulation::Staccato},
                                                          {2, Articulation::Staccatissimo},
                                                          {3, Articulation::Martelato},
                                                          {4, Articulation::Tenuto},
                                                          {5, Articulation::Marcato}}};

// A code outside the table becomes Invalid, which stays distinct from None, the stored code 0.
Articulation ArticulationFromFileCode(std::uint16_t code) {
  for (const auto& row : kArticulations) {
    if (row.code == code) return row.articulation;
  }
  return Articulation::Invalid;
}

// The meaning of 0 depends on the revision: Invalid from kStrictHeadType on, Normal before it. A
// value such as 3 is Drum in the newer form and Normal in the older.
HeadType HeadTypeFromWord(std::uint16_t word, int revision) {
  if (revision >= qvw::kStrictHeadType) {
    return word == 0 ? HeadType::Invalid : word == 1 ? HeadType::Normal : HeadType::Drum;
  }
  return word == 2 ? HeadType::Drum : HeadType::Normal;
}

}  // namespace

// Decodes the whole record first, then decides whether a note is made. The aftertouch points lie
// after the body in the cursor, so they are read even for a note that is dropped; otherwise the
// next record would start in the wrong place.
void QV2FileReader::ProcessNote(io::ByteCursor& in, Bytes body, Tick codeTick,
                                const std::shared_ptr<Track>& track) {
  const NoteLayout layout = NoteLayoutFor(revision_);
  NoteFields fields;
  if (layout.time < 0) {
    fields.tick = ClampTick(static_cast<double>(codeTick) + tickOffset_);  // codeTick is 0..65535
  } else {
    fields.tick =
        ObjectTick(revision_ < qvw::kLongTimes ? static_cast<std::int64_t>(Get16(body, 0))
                                               : static_cast<std::int32_t>(Get32(body, 0)));
  }
  if (layout.playOffsets >= 0) {
    fields.playTickOffset = GetSigned16(body, layout.playOffsets);
    fields.playDurationTickOffset = GetSigned16(body, layout.playOffsets + 2);
    fields.xAdjust = GetSigned16(body, layout.playOffsets + 4);
  }
  const std::size_t words = layout.words;
  fields.pitch = qvw::PitchFromStored(GetSigned16(body, words), revision_);
  // Only the low 16 bits of the scaled duration are kept.
  fields.duration = static_cast<Tick>(ScaledTicks(Get16(body, words + 2)) & 0xFFFF);
  fields.velocity = body.size() > words + 4 ? body[words + 4] : 0;
  fields.patch = Get16(body, words + 6);
  fields.channel = body.size() > words + 8 ? body[words + 8] : 0;
  fields.attributes = UnpackDisplayFlags(Get16(body, words + 10));
  // The stave number is the high byte of its word: 0x0300 means stave 3. Ornaments store theirs in
  // the whole word.
  const auto stave = revision_ < qvw::kDivisionWord
                         ? defaultStave_
                         : RecordStave(Get16(body, static_cast<std::size_t>(layout.stave)) >> 8);
  // The points come first: a file cut inside them must not leave connectors behind.
  const std::size_t points = layout.afterTouchCount >= 0 ? Get16(body, layout.afterTouchCount) : 0;
  fields.afterTouches = ReadAfterTouches(in, points);
  const bool inRange = fields.pitch >= lowestPitch_ && fields.pitch <= highestPitch_;
  // Placement and the note filter are tested as in ProcessCurve and ProcessBeam: when they drop
  // the connectors, no note may look for one.
  const bool made = inRange && stave && track && KeepsPlacement() && Keeps(FilterBit::NoteOnOff);
  // A note that is not made takes no connector into the song: it would have no end there.
  if (made && layout.links >= 0) {
    // The start is limited to the body's size, because a subspan that begins beyond the end is
    // undefined.
    ProcessLinks(body.subspan(std::min<std::size_t>(layout.links, body.size())), layout.sevenLinks,
                 fields.links, track);
  }
  if (layout.orientation >= 0) {
    fields.orientation =
        static_cast<Orientation>(OrientationFromWord(Get16(body, layout.orientation)));
    fields.isHeadFlipped = Get16(body, layout.orientation + 2) == 1;
  }
  if (layout.tuplet >= 0) fields.tripletFlag = Get16(body, layout.tuplet);
  if (layout.grace >= 0) fields.graceType = Get16(body, layout.grace) == 1 ? 1 : 0;
  fields.showAccidental = false;
  if (layout.showAccidental >= 0) {
    const std::uint16_t word = Get16(body, layout.showAccidental);
    // In the packed form the low byte is the flag and the high byte a signed offset: 0xFE01 shows
    // the accidental with an offset of -2.
    fields.showAccidental = layout.packedAccidentalOffset ? (word & 0xFF) != 0 : word != 0;
    if (layout.packedAccidentalOffset)
      fields.accidentalOffset = static_cast<std::int8_t>(word >> 8);
  }
  if (layout.accidentalOffset >= 0)
    fields.accidentalOffset = GetSigned16(body, layout.accidentalOffset);
  if (layout.articulation >= 0) {
    fields.accent = ArticulationFromFileCode(Get16(body, layout.articulation));
    const std::uint16_t head = Get16(body, layout.articulation + 2);
    QV_LOG_INFO("read headType value {}", head);
    fields.headType = HeadTypeFromWord(head, revision_);
  }
  if (layout.tailHidden >= 0) fields.isTailHidden = Get16(body, layout.tailHidden) == 1;
  if (!made) {
    Report("Note out of range.");
    return;
  }
  const bool editable = track->IsEditable();
  // The track is opened for editing only while the note goes in, and its former state is put back
  // below. Both outcomes of MakeNote must reach that line, so do not return in between.
  track->SetEditable(true);
  fields.track = track;
  fields.stave = stave;
  // Copied because fields is moved into MakeNote, while ConnectLinks needs the links afterwards.
  const Links links = fields.links;
  auto note = MakeNote(context_, song_, context_->GetNotifier(), context_->GetUndoManager(),
                       std::move(fields));
  if (note) {
    ConnectLinks(links, note);
    song_->AddToList(note);
    Count("Note");
  } else {
    Report("Note could not be made.");
  }
  track->SetEditable(editable);
}

// Damaged points are skipped and the rest kept, with one report for the whole list however many
// were bad.
AfterTouchList QV2FileReader::ReadAfterTouches(io::ByteCursor& in, std::size_t count) {
  constexpr int kHighestPressure = 0xFF;
  const Bytes bytes = Need(in, count * qvw::kAfterTouchSize, "aftertouch points");
  AfterTouchList points;
  bool damaged = false;
  for (std::size_t at = 0; at < bytes.size(); at += qvw::kAfterTouchSize) {
    const auto time = static_cast<std::int32_t>(Get32(bytes, at));
    const int pressure = GetSigned16(bytes, at + 4);
    // Pressures 0 and 255 are both accepted; 256 or a negative time drops the point.
    if (time < 0 || pressure < 0 || pressure > kHighestPressure) {
      damaged = true;
      continue;
    }
    // Rounded to the nearest tick before clamping: at a scale of 2.5, time 3 gives 7.5 and becomes
    // 8.
    points.emplace_back(ClampTick(std::round(time * scale_)), pressure);
  }
  if (damaged) Report("Aftertouch points out of range: the records after them may be lost.");
  return points;
}

void QV2FileReader::ProcessOrnament(Bytes body, const std::shared_ptr<Track>& track) {
  if (!Keeps(FilterBit::Ornament)) return;
  const Tick tick = ObjectTick(static_cast<std::int32_t>(Get32(body, 0)));
  int pitch = qvw::PitchFromStored(GetSigned16(body, 4), revision_);
  const auto stave = RecordStave(Get16(body, 6));
  // Checked before the links are read, since ProcessLinks would put connectors into the song for
  // an ornament that is never made.
  if (!stave || !track) {
    Report("Ornament without a stave or track left out.");
    return;
  }
  // Needs the resolved stave, so it can only follow the check above.
  pitch = StaveRelativePitch(pitch, tick, *stave);
  const std::int32_t charCode = FontUtils::CheckSymbolCode(Get16(body, 8));
  const int xAdjust = revision_ >= qvw::kOrnamentAdjust ? GetSigned16(body, 10) : 0;
  Links links;
  // Ornaments with links always use the seven-link form, starting at byte 12, just after the
  // horizontal adjustment.
  if (revision_ >= qvw::kUnbiasedPitch)
    ProcessLinks(body.subspan(std::min<std::size_t>(12, body.size())), true, links, track);
  const bool editable = track->IsEditable();
  track->SetEditable(true);
  auto ornament = std::make_shared<Ornament>(context_, song_, context_->GetNotifier(),
                                             context_->GetUndoManager(), track, stave, tick, pitch,
                                             charCode, xAdjust, links, qvw::kOrnament);
  song_->AddToList(ornament);
  // The constructor gave the ornament its links; this gives the connectors their ornament.
  ConnectLinks(links, ornament);
  Count("Ornament");
  track->SetEditable(editable);
}

}  // namespace qv
