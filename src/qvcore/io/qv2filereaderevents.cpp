// The score reader's events: the globals list (time signatures, tempi, the end of song, pads,
// custom spaces and bar lines), the records of the oldest files, bar lines and regions met as
// object records, and MIDI events.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "common/log.h"
#include "qvcore/events/customspace.h"
#include "qvcore/events/doublebar.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/pad.h"
#include "qvcore/events/regionfactory.h"
#include "qvcore/events/repeatend.h"
#include "qvcore/events/repeatstart.h"
#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/io/markrecords.h"
#include "qvcore/io/midieventrecord.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2readsupport.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"

namespace qv {

namespace {

using namespace io::qv2read;

// The bar-line objects of the file codes 31 to 34, made at a tick.
using BarLineMaker = std::shared_ptr<JumpImpl> (*)(IQVContext*, std::weak_ptr<ISong>, INotifier*,
                                                   IUndoManager*, Tick);
// One function for each bar-line class, all with the same signature, so that a table can hold them
// as plain pointers.
template <typename Jump>
std::shared_ptr<JumpImpl> MakeBarLine(IQVContext* context, std::weak_ptr<ISong> song,
                                      INotifier* notifier, IUndoManager* undo, Tick tick) {
  return std::make_shared<Jump>(context, std::move(song), notifier, undo, tick);
}
struct BarLineRow {
  std::uint16_t code;
  BarLineMaker make;
};
// Both the globals list and the object records make their bar lines through this table. It has to
// cover every code that IsBarLineCode accepts: the callers test the code with that function and
// then call the maker without looking for null.
constexpr std::array kBarLines{BarLineRow{qvw::kEndOfSong, &MakeBarLine<EndOfSong>},
                               BarLineRow{qvw::kRepeatStart, &MakeBarLine<RepeatStart>},
                               BarLineRow{qvw::kRepeatEnd, &MakeBarLine<RepeatEnd>},
                               BarLineRow{qvw::kDoubleBar, &MakeBarLine<DoubleBar>}};

BarLineMaker BarLineMakerOf(std::uint16_t code) {
  const auto* row = std::ranges::find_if(
      kBarLines, [code](const BarLineRow& entry) { return entry.code == code; });
  return row == kBarLines.end() ? nullptr : row->make;
}

}  // namespace

// The last two bytes of each block hold the type of the next record, so only the first type is
// read by itself. With a block of 20 bytes, the first 18 are the record and bytes 18 and 19 say
// what follows, or end the list.
void QV2FileReader::ReadGlobals(io::ByteCursor& in) {
  const std::size_t blockLength = qvw::LengthAt(qvw::kGlobalsBlockLengths, revision_);
  std::uint16_t type = Need16(in, "the globals list");
  while (type != qvw::kEndOfList) {
    RunningOperation::StopPoint();
    const Bytes block = Need(in, blockLength, "a globals record");
    ProcessGlobal(type, block.first(blockLength - 2));
    type = Get16(block, blockLength - 2);
  }
}

void QV2FileReader::ProcessGlobal(std::uint16_t type, Bytes record) {
  const bool longTimes = revision_ >= qvw::kLongTimes;
  const Tick tick = ObjectTick(longTimes ? Get32(record, 0) : Get16(record, 0));
  // The fields start right after the time, which takes 2 bytes in older files and 4 in newer ones.
  // Reads that use this offset work for both; the fixed offsets further down are used under a
  // revision test.
  const std::size_t fields = longTimes ? 4 : 2;
  const bool fileCodes = revision_ >= qvw::kGlobalFileCodes;
  const bool withFlags = revision_ >= qvw::kDisplayFlags;
  const bool placed = filter_ == nullptr || filter_->ChoosesStave();
  auto* notifier = context_->GetNotifier();
  auto* undo = context_->GetUndoManager();
  const auto applyFlags = [&](MusicObjectImpl& object, std::size_t offset) {
    if (withFlags) object.SetStoredFlags(UnpackDisplayFlags(Get16(record, offset)));
  };
  if (type == qvw::kTimeSig) {
    if (!placed || !Keeps(FilterBit::TimeSignatures)) return;
    // A record too short to hold these bytes gives 0, which the test for a zero meter below then
    // turns away.
    int numerator = record.size() > fields ? record[fields] : 0;
    int denominator = record.size() > fields + 1 ? record[fields + 1] : 0;
    if (revision_ < qvw::kTimeSigBytes) {
      // Older files store a code in place of the two numbers. It is an index into the table of old
      // meters and is checked against the table's size before use.
      const std::uint16_t code = Get16(record, fields);
      if (code >= qvw::kOldTimeSigs.size()) {
        QV_LOG_WARN("old time signature code {} ignored while loading file", code);
        Report("Time signature of an unknown code left out.");
        return;
      }
      numerator = qvw::kOldTimeSigs[code].numerator;
      denominator = qvw::kOldTimeSigs[code].denominator;
    }
    // A meter of 0 has no bars, at any revision.
    if (numerator == 0 || denominator == 0) {
      Report("Time signature with a zero left out.");
      return;
    }
    auto timeSig =
        std::make_shared<TimeSig>(context_, song_, notifier, undo, tick, numerator, denominator,
                                  revision_ >= qvw::kCopyright && Get16(record, 6) == 1);
    applyFlags(*timeSig, 8);
    song_->AddToList(timeSig);
    Count("Time");
  } else if (type == (fileCodes ? qvw::kTempo : qvw::kOldTempo)) {
    if (!placed || !Keeps(FilterBit::Tempo)) return;
    auto tempo = ReadTempo(record, tick, Get16(record, fields));
    applyFlags(*tempo, 6);
    song_->AddToList(tempo);
    Count("Tempo");
  } else if (fileCodes && type == qvw::kEndOfSong) {
    auto end = std::make_shared<EndOfSong>(context_, song_, notifier, undo, tick);
    applyFlags(*end, 8);
    // Three cases by age: the newest files store all four flags, files from revision 50 on get
    // fixed values, and older ones keep whatever a new EndOfSong starts with.
    if (revision_ >= qvw::kEndOfSongFlags) {
      end->SetTreatAsEnd(Get16(record, 10) == 1);
      end->SetTreatAsPart(Get16(record, 12) == 1);
      end->SetIgnore(Get16(record, 14) == 1);
      end->SetJustify(Get16(record, 16) == 1);
    } else if (revision_ >= 50) {
      end->SetTreatAsEnd(true);
      end->SetJustify(true);
      end->SetTreatAsPart(false);
      end->SetIgnore(false);
    }
    song_->AddToList(end);
  } else if (type == (fileCodes ? qvw::kPad : qvw::kOldPad)) {
    auto pad = std::make_shared<Pad>(context_, song_, notifier, undo, tick,
                                     static_cast<std::int32_t>(Get32(record, fields)));
    applyFlags(*pad, 8);
    song_->AddToList(pad);
  } else if (fileCodes && type == qvw::kCustomSpace) {
    // A stave number of -1 stands for no stave, which is also what files too old to store one get.
    // The sign is tested before the cast, since -1 as an unsigned index would be a huge number.
    const int staveNumber = revision_ >= qvw::kCustomSpaceStave ? GetSigned16(record, 10) : -1;
    const int appliesTo = revision_ >= qvw::kAppliesTo ? Get16(record, 12) & 0xFF : 0;
    // The last argument comes from the two low bits of the stored byte, the lower one winning: 1
    // and 3 give 1, 2 gives 2, and 0 or 4 give 0. The tick is held at 0 again because a negative
    // load offset can push it below.
    song_->AddToList(std::make_shared<CustomSpace>(
        context_, song_, notifier, undo,
        staveNumber >= 0 ? StaveAt(static_cast<std::size_t>(staveNumber)) : nullptr,
        std::max<Tick>(0, tick), SpaceFactor(static_cast<std::int32_t>(Get32(record, 4))),
        Get16(record, 8) == 1,
        (appliesTo & 1) != 0   ? 1
        : (appliesTo & 2) != 0 ? 2
                               : 0));
  } else if (fileCodes && qvw::IsBarLineCode(type)) {
    auto barLine = BarLineMakerOf(type)(context_, song_, notifier, undo, tick);
    applyFlags(*barLine, 8);
    song_->AddToList(barLine);
  } else if (fileCodes && type == qvw::kJump) {
    QV_LOG_ERROR("unexpected object type Jump found while loading file");
    Report("Jump record left out.");
  } else {
    QV_LOG_INFO("globals record of type {} passed over while loading file", type);
    Report("Globals record of an unknown kind passed over.");
  }
}

std::shared_ptr<Tempo> QV2FileReader::ReadTempo(Bytes record, Tick tick,
                                                std::uint16_t whole) const {
  auto* notifier = context_->GetNotifier();
  auto* undo = context_->GetUndoManager();
  // The exact value is used only when its mark is present, it is not 0 and it fits a signed 32-bit
  // number, which is what the factory call takes. Failing any of these, the tempo is made from the
  // whole number.
  if (revision_ >= qvw::kEndOfSongFlags &&
      Get16(record, qvw::kExactTempoMarkAt) == qvw::kExactTempoMark) {
    const std::uint32_t micros = Get32(record, qvw::kExactTempoAt);
    if (micros > 0 && micros <= std::numeric_limits<std::int32_t>::max()) {
      auto exact = Tempo::FromMicrosPerCrotchet(context_, song_, notifier, undo, tick,
                                                static_cast<std::int32_t>(micros));
      // Exact microseconds that disagree with the whole tempo are not this writer's: not taken.
      if (exact->GetTempo() == whole) return exact;
    }
  }
  return std::make_shared<Tempo>(context_, song_, notifier, undo, tick, whole);
}

int QV2FileReader::SpaceFactor(std::int32_t stored) {
  // A stored -5 becomes 0 and a factor above the widest becomes the widest. Either change is
  // reported, and the space is still made with the held value.
  const int factor = std::clamp(stored, 0, CustomSpace::kWidestFactor);
  if (factor != stored) Report(fmt::format("Custom space factor {} out of range.", stored));
  return factor;
}

// Each record is a kind word, a time word and then a payload that depends on the kind: two words
// for a key signature, one for a time signature. No length is stored, so each branch must read
// exactly its own payload.
void QV2FileReader::ReadOldRecords(io::ByteCursor& in) {
  auto* notifier = context_->GetNotifier();
  auto* undo = context_->GetUndoManager();
  for (std::uint16_t kind = Need16(in, "the old records"); kind != qvw::kEndOfList;
       kind = Need16(in, "the old records")) {
    RunningOperation::StopPoint();
    const std::size_t recordAt = OffsetInScore(in) - 2;  // its kind word is read
    // Times are rounded here, where ScaledTicks cuts them: 3 at a scale of 0.5 gives 2, not 1.
    const Tick tick = ClampTick(std::round(Need16(in, "an old record") * scale_));
    if (kind == 1) {
      // The sign is read in a statement of its own because C++ does not fix the order in which
      // arguments are evaluated; two reads within one call could swap the words.
      const auto sign = static_cast<std::int16_t>(Need16(in, "an old key signature"));
      const int count = KeyCountFromWords(sign, Need16(in, "an old key signature"));
      const KeySigDetails details{bl::KeySigUtils::SharpsToKeyIndex(count), 0};
      // The record names no stave, so every stave in the song gets its own key signature, while
      // the count goes up once for the record.
      for (const auto& stave : song_->GetStaves()) {
        song_->AddToList(
            std::make_shared<KeySig>(context_, song_, notifier, undo, stave, tick, details, 0), 2);
      }
      Count("Key");
    } else if (kind == 2) {
      const std::uint16_t code = Need16(in, "an old time signature");
      if (code >= qvw::kOldTimeSigs.size()) {
        QV_LOG_WARN("old time signature code {} ignored while loading file", code);
        Report("Time signature of an unknown code left out.");
        // The record has been read in full by now, so skipping it leaves the stream at the next
        // kind word.
        continue;
      }
      const auto row = qvw::kOldTimeSigs[code];
      song_->AddToList(std::make_shared<TimeSig>(context_, song_, notifier, undo, tick,
                                                 row.numerator, row.denominator, false));
      Count("Time");
    } else {
      // The length of an unknown old record is not known: nothing after it can be trusted.
      throw FileDamage{
          ErrorKind::Malformed, "Invalid Event.",
          fmt::format("the record at byte {} is of an unknown kind ({})", recordAt, kind)};
    }
  }
}

void QV2FileReader::ProcessBarLineRecord(std::uint16_t code, Bytes body) {
  // Leaving early costs nothing in the stream, since ProcessMusicObject has already taken the
  // body.
  if (!Keeps(FilterBit::Ornament)) return;
  const qvw::MarkRecord record = qvw::DecodeMarkRecord(code, body, revision_);
  auto barLine = BarLineMakerOf(code)(context_, song_, context_->GetNotifier(),
                                      context_->GetUndoManager(), ObjectTick(record.time));
  if (auto end = std::dynamic_pointer_cast<EndOfSong>(barLine)) {
    const auto flag = [&](std::size_t index) { return record.endFlags[index] == 1; };
    const bool allFlags = revision_ >= qvw::kEndOfSongFlags;
    // The flags arrived in two steps: first whether the song ends here, later the other three. A
    // file older than both gets an end that counts as the end, is justified, and is neither a part
    // nor ignored.
    end->SetTreatAsEnd(revision_ >= qvw::kTreatAsEndFlag ? flag(0) : true);
    end->SetTreatAsPart(allFlags && flag(1));
    end->SetIgnore(allFlags && flag(2));
    end->SetJustify(allFlags ? flag(3) : true);
  }
  song_->AddToList(barLine);
  Count("Ornament");
}

void QV2FileReader::ProcessRegionRecord(std::uint16_t code, Bytes body,
                                        const std::shared_ptr<Track>& track) {
  if (!Keeps(FilterBit::Ornament)) return;
  if (code == qvw::kRegion) {
    QV_LOG_ERROR("unexpected object type Region found while loading file");
    Report("Region of no kind left out.");
    return;
  }
  const qvw::MarkRecord record = qvw::DecodeMarkRecord(code, body, revision_);
  const Tick tick = ObjectTick(record.time);
  const auto stave = RecordStave(record.staveIndex);
  if (!stave || !track) {
    Report("Region without a stave or track left out.");
    return;
  }
  int pitch = qvw::PitchFromStored(record.pitch, revision_);
  const bool bracket = code == qvw::kRepeatRegion || code == qvw::kRepeatContinue;
  // Repeat brackets keep their stored pitch at every revision; only the other regions of older
  // files are moved to fit the clef.
  if (revision_ < qvw::kStaveRelativeRegion && !bracket)
    pitch = StaveRelativeRegionPitch(pitch, *stave, tick);
  // The track is opened for editing while the region is made and added, and its own setting is put
  // back at the end. A return placed between the two would leave a locked track editable.
  const bool editable = track->IsEditable();
  track->SetEditable(true);
  // Both ends of the region go through ObjectTick, so they are scaled and shifted alike and the
  // region keeps its length when merged at an offset.
  auto region = MakeRegion(
      code, {context_, song_, context_->GetNotifier(), context_->GetUndoManager(), track, stave,
             tick, ObjectTick(record.secondTime), pitch, qvw::NumberFromWord(code, record.number)});
  song_->AddToList(region);
  Count("Ornament");
  track->SetEditable(editable);
}

int QV2FileReader::StaveRelativeRegionPitch(int pitch, const Stave& stave, Tick tick) const {
  // The clef offset is rounded to an even number, halves going away from zero, so the pitch moves
  // by whole pairs of steps. With pitch 10, an offset of 5 gives 2.5, then 3, and the result is 10
  // + 6 - 6 = 10; an offset of -5 gives 22.
  return pitch + 6 - 2 * static_cast<int>(std::round(MidCOffsetAt(stave, tick) / 2.0));
}

void QV2FileReader::ProcessMidiEvent(io::ByteCursor& in, const io::MidiEventKind& kind, Bytes body,
                                     const std::shared_ptr<Track>& track) {
  auto record = io::MidiEventRecord::Parse(kind, body, revision_);
  if (kind.code == io::kSysExCode) {
    // The data are consumed even when the event is not made, so the next record starts right.
    const Bytes data = Need(in, record.sysExLength, "system-exclusive data");
    record.data.assign(data.begin(), data.end());
  }
  // The filter is asked only after the data are read, because its test for the kind looks at them
  // too.
  if (filter_ != nullptr && !kind.passes(*filter_, record.data)) return;
  // An empty system-exclusive event is logged but still goes on to be added to the song.
  if (kind.code == io::kSysExCode && record.data.empty()) {
    QV_LOG_ERROR("found zero length sysex while reading file");
  }
  // The index counts the file's stave blocks in order, unlike RecordStave, which looks up a stave
  // by its slot number. The two agree only when the blocks fill the slots in sequence.
  const auto stave = filter_ != nullptr && Keeps(FilterBit::UseCurrentStave)
                         ? CurrentStave()
                         : StaveRead(record.staveIndex);
  if (!stave || !track) {
    QV_LOG_WARN("MIDI event of type {} on stave {} without a stave or track read, left out",
                kind.code, record.staveIndex);
    Report("MIDI event without a stave or track left out.");
    return;
  }
  song_->AddToList(
      kind.make(context_, song_, track, stave, ObjectTick(record.time), kind.status, record));
  Count(kind.countName);
}

}  // namespace qv
