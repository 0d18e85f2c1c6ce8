// The score reader's load: the header and the order of the file's parts, each object record
// sent to the part that reads it, and what every part asks of the load (the filter, the staves
// read, ticks, reports).

#include "qvcore/io/qv2filereader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "common/log.h"
#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/io/connectobject.h"
#include "qvcore/io/midieventrecord.h"
#include "qvcore/io/qv2readsupport.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/layout/tidyup.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/notes/stavemiddlec.h"
#include "qvcore/records/editstate.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/tempo.h"

namespace qv {

namespace {

using namespace io::qv2read;

std::string TooLargeReason(std::size_t largest) {
  return fmt::format("it is larger than {} bytes, the most a score file may hold", largest);
}

// Why a header of that revision is not read (0: no score header at all).
std::string RefusedRevision(int revision) {
  if (revision == 0) return "it is not a score file";
  return fmt::format("its revision {} is older than {}, the oldest that is read", revision,
                     qvw::kOldest);
}

// Object kinds whose body varies in size. From the revision of length words on, ProcessMusicObject
// reads one such word before the body. A kind that carries the word but is missing here would have
// it read as the start of its body, and each record after it would start in the wrong place.
bool HasLengthWord(std::uint16_t code) {
  return code == qvw::kText || code == qvw::kLyric || code == qvw::kGuitarTab ||
         code == qvw::kSymbol;
}

}  // namespace

QV2FileReader::QV2FileReader(IQVContext* context, std::string caption)
    : context_(context), caption_(std::move(caption)) {}

QV2FileReader::~QV2FileReader() = default;

// A crotchet of 480 ticks in the context and a division of 240 in the file give 2.0, so a stored
// time of 100 becomes 200. A division of 0 gives 1.0 instead of dividing by zero.
double QV2FileReader::ScaleForDivision(Tick crotchet, std::uint16_t division) {
  return division == 0 ? 1.0 : static_cast<double>(crotchet) / division;
}

// The bits here are negative: a set bit hides the object or locks it, so a word of 0 means visible
// and editable. The accidental loop does not stop at a match, so with several accidental bits set
// the last matching row of the table wins.
ObjectAttributes QV2FileReader::UnpackDisplayFlags(std::uint16_t word) {
  ObjectAttributes attributes;
  attributes.isVisible = (word & qvw::kNotVisible) == 0;
  attributes.isEditable = (word & qvw::kNotEditable) == 0;
  for (const auto& row : qvw::kAccidentalBits) {
    if ((word & row.bit) != 0) attributes.accidental = row.accidental;
  }
  return attributes;
}

// The opposite sense to the display flags: here a set bit grants the property, so a word of 0
// gives a track that is hidden, locked and not printed.
ObjectAttributes QV2FileReader::UnpackTrackFlags(std::uint16_t word) {
  ObjectAttributes attributes;
  attributes.isVisible = (word & qvw::kTrackVisible) != 0;
  attributes.isEditable = (word & qvw::kTrackEditable) != 0;
  attributes.isPrintable = (word & qvw::kTrackPrintable) != 0;
  return attributes;
}

// The low byte of the count is read as signed. A negative one already carries its direction and
// the sign word is ignored: 0x00FD gives -3. Otherwise a sign of 1 means positive and any other
// sign negative: a count of 3 gives 3 with sign 1 and -3 with sign 0.
int QV2FileReader::KeyCountFromWords(std::int16_t sign, std::uint16_t count) {
  const auto low = static_cast<std::int8_t>(count & 0xFF);
  if (low < 0) return low;
  return sign == 1 ? low : -low;
}

void QV2FileReader::Report(const std::string& text) {
  const std::string line = fmt::format("Error loading Load File {}", text);
  QV_LOG_ERROR("{}", line);
  reports_.push_back(line);
}

bool QV2FileReader::Keeps(FilterBit bit) const { return filter_ == nullptr || filter_->Test(bit); }

bool QV2FileReader::KeepsPlacement() const {
  return filter_ == nullptr || filter_->PassesPlacement();
}

std::shared_ptr<Stave> QV2FileReader::StaveAt(std::size_t number) const {
  return number < staveTable_.size() ? staveTable_[number] : nullptr;
}

std::shared_ptr<Stave> QV2FileReader::StaveRead(std::size_t index) const {
  return index < stavesRead_.size() ? stavesRead_[index] : nullptr;
}

std::shared_ptr<Stave> QV2FileReader::RecordStave(std::size_t number) const {
  // Keeps answers true when there is no filter, so the null test must stand beside it; without it,
  // every unfiltered load would put its objects on the current stave.
  return filter_ != nullptr && Keeps(FilterBit::UseCurrentStave) ? CurrentStave() : StaveAt(number);
}

int QV2FileReader::MidCOffsetAt(const Stave& stave, Tick tick) const {
  const auto clef = bl::KeySigUtils::ClefForTick(song_->GetKeySigList(), tick, &stave);
  if (clef) return MidCOffsetOn(stave, (*clef)->GetClefType(), tick);
  QV_LOG_ERROR("{}", clef.error().description);
  return DefaultMidCOffset();
}

int QV2FileReader::StaveRelativePitch(int pitch, Tick tick, const Stave& stave) const {
  if (revision_ >= qvw::kStaveRelativeOrnament) return pitch;
  return pitch - MidCOffsetAt(stave, tick);
}

std::shared_ptr<Stave> QV2FileReader::CurrentStave() const {
  return context_->GetEditState().markerPosition.stave.lock();
}

// Fractions of a tick are cut toward zero: 5 at a scale of 0.5 gives 2, and -1 gives 0. ObjectTick
// therefore does not report a negative time that shrinks to nothing.
Tick QV2FileReader::ScaledTicks(std::int64_t time) const {
  return ClampTick(std::trunc(static_cast<double>(time) * scale_));
}

Tick QV2FileReader::ObjectTick(std::int64_t time) {
  // A song has no time before its start: a negative stored time is damage.
  const Tick scaled = ScaledTicks(time);
  if (scaled < 0) Report("Object before the start of the song put at its start.");
  // The stored time is held at 0 before the shifts are added, so damage cannot eat into the
  // offset. The sum is made in double and clamped last, so it cannot overflow a Tick on the way. A
  // time of 96 at scale 2, with an offset of 10 and a bar at 1920, lands on 2122.
  return ClampTick(static_cast<double>(std::max<Tick>(0, scaled)) + tickOffset_ + barTick_);
}

int QV2FileReader::HeaderRevision(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < qvw::kHeaderSize) return 0;
  const auto name = bytes.first(qvw::kNameFieldSize);
  // The name ends at its first zero byte, or fills the whole field when it has none.
  const auto text = std::string(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
  // The lengths are compared first because std::equal is given no end for the second range. Case
  // is folded on the file's side only, so the expected name has to be kept in lower case.
  const bool ours =
      text.size() == qvw::kHeaderName.size() &&
      std::equal(text.begin(), text.end(), qvw::kHeaderName.begin(),
                 [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  return ours ? bytes[qvw::kNameFieldSize] : 0;
}

Expected<std::vector<std::uint8_t>> QV2FileReader::ReadScoreBytes(const std::filesystem::path& path,
                                                                  std::size_t largest) {
  const auto failure = [](ErrorKind kind, std::string text) {
    return std::unexpected(Error::Plain(kind, std::move(text)));
  };
  if (auto file = FileUtils::CheckReadableFile(path); !file) return std::unexpected(file.error());
  std::ifstream in(path, std::ios::binary);
  if (!in) return failure(FileUtils::OpenFailureKind(path), "it cannot be opened");
  std::vector<std::uint8_t> bytes(qvw::kHeaderSize);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Only the bytes really read are offered, so a file shorter than a header counts as revision 0
  // and is refused as no score, not judged by the zeros that fill the buffer.
  const int revision =
      HeaderRevision(std::span(bytes).first(static_cast<std::size_t>(in.gcount())));
  if (revision < qvw::kOldest) return failure(ErrorKind::Unsupported, RefusedRevision(revision));
  // This is an early refusal that spares reading a large file. When the size cannot be had, the
  // error is passed over and the read loop keeps the limit by itself.
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (!sizeError && size > largest) return failure(ErrorKind::OutOfRange, TooLargeReason(largest));
  constexpr std::size_t kChunk = 64 * 1024;
  // The loop ends at the end of the file or once the limit is passed, so the buffer never grows
  // more than one chunk beyond it. Each pass then shrinks the buffer to what the read delivered.
  while (in && bytes.size() <= largest) {
    const std::size_t had = bytes.size();
    bytes.resize(had + kChunk);
    in.read(reinterpret_cast<char*>(bytes.data() + had), kChunk);
    bytes.resize(had + static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end of the file also sets the stream's fail bit, so bad() is asked here: it tells
  // a real read error from a normal end.
  if (in.bad()) return failure(ErrorKind::Io, "it cannot be read");
  if (bytes.size() > largest) return failure(ErrorKind::OutOfRange, TooLargeReason(largest));
  return bytes;
}

io::ReadResult QV2FileReader::LoadFile(const std::filesystem::path& path,
                                       const SongFactory& factory, Bar bar, Tick tickOffset,
                                       bool atBar, const Filter* filter) {
  const auto bytes = ReadScoreBytes(path, qvw::kLargestFile);
  if (!bytes) {
    QV_LOG_ERROR("{} is not read: {}", path.string(), bytes.error());
    return {nullptr, {}, bytes.error()};
  }
  return LoadBytes(*bytes, factory, bar, tickOffset, atBar, filter);
}

io::ReadResult QV2FileReader::LoadBytes(std::span<const std::uint8_t> bytes,
                                        const SongFactory& factory, Bar bar, Tick tickOffset,
                                        bool atBar, const Filter* filter) {
  // Everything a former load left is dropped first, so one reader can load several files in turn
  // and its reports and counts speak of the last one.
  reports_.clear();
  counts_.clear();
  placeholders_.clear();
  staveTable_.clear();
  stavesRead_.clear();
  defaultStave_.reset();
  song_.reset();
  filter_ = filter;
  tickOffset_ = tickOffset;
  const auto config = context_->GetConfig();
  const ScorePitchLimits limits = ScorePitchLimits::Of(*config);
  lowestPitch_ = limits.lowest;
  highestPitch_ = limits.highest;

  revision_ = HeaderRevision(bytes);
  QV_LOG_INFO("loading file with revision {}", revision_);
  QV_LOG_INFO("PreferDrumHead {}", config->GetBool("BugFix.PreferDrumHead", true));
  // Checked here as well as in ReadScoreBytes, because callers can hand over bytes that never went
  // through it. It comes before the header is cut off, which needs at least that many bytes.
  if (revision_ < qvw::kOldest) {
    QV_LOG_ERROR("attempting to load file with invalid revision {}", revision_);
    return {nullptr, {}, Error::Plain(ErrorKind::Unsupported, RefusedRevision(revision_))};
  }
  io::ByteCursor in(bytes.subspan(qvw::kHeaderSize));
  // A provisional scale for files without a division word; Read replaces it as soon as it meets
  // one.
  scale_ = ScaleForDivision(context_->GetCrotchetDuration(), qvw::kOldDivision);
  song_ = factory();
  if (!song_) {
    return {nullptr, {}, Error::Plain(ErrorKind::WrongState, "no song to read into")};
  }
  staveJoins_ = song_->GetStaves();
  trackJoins_ = song_->GetTracks();
  barTick_ = 0;
  if (atBar) {
    // The bar is found from the time signatures the song holds before the load. It must be worked
    // out before Read, which adds the file's own signatures to the same song.
    const auto meter = bl::TimeSigUtils::DefaultMeter(context_);
    barTick_ =
        bl::TimeSigUtils::TickForBar(song_->GetGlobalsList(), bar, context_->GetCrotchetDuration(),
                                     meter.numerator, meter.denominator);
  }
  std::optional<Error> damaged;
  // Damage stops the reading but not the load: the objects already in the song stay, their ties
  // are still settled and the song is tidied below, and the error is returned beside the song.
  try {
    Read(in);
  } catch (const FileDamage& damage) {
    Report(damage.report);
    damaged = Error::Plain(damage.kind, damage.reason);
  }
  RunningOperation::StopPoint();
  for (const auto& placeholder : placeholders_) {
    FixTie(*placeholder);
    ReportIfNotPlaced(*placeholder);
  }
  placeholders_.clear();
  staveTable_.clear();
  stavesRead_.clear();
  staveJoins_.clear();
  trackJoins_.clear();
  TidyUp::TidyLoadedSong(*song_);
  return {std::move(song_), counts_, std::move(damaged)};
}

void QV2FileReader::Read(io::ByteCursor& in) {
  if (revision_ == qvw::kOldest) CreateDefaultStaves();
  ReadTexts(in);
  if (revision_ >= qvw::kDivisionWord) {
    const std::uint16_t division = Need16(in, "the division word");
    // ScaleForDivision would quietly take 0 as a scale of 1, so it is refused here. The report
    // steps back 2 bytes because the word has already been read.
    if (division == 0) {
      throw FileDamage{ErrorKind::Malformed, "division 0",
                       fmt::format("its division at byte {} is 0", OffsetInScore(in) - 2)};
    }
    scale_ = ScaleForDivision(context_->GetCrotchetDuration(), division);
  }
  if (revision_ < qvw::kNoTempoWord) {
    const std::uint16_t tempo = Need16(in, "the tempo word");
    song_->AddToList(std::make_shared<Tempo>(context_, song_, context_->GetNotifier(),
                                             context_->GetUndoManager(), 0, tempo));
  }
  // One empty slot for each stave number a file can use, so StaveAt gives null for a number no
  // stave has filled.
  staveTable_.assign(qvw::kStaveSlots, nullptr);
  if (revision_ < qvw::kDivisionWord) {
    ReadOldRecords(in);
  } else {
    ReadFonts(in);
    ReadStaveBlocks(in);
    ReadGlobals(in);
    if (revision_ >= qvw::kExtrasList) ReadExtras(in);
  }
  // Tracks are read last because their objects look up staves by number, and older pitches need
  // the clef in force; both must be in the song by then.
  ReadTrackBlocks(in);
}

void QV2FileReader::ReadExtras(io::ByteCursor& in) {
  for (std::uint16_t code = Need16(in, "the extras list"); code != qvw::kEndOfList;
       code = Need16(in, "the extras list")) {
    // No track is given, so a record that needs one, such as a region or a MIDI event, is reported
    // and left out, while bar lines are made as usual.
    ProcessMusicObject(in, code, nullptr);
  }
}

void QV2FileReader::ProcessMusicObject(io::ByteCursor& in, std::uint16_t code,
                                       const std::shared_ptr<Track>& track) {
  RunningOperation::StopPoint();
  std::size_t length = qvw::LengthAt(qvw::kBodyLengths, revision_);
  if (revision_ >= qvw::kLengthWords && HasLengthWord(code)) {
    // The stored length counts its own two bytes: 12 means that 10 bytes of body follow.
    length = static_cast<std::uint16_t>(Need16(in, "a record length") - 2);
  }
  // The whole body is taken before the kind is looked at. A record that is refused, filtered out
  // or unknown has thus been consumed, and the next code is read from the right place.
  const Bytes body = Need(in, length, "an object record");
  if (revision_ < qvw::kTimedRecords) {
    // In these revisions the first word is the note's time, not a kind. The scaled time is kept to
    // 16 bits: 40000 at a scale of 2 gives 80000, which wraps to 14464.
    ProcessNote(in, body, ScaledTicks(code) & 0xFFFF, track);
    return;
  }
  // Before ornaments had a record of their own, their code marked a record laid out like a note,
  // so the note reader takes it.
  if (code == qvw::kNote || (code == qvw::kOrnament && revision_ < qvw::kOrnamentRecord)) {
    ProcessNote(in, body, 0, track);
  } else if (code == qvw::kOrnament) {
    ProcessOrnament(body, track);
  } else if (code == qvw::kText) {
    ProcessText(body, track);
  } else if (code == qvw::kLyric) {
    ProcessLyric(body, track);
  } else if (code == qvw::kTie || code == qvw::kSlur || code == qvw::kTuplet) {
    ProcessCurve(code, body, track);
  } else if (code == qvw::kBeam) {
    ProcessBeam(body, track);
  } else if (const auto* kind = io::FindMidiEventKind(code)) {
    // The stream goes along with the body because system-exclusive data follow the fixed part of
    // the record.
    ProcessMidiEvent(in, *kind, body, track);
  } else if (code == qvw::kGuitarTab) {
    ProcessGuitarTab(body, track);
  } else if (code == qvw::kSymbol) {
    ProcessSymbol(body, track);
  } else if (code == qvw::kJump) {
    QV_LOG_ERROR("unexpected object type Jump found while loading file");
    Report("Jump record left out.");
  } else if (qvw::IsBarLineCode(code)) {
    ProcessBarLineRecord(code, body);
  } else if (qvw::IsRegionCode(code)) {
    ProcessRegionRecord(code, body, track);
  } else {
    QV_LOG_INFO("record of type {} ({} bytes) passed over while loading file", code, length);
    Report("Record of an unknown kind passed over.");
  }
}

}  // namespace qv
