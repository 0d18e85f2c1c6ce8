#include "qvcore/io/qv2filereader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "common/log.h"
#include "qvcore/context/filter.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/events/customspace.h"
#include "qvcore/events/doublebar.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/pad.h"
#include "qvcore/events/regionfactory.h"
#include "qvcore/events/repeatend.h"
#include "qvcore/events/repeatstart.h"
#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/foundation/sharedfont.h"
#include "qvcore/io/connectobject.h"
#include "qvcore/io/markrecords.h"
#include "qvcore/io/midieventrecord.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/layout/tidyup.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songdocument.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/notes/slur.h"
#include "qvcore/notes/tie.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/records/addstaveargs.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"

namespace qv {

namespace {

namespace qvw = io::qvw;
using Bytes = std::span<const std::uint8_t>;
using io::Get16;
using io::Get32;
using io::GetSigned16;

// The line gaps and width factors (percent) a page can be laid out and drawn with; the
// program's own settings lie well inside them.
constexpr int kLowestLineGap = 10;
constexpr int kHighestLineGap = 1000;
constexpr int kLowestWidthFactor = 10;
constexpr int kHighestWidthFactor = 1000;

bool PageFits(geom::Size<int> paper, const geom::Rect<int>& margins) {
  return paper.width > 0 && paper.height > 0 &&
         std::min({margins.left, margins.top, margins.right, margins.bottom}) >= 0 &&
         margins.left + margins.right < paper.width && margins.top + margins.bottom < paper.height;
}

// The file ends inside a structure, or holds a value that cannot be read on: the report's text
// and the reason told to the user, which says where in the file.
struct FileDamage {
  ErrorKind kind;
  std::string report;
  std::string reason;
};

// Where the cursor stands in the whole file, header included.
std::size_t OffsetInScore(const io::ByteCursor& in) { return qvw::kHeaderSize + in.Position(); }

FileDamage ScoreCutShort(const io::ByteCursor& in, const char* what) {
  return {ErrorKind::Truncated, fmt::format("file truncated inside {}", what),
          fmt::format("it ends inside {}, at byte {}", what, OffsetInScore(in) + in.Remaining())};
}

Bytes Need(io::ByteCursor& in, std::size_t count, const char* what) {
  const auto bytes = in.Take(count);
  if (!bytes) throw ScoreCutShort(in, what);
  return *bytes;
}

std::string TooLargeReason(std::size_t largest) {
  return fmt::format("it is larger than {} bytes, the most a score file may hold", largest);
}

// Why a header of that revision is not read (0: no score header at all).
std::string RefusedRevision(int revision) {
  if (revision == 0) return "it is not a score file";
  return fmt::format("its revision {} is older than {}, the oldest that is read", revision,
                     qvw::kOldest);
}

std::uint16_t Need16(io::ByteCursor& in, const char* what) {
  const auto word = in.Read16();
  if (!word) throw ScoreCutShort(in, what);
  return *word;
}

// The text of a zero-padded field: up to its first zero byte, and never its last byte, which a
// field keeps for the terminator.
std::string TextField(Bytes field) {
  if (!field.empty()) field = field.first(field.size() - 1);
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return io::NarrowToUtf8(std::string(field.begin(), end));
}

// The bar-line objects of the file codes 31 to 34, made at a tick.
using BarLineMaker = std::shared_ptr<JumpImpl> (*)(IQVContext*, std::weak_ptr<ISong>, INotifier*,
                                                   IUndoManager*, Tick);
template <typename Jump>
std::shared_ptr<JumpImpl> MakeBarLine(IQVContext* context, std::weak_ptr<ISong> song,
                                      INotifier* notifier, IUndoManager* undo, Tick tick) {
  return std::make_shared<Jump>(context, std::move(song), notifier, undo, tick);
}
struct BarLineRow {
  std::uint16_t code;
  BarLineMaker make;
};
constexpr std::array kBarLines{BarLineRow{qvw::kEndOfSong, &MakeBarLine<EndOfSong>},
                               BarLineRow{qvw::kRepeatStart, &MakeBarLine<RepeatStart>},
                               BarLineRow{qvw::kRepeatEnd, &MakeBarLine<RepeatEnd>},
                               BarLineRow{qvw::kDoubleBar, &MakeBarLine<DoubleBar>}};

BarLineMaker BarLineMakerOf(std::uint16_t code) {
  const auto* row = std::ranges::find_if(
      kBarLines, [code](const BarLineRow& entry) { return entry.code == code; });
  return row == kBarLines.end() ? nullptr : row->make;
}

// Where a note record of a revision keeps its fields (body offsets; -1 when not stored).
struct NoteLayout {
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

NoteLayout NoteLayoutFor(int revision) {
  NoteLayout layout;
  if (revision < qvw::kTimedRecords) {
    layout.stave = revision < qvw::kDivisionWord ? -1 : 12;
    return layout;
  }
  if (revision < qvw::kSevenLinks) {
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
    int next = 36;
    if (revision >= 49) layout.tuplet = next, next += 2;
    if (revision >= 54) layout.showAccidental = next, next += 2;
    if (revision >= 55) layout.articulation = next, next += 4;
    layout.afterTouchCount = next;
    return layout;
  }
  layout.playOffsets = 4;
  layout.words = 10;
  layout.stave = 22;
  layout.links = 24;
  layout.orientation = 38;
  layout.tuplet = 42;
  layout.grace = 44;
  layout.showAccidental = 46;
  if (revision < 72) {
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

Articulation ArticulationFromFileCode(std::uint16_t code) {
  for (const auto& row : kArticulations) {
    if (row.code == code) return row.articulation;
  }
  return Articulation::Invalid;
}

HeadType HeadTypeFromWord(std::uint16_t word, int revision) {
  if (revision >= qvw::kStrictHeadType) {
    return word == 0 ? HeadType::Invalid : word == 1 ? HeadType::Normal : HeadType::Drum;
  }
  return word == 2 ? HeadType::Drum : HeadType::Normal;
}

// In the file 0 is up; in memory 1 is up.
int OrientationFromWord(std::uint16_t word) { return word == 0 ? 1 : 0; }

bool HasLengthWord(std::uint16_t code) {
  return code == qvw::kText || code == qvw::kLyric || code == qvw::kGuitarTab ||
         code == qvw::kSymbol;
}

Tick ClampTick(double ticks) {
  constexpr double kLow = std::numeric_limits<Tick>::min();
  constexpr double kHigh = std::numeric_limits<Tick>::max();
  if (!(ticks >= kLow)) return std::numeric_limits<Tick>::min();
  if (ticks >= kHigh) return std::numeric_limits<Tick>::max();
  return static_cast<Tick>(ticks);
}

}  // namespace

QV2FileReader::QV2FileReader(IQVContext* context, std::string caption)
    : context_(context), caption_(std::move(caption)) {}

QV2FileReader::~QV2FileReader() = default;

double QV2FileReader::ScaleForDivision(Tick crotchet, std::uint16_t division) {
  return division == 0 ? 1.0 : static_cast<double>(crotchet) / division;
}

ObjectAttributes QV2FileReader::UnpackDisplayFlags(std::uint16_t word) {
  ObjectAttributes attributes;
  attributes.isVisible = (word & qvw::kNotVisible) == 0;
  attributes.isEditable = (word & qvw::kNotEditable) == 0;
  for (const auto& row : qvw::kAccidentalBits) {
    if ((word & row.bit) != 0) attributes.accidental = row.accidental;
  }
  return attributes;
}

ObjectAttributes QV2FileReader::UnpackTrackFlags(std::uint16_t word) {
  ObjectAttributes attributes;
  attributes.isVisible = (word & qvw::kTrackVisible) != 0;
  attributes.isEditable = (word & qvw::kTrackEditable) != 0;
  attributes.isPrintable = (word & qvw::kTrackPrintable) != 0;
  return attributes;
}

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
  return filter_ != nullptr && Keeps(FilterBit::UseCurrentStave) ? CurrentStave() : StaveAt(number);
}

int QV2FileReader::MidCOffsetAt(const Stave& stave, Tick tick) const {
  const auto clef = bl::KeySigUtils::ClefForTick(song_->GetKeySigList(), tick, &stave);
  if (clef) return stave.MidCOffset((*clef)->GetClefType(), tick);
  QV_LOG_ERROR("{}", clef.error().description);
  return stave.DefaultMidCOffset();
}

int QV2FileReader::StaveRelativePitch(int pitch, Tick tick, const Stave& stave) const {
  if (revision_ >= qvw::kStaveRelativeOrnament) return pitch;
  return pitch - MidCOffsetAt(stave, tick);
}

std::shared_ptr<Stave> QV2FileReader::CurrentStave() const {
  return context_->GetStateFactory().GetEditState().markerPosition.stave.lock();
}

Tick QV2FileReader::ScaledTicks(std::int64_t time) const {
  return ClampTick(std::trunc(static_cast<double>(time) * scale_));
}

Tick QV2FileReader::ObjectTick(std::int64_t time) {
  // A song has no time before its start: a negative stored time is damage.
  const Tick scaled = ScaledTicks(time);
  if (scaled < 0) Report("Object before the start of the song put at its start.");
  return ClampTick(static_cast<double>(std::max<Tick>(0, scaled)) + tickOffset_ + barTick_);
}

int QV2FileReader::HeaderRevision(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < qvw::kHeaderSize) return 0;
  const auto name = bytes.first(qvw::kNameFieldSize);
  const auto text = std::string(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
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
  const int revision =
      HeaderRevision(std::span(bytes).first(static_cast<std::size_t>(in.gcount())));
  if (revision < qvw::kOldest) return failure(ErrorKind::Unsupported, RefusedRevision(revision));
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (!sizeError && size > largest) return failure(ErrorKind::OutOfRange, TooLargeReason(largest));
  constexpr std::size_t kChunk = 64 * 1024;
  while (in && bytes.size() <= largest) {
    const std::size_t had = bytes.size();
    bytes.resize(had + kChunk);
    in.read(reinterpret_cast<char*>(bytes.data() + had), kChunk);
    bytes.resize(had + static_cast<std::size_t>(in.gcount()));
  }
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
  if (revision_ < qvw::kOldest) {
    QV_LOG_ERROR("attempting to load file with invalid revision {}", revision_);
    return {nullptr, {}, Error::Plain(ErrorKind::Unsupported, RefusedRevision(revision_))};
  }
  io::ByteCursor in(bytes.subspan(qvw::kHeaderSize));
  scale_ = ScaleForDivision(context_->GetCrotchetDuration(), qvw::kOldDivision);
  song_ = factory();
  if (!song_) {
    return {nullptr, {}, Error::Plain(ErrorKind::WrongState, "no song to read into")};
  }
  staveJoins_ = song_->GetStaves();
  trackJoins_ = song_->GetTracks();
  barTick_ = 0;
  if (atBar) {
    const auto meter = bl::TimeSigUtils::DefaultMeter(context_);
    barTick_ =
        bl::TimeSigUtils::TickForBar(song_->GetGlobalsList(), bar, context_->GetCrotchetDuration(),
                                     meter.numerator, meter.denominator);
  }
  std::optional<Error> damaged;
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
  staveTable_.assign(qvw::kStaveSlots, nullptr);
  if (revision_ < qvw::kDivisionWord) {
    ReadOldRecords(in);
  } else {
    ReadFonts(in);
    ReadStaveBlocks(in);
    ReadGlobals(in);
    if (revision_ >= qvw::kExtrasList) ReadExtras(in);
  }
  ReadTrackBlocks(in);
}

void QV2FileReader::ReadTexts(io::ByteCursor& in) {
  std::array<std::string, 6> texts;
  if (revision_ < qvw::kSixTexts) {
    texts[0] = TextField(Need(in, qvw::kOldTitleSize, "the title"));
  } else {
    const std::size_t count = revision_ >= qvw::kCopyright ? 6 : 5;
    for (std::size_t index = 0; index < count; ++index) {
      texts[index] = TextField(Need(in, qvw::kTextFieldSize, "the song texts"));
    }
    if (revision_ >= qvw::kProperties) ReadProperties(in);
  }
  if (!Keeps(FilterBit::SongTexts)) return;
  SongDocument& document = song_->GetDocument();
  document.title = texts[0];
  document.composer = texts[1];
  document.userString1 = texts[2];
  document.userString2 = texts[3];
  document.userString3 = texts[4];
  document.copyright = texts[5];
}

void QV2FileReader::ReadProperties(io::ByteCursor& in) {
  const std::size_t length = revision_ >= qvw::kSongSettings
                                 ? Need16(in, "the property block")
                                 : qvw::LengthAt(qvw::kPropertyLengths, revision_);
  const Bytes block = Need(in, length, "the property block");
  const auto has = [&](std::size_t offset) { return offset + 2 <= block.size(); };
  const auto value = [&](std::size_t offset) {
    return static_cast<int>(GetSigned16(block, offset));
  };
  const auto config = context_->GetConfig();
  SongDocument& document = song_->GetDocument();
  if (has(0)) {
    const int gap = revision_ < qvw::kUnscaledLineGap ? value(0) * 50 / 10 : value(0);
    if (Within(gap, kLowestLineGap, kHighestLineGap, "Line gap")) document.lineGap = gap;
  }
  if (has(2) && Within(value(2), kLowestWidthFactor, kHighestWidthFactor, "Width factor"))
    document.widthFactor = value(2);
  if (has(4) && config->GetInt32("Files.ReadDivisionSetting", 1) != 0) {
    document.ticksPerDivision = TicksPerDivision(block);
  }
  if (revision_ >= qvw::kTitlePosition && has(6)) {
    const std::uint16_t position = Get16(block, 6);
    document.titlePosition = position <= 3 ? position : 3;
  }
  if (revision_ >= qvw::kPageProperties && has(24)) {
    document.currentPage = value(12);
    const geom::Size<int> paper{value(16), value(14)};
    const geom::Rect<int> margins{value(22), value(18), value(24), value(20)};
    // All zeros stores no page: the program's stays, as for a file without these fields.
    const bool noPage = paper == geom::Size<int>{} && margins == geom::Rect<int>{};
    if (PageFits(paper, margins)) {
      document.paperSize = paper;
      document.margins = margins;
    } else if (!noPage) {
      Report(fmt::format("Page size {} by {} with margins {}, {}, {}, {} out of range.",
                         paper.width, paper.height, margins.left, margins.top, margins.right,
                         margins.bottom));
    }
  }
  if (revision_ < qvw::kSongSettings || !has(30)) return;
  auto& settings = song_->GetSettings();
  settings.startBarNumber = value(26);
  settings.showLeftBarLine = value(28) != 0;
  settings.showRightBarLine = value(30) != 0;
  if (block.size() <= 32 || !has(38)) return;
  settings.numberFromBar = value(32);
  const int type = value(34);
  settings.barNumberType = type >= 0 && type <= 4 ? type : 0;
  settings.barNumberInterval = value(36);
  settings.startPageNumber = value(38);
  if (block.size() > 40) {
    settings.customBarNumbers =
        TextField(block.subspan(40, std::min<std::size_t>(256, block.size() - 40)));
  }
}

Tick QV2FileReader::TicksPerDivision(Bytes block) const {
  const Tick crotchet = context_->GetCrotchetDuration();
  const int stored = GetSigned16(block, 4);
  if (revision_ >= qvw::kDirectDivisions && block.size() >= qvw::kExactDivisionCrotchetAt + 2) {
    const Tick exact = Get16(block, qvw::kExactDivisionAt);
    const Tick counted = Get16(block, qvw::kExactDivisionCrotchetAt);
    // Taken only beside the divisions word its writer made of it.
    if (exact > 0 && counted > 0 && Get16(block, 4) == counted / exact)
      return std::max<Tick>(1, exact * crotchet / counted);
  }
  const Tick ticks = revision_ < qvw::kDirectDivisions ? stored * crotchet / 192
                                                       : crotchet / (stored < 2 ? 1 : stored);
  // Whole divisions per crotchet: a division lies between a tick and a crotchet.
  return std::clamp<Tick>(ticks, 1, std::max<Tick>(1, crotchet));
}

void QV2FileReader::ReadFonts(io::ByteCursor& in) {
  if (revision_ < qvw::kFont) return;
  const std::size_t length = Need16(in, "the font records");
  const auto readOne = [&] {
    const Bytes stored = Need(in, length, "a font record");
    std::array<std::uint8_t, qvw::kFontRecordSize> record{};
    std::copy_n(stored.begin(), std::min(stored.size(), record.size()), record.begin());
    return SharedFont::ParseOldFontRecord(record);
  };
  song_->GetDocument().currentFont = readOne();
  if (revision_ >= qvw::kTabFont) song_->GetDocument().guitarTabFont = readOne();
}

void QV2FileReader::ReadStaveBlocks(io::ByteCursor& in) {
  const std::size_t recordLength = qvw::LengthAt(qvw::kStaveRecordLengths, revision_);
  for (std::uint16_t tag = Need16(in, "the stave blocks"); tag != qvw::kEndOfList;
       tag = Need16(in, "the stave blocks")) {
    RunningOperation::StopPoint();
    const auto stave = ProcessStave(Need(in, recordLength, "a stave record"));
    stavesRead_.push_back(stave);
    for (std::uint16_t objectTag = Need16(in, "a stave block"); objectTag != qvw::kEndOfList;
         objectTag = Need16(in, "a stave block")) {
      const bool shortTimes = revision_ < qvw::kLongTimes;
      std::size_t length = shortTimes ? 6 : 8;
      if (objectTag == qvw::kClefTag && revision_ >= qvw::kKeyPlayOffset) length = 10;
      if (objectTag == qvw::kKeySigTag && revision_ >= qvw::kKeyPlayOffset) length = 10;
      if (objectTag != qvw::kClefTag && objectTag != qvw::kKeySigTag) {
        QV_LOG_WARN("unknown stave block tag {} ends the stave block", objectTag);
        Report("Stave block with an unknown tag cut short.");
        break;
      }
      ProcessStaveObject(objectTag, Need(in, length, "a clef or key signature"), stave);
    }
  }
}

std::shared_ptr<Stave> QV2FileReader::ProcessStave(Bytes record) {
  const bool longNames = revision_ >= qvw::kLongNames;
  const std::size_t numberAt = revision_ >= qvw::kStaveSpacing ? 94 : longNames ? 80 : 20;
  const std::size_t number = Get16(record, numberAt);
  if (Keeps(FilterBit::UseCurrentStave) && filter_ != nullptr) return CurrentStave();
  if (number >= staveTable_.size()) {
    // Object records could not name such a stave; it is left out with its clefs and keys.
    Report(fmt::format("Stave number {} out of range.", number));
    return nullptr;
  }
  const std::string name = TextField(record.first(longNames ? 80 : 20));
  auto stave = bl::StaveListUtils::FindByName(staveJoins_, name);
  if (!stave && filter_ != nullptr && !Keeps(FilterBit::Staves)) return nullptr;
  if (!stave) {
    const auto* defaults = context_->GetStaveDefaults();
    const bool spacing = revision_ >= qvw::kStaveSpacing;
    const bool hiding = revision_ >= qvw::kStaveHiding;
    const std::uint16_t clefType = Get16(record, numberAt + 2);
    const std::uint16_t braceType = spacing ? Get16(record, 88) : 0;
    const bool withFlags = revision_ >= qvw::kDisplayFlags;
    const bool visible = withFlags ? UnpackDisplayFlags(Get16(record, 90)).isVisible
                                   : !spacing || Get16(record, 90) == 1;
    auto [made, clef, keySig] =
        MakeStave(context_, song_, context_->GetNotifier(), context_->GetUndoManager(),
                  clefType <= 6 ? clefType : 0,
                  spacing ? BufferSpace(GetSigned16(record, 80), name)
                          : (defaults != nullptr ? defaults->spaceAbove : 0),
                  spacing ? BufferSpace(GetSigned16(record, 82), name)
                          : (defaults != nullptr ? defaults->spaceBelow : 0),
                  name, !spacing || Get16(record, 84) == 1, !spacing || Get16(record, 86) == 1,
                  braceType <= 1 ? braceType : 0, static_cast<std::int32_t>(number), visible,
                  !spacing || Get16(record, 92) == 1, hiding && Get16(record, 98) == 1,
                  hiding && Get16(record, 100) == 1);
    if (!made) return nullptr;
    if (withFlags) made->SetStoredFlags(UnpackDisplayFlags(Get16(record, 90)));
    song_->AddToList(made);
    song_->AddToList(clef, 2);
    Count("Stave");
    stave = made;
  }
  staveTable_[number] = stave;
  return stave;
}

bool QV2FileReader::Within(int stored, int lowest, int highest, std::string_view name) {
  if (stored >= lowest && stored <= highest) return true;
  Report(fmt::format("{} {} out of range.", name, stored));
  return false;
}

int QV2FileReader::BufferSpace(int stored, const std::string& staveName) {
  const int space = std::clamp(stored, 0, bl::StaveListUtils::kMostBufferSpace);
  if (space != stored) {
    Report(fmt::format("Buffer space {} of stave \"{}\" out of range.", stored, staveName));
  }
  return space;
}

int QV2FileReader::SpaceFactor(std::int32_t stored) {
  const int factor = std::clamp(stored, 0, CustomSpace::kWidestFactor);
  if (factor != stored) Report(fmt::format("Custom space factor {} out of range.", stored));
  return factor;
}

void QV2FileReader::ProcessStaveObject(std::uint16_t tag, Bytes record,
                                       const std::shared_ptr<Stave>& stave) {
  const bool shortTimes = revision_ < qvw::kLongTimes;
  const Tick tick = shortTimes ? ScaledTicks(Get16(record, 0)) : ObjectTick(Get32(record, 0));
  const std::size_t fields = shortTimes ? 2 : 4;
  if (filter_ != nullptr && (!filter_->ChoosesStave() || !Keeps(FilterBit::KeySignatures))) return;
  if (!stave) return;
  auto* notifier = context_->GetNotifier();
  auto* undo = context_->GetUndoManager();
  if (tag == qvw::kKeySigTag) {
    const bool withOffset = revision_ >= qvw::kKeyPlayOffset;
    const std::size_t signAt = withOffset ? fields + 2 : fields;
    const std::uint16_t countWord = Get16(record, signAt + 2);
    const int count = KeyCountFromWords(GetSigned16(record, signAt), countWord);
    const Tick playOffset = withOffset ? GetSigned16(record, fields) : 0;
    const KeySigDetails details{bl::KeySigUtils::SharpsToKeyIndex(count),
                                qvw::IsMinorKeyWord(countWord) ? 1 : 0};
    song_->AddToList(
        std::make_shared<KeySig>(context_, song_, notifier, undo, stave, tick, details, playOffset),
        2);
    Count("Key");
    return;
  }
  const std::uint16_t clefType = Get16(record, fields);
  const int scale = revision_ >= qvw::kUnbiasedPitch ? Get16(record, fields + 2) : 1;
  song_->AddToList(std::make_shared<Clef>(context_, song_, notifier, undo, stave, tick,
                                          clefType <= 6 ? clefType : 0, scale),
                   2);
  Count("Clef");
}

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
    int numerator = record.size() > fields ? record[fields] : 0;
    int denominator = record.size() > fields + 1 ? record[fields + 1] : 0;
    if (revision_ < qvw::kTimeSigBytes) {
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
    const int staveNumber = revision_ >= qvw::kCustomSpaceStave ? GetSigned16(record, 10) : -1;
    const int appliesTo = revision_ >= qvw::kAppliesTo ? Get16(record, 12) & 0xFF : 0;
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

void QV2FileReader::CreateDefaultStaves() {
  const auto config = context_->GetConfig();
  const auto* defaults = context_->GetStaveDefaults();
  const std::array<std::pair<std::string, int>, 2> titles{
      {{config->GetString("String.TrebleClefTitle", "Treble Clef"), 0},
       {config->GetString("String.BassClefTitle", "Bass Clef"), 1}}};
  for (const auto& [title, clefType] : titles) {
    if (bl::StaveListUtils::FindByName(song_->GetStaves(), title)) continue;
    auto [stave, clef, keySig] =
        MakeStave(context_, song_, context_->GetNotifier(), context_->GetUndoManager(), clefType,
                  defaults != nullptr ? defaults->spaceAbove : 0,
                  defaults != nullptr ? defaults->spaceBelow : 0, title, true, true, 0, 0, true,
                  true, false, false);
    if (!stave) break;
    song_->AddToList(stave);
    song_->AddToList(clef, 2);
  }
  defaultStave_ = bl::StaveListUtils::FindByName(song_->GetStaves(), titles[0].first);
  if (!defaultStave_ || !bl::StaveListUtils::FindByName(song_->GetStaves(), titles[1].first)) {
    throw FileDamage{ErrorKind::Other, "Allocating Clefs.", "its default staves could not be made"};
  }
  Count("Stave");
  Count("Stave");
}

void QV2FileReader::ReadOldRecords(io::ByteCursor& in) {
  auto* notifier = context_->GetNotifier();
  auto* undo = context_->GetUndoManager();
  for (std::uint16_t kind = Need16(in, "the old records"); kind != qvw::kEndOfList;
       kind = Need16(in, "the old records")) {
    RunningOperation::StopPoint();
    const std::size_t recordAt = OffsetInScore(in) - 2;  // its kind word is read
    const Tick tick = ClampTick(std::round(Need16(in, "an old record") * scale_));
    if (kind == 1) {
      const auto sign = static_cast<std::int16_t>(Need16(in, "an old key signature"));
      const int count = KeyCountFromWords(sign, Need16(in, "an old key signature"));
      const KeySigDetails details{bl::KeySigUtils::SharpsToKeyIndex(count), 0};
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

void QV2FileReader::ReadExtras(io::ByteCursor& in) {
  for (std::uint16_t code = Need16(in, "the extras list"); code != qvw::kEndOfList;
       code = Need16(in, "the extras list")) {
    ProcessMusicObject(in, code, nullptr);
  }
}

void QV2FileReader::ReadTrackBlocks(io::ByteCursor& in) {
  const std::size_t recordLength = qvw::LengthAt(qvw::kTrackRecordLengths, revision_);
  while (!in.AtEnd()) {
    const auto track = ProcessTrack(Need(in, recordLength, "a track record"));
    for (std::uint16_t code = Need16(in, "a track block"); code != qvw::kEndOfList;
         code = Need16(in, "a track block")) {
      ProcessMusicObject(in, code, track);
    }
  }
}

std::shared_ptr<Track> QV2FileReader::ProcessTrack(Bytes record) {
  if (filter_ != nullptr && Keeps(FilterBit::UseCurrentTrack)) {
    auto current = song_->GetCurrentTrack().lock();
    if (!current) Report("No current track.");
    return current;
  }
  const bool longNames = revision_ >= qvw::kLongNames;
  const std::size_t shift = longNames ? 0 : 60;
  const std::string name = TextField(record.first(longNames ? 80 : 20));
  if (auto existing = bl::TrackListUtils::FindByName(trackJoins_, name)) return existing;
  if (filter_ != nullptr && !Keeps(FilterBit::Tracks)) return nullptr;
  const bool coloured = revision_ >= qvw::kTrackColour;
  const std::size_t statusAt = (coloured ? 95 : 93) - shift;
  const std::uint32_t colour = coloured ? Get32(record, 91) : 0;
  const std::uint16_t patch = revision_ >= qvw::kDivisionWord ? Get16(record, statusAt + 4) : 1;
  const std::int16_t pitchOffset = revision_ >= qvw::kPitchOffset ? GetSigned16(record, 101) : 0;
  ObjectAttributes attributes;
  if (revision_ >= qvw::kTrackFlags) {
    attributes =
        UnpackTrackFlags(Get16(record, revision_ >= qvw::kPitchOffset ? 103 : statusAt + 6));
  }
  const std::size_t instrumentAt = 82 - shift;
  auto track =
      MakeTrack(context_, song_, context_->GetNotifier(), context_->GetUndoManager(), name,
                record[80 - shift], patch, TextField(record.subspan(instrumentAt, 9)), colour,
                record[statusAt], Get16(record, statusAt + 2), attributes, pitchOffset);
  if (!track) {
    Report("Allocating Track.");
    return nullptr;
  }
  song_->AddToList(track);
  Count("Track");
  return track;
}

void QV2FileReader::ProcessMusicObject(io::ByteCursor& in, std::uint16_t code,
                                       const std::shared_ptr<Track>& track) {
  RunningOperation::StopPoint();
  std::size_t length = qvw::LengthAt(qvw::kBodyLengths, revision_);
  if (revision_ >= qvw::kLengthWords && HasLengthWord(code)) {
    length = static_cast<std::uint16_t>(Need16(in, "a record length") - 2);
  }
  const Bytes body = Need(in, length, "an object record");
  if (revision_ < qvw::kTimedRecords) {
    ProcessNote(in, body, ScaledTicks(code) & 0xFFFF, track);
    return;
  }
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

void QV2FileReader::ProcessBarLineRecord(std::uint16_t code, Bytes body) {
  if (!Keeps(FilterBit::Ornament)) return;
  const qvw::MarkRecord record = qvw::DecodeMarkRecord(code, body, revision_);
  auto barLine = BarLineMakerOf(code)(context_, song_, context_->GetNotifier(),
                                      context_->GetUndoManager(), ObjectTick(record.time));
  if (auto end = std::dynamic_pointer_cast<EndOfSong>(barLine)) {
    const auto flag = [&](std::size_t index) { return record.endFlags[index] == 1; };
    const bool allFlags = revision_ >= qvw::kEndOfSongFlags;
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
  if (revision_ < qvw::kStaveRelativeRegion && !bracket)
    pitch = StaveRelativeRegionPitch(pitch, *stave, tick);
  const bool editable = track->IsEditable();
  track->SetEditable(true);
  auto region = MakeRegion(
      code, {context_, song_, context_->GetNotifier(), context_->GetUndoManager(), track, stave,
             tick, ObjectTick(record.secondTime), pitch, qvw::NumberFromWord(code, record.number)});
  song_->AddToList(region);
  Count("Ornament");
  track->SetEditable(editable);
}

int QV2FileReader::StaveRelativeRegionPitch(int pitch, const Stave& stave, Tick tick) const {
  return pitch + 6 - 2 * static_cast<int>(std::round(MidCOffsetAt(stave, tick) / 2.0));
}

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
  fields.duration = static_cast<Tick>(ScaledTicks(Get16(body, words + 2)) & 0xFFFF);
  fields.velocity = body.size() > words + 4 ? body[words + 4] : 0;
  fields.patch = Get16(body, words + 6);
  fields.channel = body.size() > words + 8 ? body[words + 8] : 0;
  fields.attributes = UnpackDisplayFlags(Get16(body, words + 10));
  const auto stave = revision_ < qvw::kDivisionWord
                         ? defaultStave_
                         : RecordStave(Get16(body, static_cast<std::size_t>(layout.stave)) >> 8);
  // The points come first: a file cut inside them must not leave connectors behind.
  const std::size_t points = layout.afterTouchCount >= 0 ? Get16(body, layout.afterTouchCount) : 0;
  const Bytes pointBytes = Need(in, points * qvw::kAfterTouchSize, "aftertouch points");
  for (std::size_t index = 0; index < points; ++index) {
    const std::size_t at = index * qvw::kAfterTouchSize;
    const auto time = static_cast<std::int32_t>(Get32(pointBytes, at));
    fields.afterTouches.emplace_back(ClampTick(std::round(time * scale_)),
                                     GetSigned16(pointBytes, at + 4));
  }
  const bool inRange = fields.pitch >= lowestPitch_ && fields.pitch <= highestPitch_;
  const bool made = inRange && stave && track && KeepsPlacement() && Keeps(FilterBit::NoteOnOff);
  // A note that is not made takes no connector into the song: it would have no end there.
  if (made && layout.links >= 0) {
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
  track->SetEditable(true);
  fields.track = track;
  fields.stave = stave;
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

void QV2FileReader::ProcessOrnament(Bytes body, const std::shared_ptr<Track>& track) {
  if (!Keeps(FilterBit::Ornament)) return;
  const Tick tick = ObjectTick(static_cast<std::int32_t>(Get32(body, 0)));
  int pitch = qvw::PitchFromStored(GetSigned16(body, 4), revision_);
  const auto stave = RecordStave(Get16(body, 6));
  if (!stave || !track) {
    Report("Ornament without a stave or track left out.");
    return;
  }
  pitch = StaveRelativePitch(pitch, tick, *stave);
  const std::int32_t charCode = FontUtils::CheckSymbolCode(Get16(body, 8));
  const int xAdjust = revision_ >= qvw::kOrnamentAdjust ? GetSigned16(body, 10) : 0;
  Links links;
  if (revision_ >= qvw::kUnbiasedPitch)
    ProcessLinks(body.subspan(std::min<std::size_t>(12, body.size())), true, links, track);
  const bool editable = track->IsEditable();
  track->SetEditable(true);
  auto ornament = std::make_shared<Ornament>(context_, song_, context_->GetNotifier(),
                                             context_->GetUndoManager(), track, stave, tick, pitch,
                                             charCode, xAdjust, links, qvw::kOrnament);
  song_->AddToList(ornament);
  ConnectLinks(links, ornament);
  Count("Ornament");
  track->SetEditable(editable);
}

void QV2FileReader::AddPlaceholder(int number, const std::shared_ptr<MusicObjectImpl>& connector,
                                   const std::shared_ptr<Track>& track, const char* duplicateText) {
  const auto earlier =
      std::find_if(placeholders_.begin(), placeholders_.end(),
                   [&](const auto& entry) { return entry->GetLinkNumber() == number; });
  if (earlier != placeholders_.end()) {
    if ((*earlier)->GetConnector()->GetTrack() == track) {
      Report(duplicateText);
    } else {
      FixTie(**earlier);
    }
    ReportIfNotPlaced(**earlier);
    placeholders_.erase(earlier);
  }
  placeholders_.push_back(std::make_shared<ConnectObject>(number, connector));
}

void QV2FileReader::ProcessCurve(std::uint16_t code, Bytes body,
                                 const std::shared_ptr<Track>& track) {
  if (!KeepsPlacement() || !Keeps(FilterBit::NoteOnOff)) return;
  const bool tie = code == qvw::kTie;
  CurveShape shape{OrientationFromWord(Get16(body, 2)), tie ? 2 : 15, tie ? 2 : 15, tie ? 4 : 20};
  if (revision_ >= qvw::kConnectorShape) {
    shape.startGap = Get16(body, 4);
    shape.endGap = Get16(body, 6);
    shape.midOffset = Get16(body, 8);
  }
  const ConnectorOwner owner{context_, song_, context_->GetNotifier(), context_->GetUndoManager(),
                             track,    {}};
  std::shared_ptr<MusicObjectImpl> connector;
  const bool offsets = revision_ >= qvw::kUnbiasedPitch;
  const auto setOffsets = [&](auto& curve) {
    if (!offsets) return;
    curve.SetStartHorizOffset(GetSigned16(body, 10));
    curve.SetEndHorizOffset(GetSigned16(body, 12));
  };
  if (code == qvw::kTuplet) {
    ObjectAttributes attributes;
    attributes.isVisible = !(revision_ >= qvw::kTupletHidden && Get16(body, 16) == 1);
    auto tuplet = std::make_shared<Triplet>(owner, nullptr, nullptr, attributes, shape, 3);
    setOffsets(*tuplet);
    if (offsets) tuplet->SetNumberToShow(Get16(body, 14));
    connector = tuplet;
  } else if (code == qvw::kSlur) {
    auto slur = std::make_shared<Slur>(owner, nullptr, nullptr, shape);
    setOffsets(*slur);
    connector = slur;
  } else {
    auto made = std::make_shared<Tie>(owner, nullptr, nullptr, shape);
    setOffsets(*made);
    connector = made;
  }
  AddPlaceholder(Get16(body, 0), connector, track, "Duplicate Tie.");
}

void QV2FileReader::ProcessBeam(Bytes body, const std::shared_ptr<Track>& track) {
  if (!KeepsPlacement() || !Keeps(FilterBit::NoteOnOff)) return;
  const ConnectorOwner owner{context_, song_, context_->GetNotifier(), context_->GetUndoManager(),
                             track,    {}};
  auto beam = std::make_shared<Beam>(owner, qvw::PitchFromStored(GetSigned16(body, 2), revision_),
                                     qvw::PitchFromStored(GetSigned16(body, 4), revision_),
                                     OrientationFromWord(Get16(body, 6)));
  AddPlaceholder(Get16(body, 0), beam, track, "Duplicate Beam.");
}

void QV2FileReader::ProcessMidiEvent(io::ByteCursor& in, const io::MidiEventKind& kind, Bytes body,
                                     const std::shared_ptr<Track>& track) {
  auto record = io::MidiEventRecord::Parse(kind, body, revision_);
  if (kind.code == io::kSysExCode) {
    // The data are consumed even when the event is not made, so the next record starts right.
    const Bytes data = Need(in, record.sysExLength, "system-exclusive data");
    record.data.assign(data.begin(), data.end());
  }
  if (filter_ != nullptr && !kind.passes(*filter_, record.data)) return;
  if (kind.code == io::kSysExCode && record.data.empty()) {
    QV_LOG_ERROR("found zero length sysex while reading file");
  }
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

std::shared_ptr<ITie> QV2FileReader::ConnectCurveLink(std::uint16_t number, bool rightSide,
                                                      const char* count, std::uint16_t code,
                                                      const std::shared_ptr<Track>& track) {
  counts_[count];
  const auto found =
      std::find_if(placeholders_.begin(), placeholders_.end(),
                   [&](const auto& entry) { return entry->GetLinkNumber() == number; });
  if (found == placeholders_.end()) {
    Report("Note Tie Left Not Stored.");
    return nullptr;
  }
  auto& placeholder = **found;
  const auto& connector = placeholder.GetConnector();
  const bool accepted = code == qvw::kTuplet
                            ? std::dynamic_pointer_cast<Triplet>(connector) != nullptr
                        : code == qvw::kSlur ? std::dynamic_pointer_cast<Slur>(connector) != nullptr
                                             : std::dynamic_pointer_cast<Tie>(connector) != nullptr;
  if (!accepted || (rightSide ? placeholder.IsStartTaken() : placeholder.IsEndTaken())) {
    Report("Note link to a tie, slur or tuplet of another kind or note left out.");
    return nullptr;
  }
  connector->SetTrackLink(track);
  if (!placeholder.IsInSong()) {
    song_->AddToList(connector);
    Count(count);
  }
  if (rightSide) {
    placeholder.TakeStart();
  } else {
    placeholder.TakeEnd();
  }
  return std::dynamic_pointer_cast<ITie>(connector);
}

void QV2FileReader::ProcessLinks(Bytes words, bool sevenLinks, Links& links,
                                 const std::shared_ptr<Track>& track) {
  const auto word = [&](std::size_t index) { return Get16(words, index * 2); };
  const auto connect = [&](std::size_t index, bool right, const char* count, std::uint16_t code) {
    const std::uint16_t number = word(index);
    return number == qvw::kNoLink ? nullptr : ConnectCurveLink(number, right, count, code, track);
  };
  links.tieLeft = connect(0, false, "Ties", qvw::kTie);
  links.tieRight = connect(1, true, "Ties", qvw::kTie);
  if (sevenLinks) {
    links.slurLeft = connect(2, false, "Slurs", qvw::kSlur);
    links.slurRight = connect(3, true, "Slurs", qvw::kSlur);
    links.tupletLeft = connect(4, false, "Triplets", qvw::kTuplet);
    links.tupletRight = connect(5, true, "Triplets", qvw::kTuplet);
  }
  const std::uint16_t beamNumber = word(sevenLinks ? 6 : 2);
  if (beamNumber == qvw::kNoLink) return;
  counts_["Beam"];
  const auto found =
      std::find_if(placeholders_.begin(), placeholders_.end(),
                   [&](const auto& entry) { return entry->GetLinkNumber() == beamNumber; });
  if (found == placeholders_.end()) {
    QV_LOG_ERROR("missing beam id {} while loading file", beamNumber);
    Report("Note Beam Not Stored.");
    return;
  }
  const auto beam = std::dynamic_pointer_cast<Beam>((*found)->GetConnector());
  if (!beam) {
    Report("Note link to a beam of another kind left out.");
    return;
  }
  links.beam = beam;
  if ((*found)->IsStartTaken()) {
    QV_LOG_INFO("dropping non-empty beam while loading file");
    return;
  }
  beam->SetTrackLink(track);
  song_->AddToList(beam);
  Count("Beam");
  (*found)->TakeStart();
}

void QV2FileReader::ConnectLinks(const Links& links,
                                 const std::shared_ptr<MusicObjectImpl>& object) {
  if (const auto& tie = links.tieLeft) {
    tie->SetTieTo(object);
    const auto from = tie->GetTieFrom();
    if (from && from->GetTick() > object->GetTick()) {
      tie->SetTieFrom(object);
      tie->SetTieTo(from);
      if (object->GetTieLeft() == tie) {
        const auto oldRight = object->GetTieRight();
        object->SetTieRight(tie);
        object->SetTieLeft(oldRight);
      }
      if (from->GetTieRight() == tie) {
        const auto oldLeft = from->GetTieLeft();
        from->SetTieLeft(tie);
        from->SetTieRight(oldLeft);
      }
    }
  }
  if (const auto& tie = links.tieRight) {
    tie->SetTieFrom(object);
    const auto to = tie->GetTieTo();
    if (to && to->GetTick() < object->GetTick()) {
      tie->SetTieTo(object);
      tie->SetTieFrom(to);
      if (object->GetTieRight() == tie) {
        const auto oldLeft = object->GetTieLeft();
        object->SetTieLeft(tie);
        object->SetTieRight(oldLeft);
      }
      if (to->GetTieLeft() == tie) {
        const auto oldRight = to->GetTieRight();
        to->SetTieRight(tie);
        to->SetTieLeft(oldRight);
      }
    }
  }
  if (links.slurLeft) links.slurLeft->SetTieTo(object);
  if (links.slurRight) links.slurRight->SetTieFrom(object);
  if (links.tupletLeft) links.tupletLeft->SetTieTo(object);
  if (links.tupletRight) links.tupletRight->SetTieFrom(object);
  if (links.beam) links.beam->AddNote(object);
}

void QV2FileReader::ReportIfNotPlaced(const ConnectObject& placeholder) {
  if (placeholder.IsInSong()) return;
  Report(std::dynamic_pointer_cast<Beam>(placeholder.GetConnector())
             ? "Beam that no note joins left out."
             : "Tie, slur or tuplet that no note joins left out.");
}

bool QV2FileReader::FixTie(const ConnectObject& placeholder) {
  const auto curve = std::dynamic_pointer_cast<ITie>(placeholder.GetConnector());
  if (!curve) return false;
  const auto from = curve->GetTieFrom();
  const auto to = curve->GetTieTo();
  if (!from || !to) {
    if (placeholder.IsInSong()) {
      QV_LOG_ERROR(
          "attempting to repair tie id {} that is not connected properly while loading file",
          curve->GetId());
    }
    return true;
  }
  if (placeholder.IsStartTaken() && placeholder.IsEndTaken()) return false;
  if (std::dynamic_pointer_cast<Triplet>(curve)) {
    from->SetTripletRight(curve);
    to->SetTripletLeft(curve);
  } else if (std::dynamic_pointer_cast<Slur>(curve)) {
    from->SetSlurRight(curve);
    to->SetSlurLeft(curve);
  } else {
    from->SetTieRight(curve);
    to->SetTieLeft(curve);
  }
  return false;
}

}  // namespace qv
