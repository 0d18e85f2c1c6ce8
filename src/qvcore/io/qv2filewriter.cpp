/*
 * Turns a song, or the selected part of it, into the bytes of a score file. SaveFile wraps
 * SaveBytes, which puts out header, texts, properties, fonts, staves and timing objects, then the
 * tracks' other objects and last the tracks with their notes. Connectors get their numbers in the
 * pass before the notes, because note records refer to them by number. The selection, the numbers,
 * the split notes and the notes that cannot be kept live in members set up afresh by SaveBytes, so
 * a writer can do only one save at a time.
 */
#include "qvcore/io/qv2filewriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "common/log.h"
#include "qvcore/events/customspace.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/eventimpl.h"
#include "qvcore/events/jumpimpl.h"
#include "qvcore/events/numberedregion.h"
#include "qvcore/events/pad.h"
#include "qvcore/events/regionimpl.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/heappolicy.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/prefetch.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/foundation/sharedfont.h"
#include "qvcore/io/markrecords.h"
#include "qvcore/io/midieventrecord.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/notes/tieimpl.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/guitartab.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/symbol.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/text.h"
#include "qvcore/symbols/timesig.h"

namespace qv {

namespace {

using io::ByteWriter;
using io::LongNoteSplit;
using io::RecordBuffer;
namespace qvw = io::qvw;

// The key of the selection index. It must be taken from an ISelectable pointer, since another base
// of the same object may have a different address.
std::size_t AddressOf(const ISelectable* object) {
  return reinterpret_cast<std::uintptr_t>(object);
}

// The info line of a region not saved for want of a stave.
struct MissingStaveRow {
  std::uint16_t code;
  std::string_view text;
};
constexpr std::array kMissingStaveTexts{
    MissingStaveRow{qvw::kRepeatRegion, "cannot save repeat region with no stave"},
    MissingStaveRow{qvw::kRepeatContinue, "cannot save repeat continue with no stave"},
    MissingStaveRow{qvw::kMultiBarRest, "cannot save multibar rest with no stave"}};

// Codes without a row of their own get the general text, so a new kind of region needs no entry
// here.
std::string_view MissingStaveText(std::uint16_t code) {
  const auto* row = std::ranges::find_if(
      kMissingStaveTexts, [code](const MissingStaveRow& entry) { return entry.code == code; });
  return row == kMissingStaveTexts.end() ? "cannot save region object with no stave" : row->text;
}

std::uint16_t Bool16(bool value) { return value ? 1 : 0; }

// Connector orientation in memory: 1 up, 0 down; in the file 0 up, 1 down.
std::uint16_t OrientationWord(int orientation) { return orientation == 1 ? 0 : 1; }

struct ArticulationWord {
  Articulation articulation;
  std::uint16_t code;
};
constexpr std::array<ArticulationWord, 7> kArticulationCodes{{{Articulation::None, 0},
                                                              {Articulation::Staccato, 1},
                                                              {Articulation::Staccatissimo, 2},
                                                              {Articulation::Martelato, 3},
                                                              {Articulation::Tenuto, 4},
                                                              {Articulation::Marcato, 5},
                                                              {Articulation::Invalid, 0xFFFF}}};

// A value missing from the table is stored as 0xFFFF, the same code as Articulation::Invalid.
std::uint16_t FileCodeFromArticulation(Articulation articulation) {
  for (const auto& row : kArticulationCodes) {
    if (row.articulation == articulation) return row.code;
  }
  return 0xFFFF;
}

// Where the note record keeps its links, tuplet flag and aftertouch count.
constexpr std::size_t kNoteLinksAt = 26;
// Seven words from 26 fill the bytes up to 40, where the orientation starts. PutLinks writes the
// same number.
constexpr std::size_t kNoteLinkCount = 7;
constexpr std::size_t kNoteTupletFlagAt = 44;
constexpr std::size_t kNotePointCountAt = 58;

// The ties between the segments of a note too long for one record, shaped as the model's own
// split ties.
struct SegmentTieShape {
  int orientation;
  int startGap;
  int endGap;
  int midOffset;
};
constexpr SegmentTieShape kSegmentTie{.orientation = 0, .startGap = 2, .endGap = 2, .midOffset = 4};

// Goes through a signed 64-bit value because a double outside the range of the target type has no
// defined conversion. The low 16 bits are kept: 95.6 gives 96 and -3 gives 65533.
std::uint16_t RoundTicks(double ticks) {
  return static_cast<std::uint16_t>(static_cast<std::int64_t>(std::round(ticks)));
}

}  // namespace

QV2FileWriter::QV2FileWriter(IQVContext* context, std::string caption)
    : context_(context), caption_(std::move(caption)) {}

std::uint16_t QV2FileWriter::PackDisplayFlags(const MusicObjectImpl& object) {
  return PackDisplayFlags(object, object.GetAccidental());
}

// Takes the accidental apart from the object, so that a note can be stored with another one than
// its own. An accidental without a row in kAccidentalBits sets no bit.
std::uint16_t QV2FileWriter::PackDisplayFlags(const MusicObjectImpl& object,
                                              std::int32_t accidental) {
  std::uint16_t word = 0;
  if (!object.IsVisible()) word |= qvw::kNotVisible;
  if (!object.IsEditable()) word |= qvw::kNotEditable;
  for (const auto& row : qvw::kAccidentalBits) {
    if (row.accidental == accidental) word |= row.bit;
  }
  return word;
}

// These bits say what a track is, whereas the display flags of other objects say what they are
// not: a track with nothing set is hidden, locked and not printed.
std::uint16_t QV2FileWriter::PackTrackFlags(const Track& track) {
  return static_cast<std::uint16_t>((track.IsVisible() ? qvw::kTrackVisible : 0) |
                                    (track.IsEditable() ? qvw::kTrackEditable : 0) |
                                    (track.IsPrintable() ? qvw::kTrackPrintable : 0));
}

// Steps over kNoLink, going from the number before it to the one after it. A connector with that
// number would look like no link at all in the note records.
std::uint16_t QV2FileWriter::NextLinkNumber(std::uint16_t number) {
  return static_cast<std::uint16_t>(number == qvw::kNoLink - 1 ? number + 2 : number + 1);
}

// An empty string means the count fits, and exactly kStaveSlots staves still do. The text is
// otherwise the whole reason given to the user of SaveBytes.
std::string QV2FileWriter::UnstorableStaves(std::size_t count, std::string_view whose) {
  if (count <= qvw::kStaveSlots) return {};
  return fmt::format("{} {} staves and a score file holds at most {}", whose, count,
                     qvw::kStaveSlots);
}

// The path is touched only once all bytes have been built, so a song that cannot be stored leaves
// the file there as it was. Both kinds of failure are logged and handed back.
Expected<void> QV2FileWriter::SaveFile(ISong* song, const std::filesystem::path& path,
                                       Tick startTick, int revision, bool wholeSong,
                                       const Filter* filter) {
  const auto fail = [&](const Error& error) -> Expected<void> {
    QV_LOG_ERROR("Error saving {} {}: {}", caption_, path.string(), error.description);
    return std::unexpected(error);
  };
  const auto bytes = SaveBytes(song, startTick, revision, wholeSong, filter);
  if (!bytes) return fail(bytes.error());
  const auto written = FileUtils::ReplaceFileWith(path, *bytes, ".qvw");
  if (!written) return fail(written.error());
  return {};
}

// Builds the whole file in memory. A revision that is too old, a null song or too many staves is
// refused before anything is built; notes that cannot be kept are found along the way and refuse
// the result at the end.
Expected<std::vector<std::uint8_t>> QV2FileWriter::SaveBytes(ISong* song, Tick startTick,
                                                             int revision, bool wholeSong,
                                                             const Filter* filter) {
  if (revision < qvw::kOldest) {
    return std::unexpected(
        Error::Make(ErrorKind::OutOfRange, fmt::format("revision {} cannot be written", revision)));
  }
  if (song == nullptr)
    return std::unexpected(Error::Make(ErrorKind::WrongState, "no song to save"));
  filter_ = filter;
  startTick_ = startTick;
  revision_ = revision;
  wholeSong_ = wholeSong;
  song_ = song;
  // Stays empty for a whole song, which makes WrittenPitch store each note's own accidental.
  heard_.clear();
  selected_.Clear();
  if (!wholeSong_) {
    const ISelectList& selection = song_->GetSelectList();
    selected_.Reserve(selection.Size());
    // Each element's place lies far from the one before: fetched a few elements ahead.
    constexpr std::size_t kAhead = 8;
    for (auto it = selection.begin(); it != selection.end(); ++it) {
      // Keeps it[kAhead] inside the list: with nine elements left the ninth can be fetched, with
      // eight it would be the end.
      if (selection.end() - it > static_cast<std::ptrdiff_t>(kAhead)) {
        selected_.Prefetch(AddressOf(it[kAhead].get()));
      }
      // An object listed twice in the selection is entered once.
      if (!InSelection(it->get())) selected_.Insert(AddressOf(it->get()), it->get());
    }
    heard_ = SoundingKeys::Of(*song_).Measure();
  }
  // Has to come before the staves are counted or saved: for a copy it sets the save flags that
  // WritesStave and SaveTrackExtras go by.
  const auto notes = NotesToWrite();
  const std::size_t staves = std::ranges::count_if(
      song_->GetStaves(), [this](const auto& stave) { return WritesStave(*stave); });
  if (std::string reason = UnstorableStaves(staves, wholeSong_ ? "the song has" : "the copy spans");
      !reason.empty()) {
    // The song is only borrowed for the call, so this early way out lets go of it as well.
    song_ = nullptr;
    return std::unexpected(Error::Make(ErrorKind::OutOfRange, std::move(reason)));
  }
  ByteWriter out;
  // Most of a file is the note list's records.
  out.Reserve(qvw::kRecordSize * (notes.size() + 1) * 5 / 4);
  WriteHeader(out);
  WriteTexts(out);
  WriteProperties(out);
  out.Put16(static_cast<std::uint16_t>(context_->GetCrotchetDuration()));
  WriteFonts(out);
  // SaveStave fills this in the order of the stave blocks. StaveIndex looks positions up in it, so
  // it must be complete before the first MIDI event is written.
  stavesWritten_.clear();
  for (const auto& stave : song_->GetStaves()) SaveStave(out, *stave);
  out.Put16(qvw::kEndOfList);
  for (const auto& [key, object] : song_->GetGlobalsList()) SaveTimeAndTempo(out, object);
  out.Put16(qvw::kEndOfList);
  // Numbering starts at 1 because LinkWord takes 0 to mean that a connector has no number.
  nextLinkNumber_ = 1;
  connectorNumbers_.clear();
  writtenNotes_.Clear();
  writtenNotes_.Reserve(notes.size());
  unsavedNames_.clear();
  pitchLimits_ = ScorePitchLimits::Of(*context_->GetConfig());
  notesOutOfRange_ = 0;
  firstOutOfRange_.reset();
  splitNotes_.clear();
  firstUnkeptLength_.reset();
  // Gathered once for all tracks; each track then picks out its own.
  const auto extras = ObjectsToWrite(song_->GetExtrasList());
  // The extras of all the tracks go out before the first track's notes, so a note can also name a
  // connector that belongs to another track.
  for (const auto& track : song_->GetTracks()) SaveTrackExtras(out, *track, extras, notes);
  // Texts that belong to none of the song's tracks have no track block to go into and join this
  // list.
  SaveTexts(out, nullptr);
  out.Put16(qvw::kEndOfList);
  for (const auto& track : song_->GetTracks()) SaveTrack(out, *track, notes);
  // The reader would drop these notes: a file that loses them on opening is not written.
  std::string lost = notesOutOfRange_ > 0 ? OutOfRangeReason() : std::string();
  if (lost.empty() && firstUnkeptLength_) lost = UnkeptLengthReason();
  // Let go only now, as both reasons above read the song and the note held for them. The held
  // notes would otherwise live on until the next save.
  song_ = nullptr;
  firstOutOfRange_.reset();
  firstUnkeptLength_.reset();
  splitNotes_.clear();
  selected_.Clear();
  if (!lost.empty()) return std::unexpected(Error::Make(ErrorKind::OutOfRange, std::move(lost)));
  return out.Take();
}

// The name fills a field of fixed size, and the revision is the single byte behind it. The debug
// marker is set inside the name field and needs both settings, so it does not move anything.
void QV2FileWriter::WriteHeader(ByteWriter& out) const {
  RecordBuffer name(qvw::kNameFieldSize);
  name.SetText(0, qvw::kHeaderName, qvw::kNameFieldSize);
  const auto config = context_->GetConfig();
  const bool debugMarker =
      config->GetBool("Debug.Velka", false) && config->GetInt32("Debug.WriteFileVersion", 0) == 8;
  if (debugMarker) name.Set8(qvw::kDebugMarkerOffset, 1);
  out.PutBytes(name.Bytes());
  out.Put8(static_cast<std::uint8_t>(revision_));
}

// Each text fills a field of the same size, empty or not, so only its place in this order tells
// which one it is.
void QV2FileWriter::WriteTexts(ByteWriter& out) const {
  for (const auto& text :
       {context_->GetSongTitle(), context_->GetComposer(), context_->GetUserString1(),
        context_->GetUserString2(), context_->GetUserString3(), context_->GetCopyright()}) {
    out.PutText(text, qvw::kTextFieldSize);
  }
}

// The fields are set by offset, so the order of the calls here is free, but the offsets are the
// file's layout. The block is preceded by its size.
void QV2FileWriter::WriteProperties(ByteWriter& out) const {
  RecordBuffer block(qvw::kPropertyBlockSize);
  // At least 1, because the division word below divides by it.
  const Tick perDivision = std::max<Tick>(1, context_->GetTicksPerDivision());
  const Tick crotchet = context_->GetCrotchetDuration();
  block.Set16(0, static_cast<std::uint16_t>(context_->GetLineGap()));
  block.Set16(2, static_cast<std::uint16_t>(context_->GetWidthFactor()));
  block.Set16(4, static_cast<std::uint16_t>(crotchet / perDivision));
  constexpr Tick kWord = std::numeric_limits<std::uint16_t>::max();
  // The division word is a whole quotient: a crotchet of 100 ticks at 8 per division gives 12, and
  // 12 times 8 is only 96. Where it is not exact both numbers are stored too, provided each fits
  // in a word.
  if (!qvw::DivisionWordIsExact(crotchet, perDivision) && perDivision <= kWord && crotchet > 0 &&
      crotchet <= kWord) {
    block.Set16(qvw::kExactDivisionAt, static_cast<std::uint16_t>(perDivision));
    block.Set16(qvw::kExactDivisionCrotchetAt, static_cast<std::uint16_t>(crotchet));
  }
  block.Set16(6, static_cast<std::uint16_t>(context_->GetTitlePosition()));
  block.Set16(12, static_cast<std::uint16_t>(context_->GetCurrentPage()));
  const auto paper = context_->GetPageSize().GetPaperSize();
  const auto margins = context_->GetPageSize().GetMargins();
  block.Set16(14, static_cast<std::uint16_t>(paper.height));
  block.Set16(16, static_cast<std::uint16_t>(paper.width));
  block.Set16(18, static_cast<std::uint16_t>(margins.top));
  block.Set16(20, static_cast<std::uint16_t>(margins.bottom));
  block.Set16(22, static_cast<std::uint16_t>(margins.left));
  block.Set16(24, static_cast<std::uint16_t>(margins.right));
  const auto& settings = song_->GetSettings();
  block.Set16(26, static_cast<std::uint16_t>(settings.startBarNumber));
  block.Set16(28, Bool16(settings.showLeftBarLine));
  block.Set16(30, Bool16(settings.showRightBarLine));
  block.Set16(32, static_cast<std::uint16_t>(settings.numberFromBar));
  block.Set16(34, static_cast<std::uint16_t>(settings.barNumberType));
  block.Set16(36, static_cast<std::uint16_t>(settings.barNumberInterval));
  block.Set16(38, static_cast<std::uint16_t>(settings.startPageNumber));
  block.SetText(40, settings.customBarNumbers, qvw::kTextFieldSize);
  out.Put16(static_cast<std::uint16_t>(qvw::kPropertyBlockSize));
  out.PutBytes(block.Bytes());
}

// The record size is put out once, then the score font and the guitar-tab font in that order.
void QV2FileWriter::WriteFonts(ByteWriter& out) const {
  out.Put16(static_cast<std::uint16_t>(qvw::kFontRecordSize));
  for (const auto& font : {context_->GetCurrentFont(), context_->GetGuitarTabFont()}) {
    // Starts zeroed and is put out at full length whatever WriteOldFontRecord returns, so the
    // second font and all that follows keep their places.
    std::vector<std::uint8_t> record(qvw::kFontRecordSize, 0);
    (void)SharedFont(font).WriteOldFontRecord(record);
    out.PutBytes(record);
  }
}

// Times count from the start tick, and earlier ones are held at 0: with a start of 960, tick 1200
// is stored as 240 and tick 900 as 0. Without the lower bound the latter would wrap to a huge
// unsigned time.
std::uint32_t QV2FileWriter::StoredTime(Tick tick) const {
  // Ticks are stored unscaled: the division word is the crotchet duration.
  const double time = static_cast<double>(tick) - startTick_;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::max(0.0, time)));
}

// Gives the stave's place among the stave blocks written, which is not its stave number: in a copy
// of staves 2 and 5 alone, the second has index 1. A null stave goes to the first one as well.
std::uint16_t QV2FileWriter::StaveIndex(const Stave* stave) const {
  const auto found = std::ranges::find(stavesWritten_, stave);
  if (found == stavesWritten_.end()) {
    QV_LOG_INFO("MIDI event whose stave is not saved goes to the first stave");
    return 0;
  }
  return static_cast<std::uint16_t>(found - stavesWritten_.begin());
}

// Without a filter everything is kept; KeepsPlacement follows the same rule.
bool QV2FileWriter::Keeps(FilterBit bit) const { return filter_ == nullptr || filter_->Test(bit); }

bool QV2FileWriter::KeepsPlacement() const {
  return filter_ == nullptr || filter_->PassesPlacement();
}

// A whole song counts everything as selected. In a copy, an object that is not selectable cannot
// be in the selection and is left out.
bool QV2FileWriter::IsSelected(const std::shared_ptr<IPersistable>& object) const {
  if (wholeSong_) return true;
  const auto* selectable = dynamic_cast<const ISelectable*>(object.get());
  return selectable != nullptr && InSelection(selectable);
}

// Compares by identity, so an equal object that is not the selected one does not count.
bool QV2FileWriter::InSelection(const ISelectable* object) const {
  return selected_.Find(AddressOf(object),
                        [object](const ISelectable* each) { return each == object; }) != nullptr;
}

// Notes that no longer exist are passed over, so they do not keep a beam from being copied; a beam
// with no living notes passes too.
bool QV2FileWriter::AllNotesSelected(const Beam& beam) const {
  return std::ranges::all_of(beam.GetNotes(), [this](const auto& weak) {
    const auto note = weak.lock();
    return !note || InSelection(dynamic_cast<const ISelectable*>(note.get()));
  });
}

// Called per object in the loops of a copy; saving a whole song does not stop here.
void QV2FileWriter::StopPointOfCopy() const {
  if (!wholeSong_) RunningOperation::StopPoint();
}

// Calls visit, in list order, for the music objects that are to be written; others are skipped.
// The fetching ahead affects speed only, not which objects are visited.
template <typename Visit>
void QV2FileWriter::ForEachToWrite(const OrderedObjectList& list, Visit visit) const {
  // The objects lie far apart, and so do their places in the selection's index: both are
  // fetched a few elements ahead, in two steps, an object first, then, once its class can be
  // read, its place.
  const auto ahead = [&list](std::size_t count) {
    auto it = list.begin();
    // Stops at the end of a list shorter than the distance, where nothing is then left to fetch.
    for (; count > 0 && it != list.end(); --count) ++it;
    return it;
  };
  auto objectAhead = ahead(kObjectAhead);
  auto selectedAhead = ahead(kPlaceAhead);
  for (const auto& element : list) {
    if (objectAhead != list.end()) Prefetch((objectAhead++)->second.get());
    if (!wholeSong_ && selectedAhead != list.end()) {
      const auto* next = MusicObjectOf((selectedAhead++)->second.get());
      if (next != nullptr) selected_.Prefetch(AddressOf(next));
    }
    StopPointOfCopy();
    const auto* music = MusicObjectOf(element.second.get());
    // The null test comes first because other kinds of objects may be in the list and have no
    // place in the selection's index.
    if (music == nullptr || (!wholeSong_ && !InSelection(music))) continue;
    visit(*music, element.second);
  }
}

// The result holds a bare track pointer and a pointer to the list's own shared pointer, so it is
// good only while the song's list and tracks stay unchanged.
std::vector<QV2FileWriter::Placed> QV2FileWriter::ObjectsToWrite(
    const OrderedObjectList& list) const {
  std::vector<Placed> placed;
  // Neither the list nor the selection can be exceeded, so the smaller of the two is enough room
  // for a copy.
  placed.reserve(wholeSong_ ? list.size() : std::min(list.size(), selected_.size()));
  ForEachToWrite(list, [&placed](const MusicObjectImpl& music, const auto& object) {
    placed.push_back({music.GetTrack().get(), &object});
  });
  return placed;
}

// For a copy this does more than gather: it clears the song's save flags and sets them again on
// the track and stave of each selected note. For a whole song no flags are needed.
std::vector<QV2FileWriter::Placed> QV2FileWriter::NotesToWrite() const {
  const OrderedObjectList& list = song_->GetNoteList();
  if (wholeSong_) return ObjectsToWrite(list);
  song_->ClearSaveFlags();
  std::vector<Placed> placed;
  placed.reserve(std::min(list.size(), selected_.size()));
  // Given after the reserve, which fixes the address, and before the first entry touches the
  // memory.
  AdviseHugePages(placed.data(), placed.capacity() * sizeof(Placed));
  ForEachToWrite(list, [&placed](const MusicObjectImpl& music, const auto& object) {
    const auto track = music.GetTrack();
    if (track) track->saveFlag = true;
    if (const auto stave = music.GetStave()) stave->saveFlag = true;
    placed.push_back({track.get(), &object});
  });
  return placed;
}

// In a copy a stave goes out if it holds a selected note or is selected itself. The flag is only
// right after NotesToWrite has run for this save.
bool QV2FileWriter::WritesStave(const Stave& stave) const {
  return wholeSong_ || stave.saveFlag || InSelection(&stave);
}

// Puts out a stave's record, then the clefs and keys that belong to it, and closes the list even
// if it is empty. A stave that is skipped gets no place in stavesWritten_.
void QV2FileWriter::SaveStave(ByteWriter& out, const Stave& stave) {
  if (!WritesStave(stave)) return;
  stavesWritten_.push_back(&stave);
  // The record carries the clef in force at tick 0, with 0 if there is none. The clef objects
  // themselves follow in the list below.
  const auto clef = bl::KeySigUtils::ClefForTick(song_->GetKeySigList(), 0, &stave);
  RecordBuffer record(io::qvw::LengthAt(qvw::kStaveRecordLengths, qvw::kSave));
  record.SetText(0, stave.GetName(), 80);
  record.Set16(80, static_cast<std::uint16_t>(stave.GetSpaceAbove()));
  record.Set16(82, static_cast<std::uint16_t>(stave.GetSpaceBelow()));
  record.Set16(84, Bool16(stave.IsJoinToLast()));
  record.Set16(86, Bool16(stave.IsBraceToLast()));
  record.Set16(88, static_cast<std::uint16_t>(stave.GetBraceType()));
  record.Set16(90, PackDisplayFlags(stave));
  record.Set16(92, Bool16(stave.IsPrintable()));
  record.Set16(94, static_cast<std::uint16_t>(stave.GetStaveNumber()));
  record.Set16(96, clef ? static_cast<std::uint16_t>((*clef)->GetClefType()) : 0);
  record.Set16(98, Bool16(stave.IsClefHidden()));
  record.Set16(100, Bool16(stave.AreLinesHidden()));
  out.Put16(qvw::kStaveBlockTag);
  out.PutBytes(record.Bytes());
  for (const auto& [key, object] : song_->GetKeySigList()) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
    // The list holds the clefs and keys of all staves, so each stave goes through all of it and
    // takes its own.
    if (music != nullptr && music->GetStave().get() == &stave) SaveStaveObject(out, object);
  }
  out.Put16(qvw::kEndOfList);
}

// Behind its tag an object takes ten bytes: a time of four and three words. That is the length
// ReadStaveBlocks expects from kKeyPlayOffset on. Objects of another kind put out nothing.
void QV2FileWriter::SaveStaveObject(ByteWriter& out,
                                    const std::shared_ptr<IPersistable>& object) const {
  if (filter_ != nullptr && !filter_->ChoosesStave()) return;
  if (!Keeps(FilterBit::KeySignatures) || !IsSelected(object)) return;
  if (const auto clef = std::dynamic_pointer_cast<Clef>(object)) {
    out.Put16(qvw::kClefTag);
    out.Put32(StoredTime(clef->GetTick()));
    out.Put16(static_cast<std::uint16_t>(clef->GetClefType()));
    out.Put16(static_cast<std::uint16_t>(clef->GetScalePercent()));
    // Fills the clef up to the ten bytes of a key signature, which needs the third word for its
    // play offset.
    out.Put16(0);
  } else if (const auto key = std::dynamic_pointer_cast<KeySig>(object)) {
    const auto& details = key->GetKeySigDetails();
    const int count = bl::KeySigUtils::KeyIndexToSharps(details.keySigType);
    out.Put16(qvw::kKeySigTag);
    out.Put32(StoredTime(key->GetTick()));
    out.Put16(static_cast<std::uint16_t>(key->GetPlayTickOffset()));
    // The sign has a word of its own: a count of -3 gives 0xFFFF here, while 0 and above give 1.
    // The count word behind it also carries whether the key is minor.
    out.Put16(static_cast<std::uint16_t>(count >= 0 ? 1 : -1));
    out.Put16(qvw::KeyCountWord(count, details.keySigMode == 1));
  }
}

// Fills one fixed record according to the object's kind. The type word and the record are put out
// only at the end, so the returns for filtered or unknown objects leave no half-written record.
void QV2FileWriter::SaveTimeAndTempo(ByteWriter& out,
                                     const std::shared_ptr<IPersistable>& object) const {
  if (!IsSelected(object)) return;
  const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
  if (music == nullptr) return;
  const bool placed = filter_ == nullptr || filter_->ChoosesStave();
  // The lowest bit is stored clear, whatever the object's state.
  const auto flags = static_cast<std::uint16_t>(PackDisplayFlags(*music) & ~1u);
  // The table's length includes the type word, which is put out apart from the record, hence 2
  // less.
  RecordBuffer record(qvw::LengthAt(qvw::kGlobalsBlockLengths, qvw::kSave) - 2);
  record.Set32(0, StoredTime(music->GetTick()));
  std::uint16_t type = 0;
  if (const auto timeSig = std::dynamic_pointer_cast<TimeSig>(object)) {
    if (!placed || !Keeps(FilterBit::TimeSignatures)) return;
    type = qvw::kTimeSig;
    record.Set8(4, static_cast<std::uint8_t>(timeSig->GetNumerator()));
    record.Set8(5, static_cast<std::uint8_t>(timeSig->GetDenominator()));
    record.Set16(6, Bool16(timeSig->IsAlternateDisplay()));
    // The flags are repeated in the five words from 8 to 16.
    for (std::size_t offset = 8; offset < 18; offset += 2) record.Set16(offset, flags);
  } else if (const auto tempo = std::dynamic_pointer_cast<Tempo>(object)) {
    if (!placed || !Keeps(FilterBit::Tempo)) return;
    type = qvw::kTempo;
    record.Set16(4, static_cast<std::uint16_t>(tempo->GetTempo()));
    // A tempo has only one word of its own, so its flags start at 6 and fill six words.
    for (std::size_t offset = 6; offset < 18; offset += 2) record.Set16(offset, flags);
    if (tempo->HasExactMicros()) {
      record.Set32(qvw::kExactTempoAt, static_cast<std::uint32_t>(tempo->GetMicrosPerCrotchet()));
      // Set only together with an exact value, so the mark tells such a record from one that has
      // just the whole tempo.
      record.Set16(qvw::kExactTempoMarkAt, qvw::kExactTempoMark);
    }
  } else if (const auto end = std::dynamic_pointer_cast<EndOfSong>(object)) {
    if (!placed || !Keeps(FilterBit::Tempo)) return;
    type = qvw::kEndOfSong;
    record.Set16(8, flags);
    record.Set16(10, Bool16(end->IsTreatAsEnd()));
    record.Set16(12, Bool16(end->IsTreatAsPart()));
    record.Set16(14, Bool16(end->IsIgnore()));
    record.Set16(16, Bool16(end->IsJustify()));
  } else if (const auto jump = std::dynamic_pointer_cast<JumpImpl>(object);
             jump && qvw::IsBarLineCode(static_cast<std::uint16_t>(jump->GetObjectType()))) {
    // Bar lines, pads, custom spaces and the end of the song all answer to the Tempo bit.
    if (!placed || !Keeps(FilterBit::Tempo)) return;
    type = static_cast<std::uint16_t>(jump->GetObjectType());
    for (std::size_t offset = 8; offset < 18; offset += 2) record.Set16(offset, flags);
  } else if (const auto pad = std::dynamic_pointer_cast<Pad>(object)) {
    if (!placed || !Keeps(FilterBit::Tempo)) return;
    type = qvw::kPad;
    record.Set32(4, static_cast<std::uint32_t>(pad->GetPadSpace()));
    for (std::size_t offset = 8; offset < 18; offset += 2) record.Set16(offset, flags);
  } else if (const auto space = std::dynamic_pointer_cast<CustomSpace>(object)) {
    if (!placed || !Keeps(FilterBit::Tempo)) return;
    type = qvw::kCustomSpace;
    const auto stave = space->GetStave();
    record.Set32(0, StoredTime(space->GetTick()));
    record.Set32(4, static_cast<std::uint32_t>(space->GetFactor()));
    record.Set16(8, Bool16(space->IsRelative()));
    // A space that belongs to no stave is stored with -1, which is 0xFFFF in the word.
    record.Set16(10, static_cast<std::uint16_t>(stave ? stave->GetStaveNumber() : -1));
    const int appliesTo = space->GetAppliesTo();
    // Only 1 and 2 are stored as they are; other values become 0.
    record.Set16(12, static_cast<std::uint16_t>(appliesTo == 1 || appliesTo == 2 ? appliesTo : 0));
  } else {
    if (object->GetObjectType() == qvw::kJump) {
      QV_LOG_ERROR("unexpected object type Jump found while saving file");
    }
    return;
  }
  out.Put16(type);
  out.PutBytes(record.Bytes());
}

// In a copy, a track is passed over here if it has no selected note and is not selected itself.
// The ties between split notes come after the track's own connectors and take the numbers that
// follow.
void QV2FileWriter::SaveTrackExtras(ByteWriter& out, const Track& track,
                                    const std::vector<Placed>& extras,
                                    const std::vector<Placed>& notes) {
  if (!wholeSong_ && !track.saveFlag && !InSelection(&track)) return;
  for (const auto& [on, object] : extras) {
    StopPointOfCopy();
    if (on == &track) WriteObject(out, *object);
  }
  SaveSegmentTies(out, track, notes);
}

// Splits each note too long for one record and writes the ties that will join the pieces. Segments
// and tie numbers wait in splitNotes_ under the note's id until SaveNote asks for them.
void QV2FileWriter::SaveSegmentTies(ByteWriter& out, const Track& track,
                                    const std::vector<Placed>& notes) {
  for (const auto& [on, object] : notes) {
    if (on != &track) continue;
    const auto* note = dynamic_cast<const Note*>(object->get());
    // KeepsNote has to agree with the tests in SaveNote, or ties would be written for a note that
    // never follows. A note already split is passed over, so its ties are not numbered twice.
    if (note == nullptr || !LongNoteSplit::NeedsSplit(*note) || !KeepsNote(*note) ||
        splitNotes_.contains(note->GetId()))
      continue;
    auto segments = LongNoteSplit::Of(*note, context_->GetCrotchetDuration());
    if (!segments) {
      // Only the first such note is held, to be named in the reason; a single one is enough to
      // refuse the save.
      if (!firstUnkeptLength_) firstUnkeptLength_ = std::dynamic_pointer_cast<Note>(*object);
      continue;
    }
    SplitNote& split = splitNotes_[note->GetId()];
    split.segments = std::move(*segments);
    // Starts at 1 because there is one tie fewer than segments: three segments with 41 as the next
    // number take ties 41 and 42.
    for (std::size_t tie = 1; tie < split.segments.size(); ++tie) {
      const std::uint16_t number = nextLinkNumber_;
      nextLinkNumber_ = NextLinkNumber(number);
      split.ties.push_back(number);
      RecordBuffer record(qvw::kRecordSize);
      record.Set16(0, qvw::kTie);
      record.Set16(2, number);
      record.Set16(4, OrientationWord(kSegmentTie.orientation));
      record.Set16(6, static_cast<std::uint16_t>(kSegmentTie.startGap));
      record.Set16(8, static_cast<std::uint16_t>(kSegmentTie.endGap));
      record.Set16(10, static_cast<std::uint16_t>(kSegmentTie.midOffset));
      out.PutBytes(record.Bytes());
    }
  }
}

// Unlike SaveTrackExtras this writes the record of every track, in a copy too, with an empty list
// where nothing of the track is selected. The record has no tag in front of it.
void QV2FileWriter::SaveTrack(ByteWriter& out, const Track& track,
                              const std::vector<Placed>& notes) {
  RecordBuffer record(qvw::LengthAt(qvw::kTrackRecordLengths, qvw::kSave));
  record.SetText(0, track.GetName(), 80);
  record.Set16(80, static_cast<std::uint16_t>(track.GetChannel()));
  record.SetText(82, track.GetInstrumentName(), 9);
  // Only the low 24 bits of the colour are stored; the top byte is written as 0.
  record.Set32(91, track.GetColour() & 0xFFFFFFu);
  record.Set16(95, track.GetStatus());
  record.Set16(97, static_cast<std::uint16_t>(track.GetVelocity()));
  record.Set16(99, static_cast<std::uint16_t>(track.GetPatch()));
  record.Set16(101, static_cast<std::uint16_t>(track.GetPitchOffset()));
  record.Set16(103, PackTrackFlags(track));
  out.PutBytes(record.Bytes());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    StopPointOfCopy();
    FetchAhead(track, notes, i);
    // The notes were tested against the selection when they were gathered, so they go to
    // WriteObject without another test.
    if (notes[i].track == &track) WriteObject(out, *notes[i].object);
  }
  SaveTexts(out, &track);
  out.Put16(qvw::kEndOfList);
}

// Each note of a large copy lies far from the one before, and so does its place in the index of
// the notes written: both are fetched meanwhile, in two steps, a note first, then, once its id
// can be read, its place.
void QV2FileWriter::FetchAhead(const Track& track, const std::vector<Placed>& notes,
                               std::size_t current) const {
  qv::FetchAhead(
      current, notes.size(),
      [&](std::size_t at) {
        if (notes[at].track == &track) Prefetch(notes[at].object->get());
      },
      [&](std::size_t at) {
        if (notes[at].track == &track) writtenNotes_.Prefetch((*notes[at].object)->GetId());
      });
}

// With a null track this writes the texts that TrackOf places on none of the song's tracks.
// Together with the calls from SaveTrack, each text is thus offered once.
void QV2FileWriter::SaveTexts(ByteWriter& out, const Track* track) {
  for (const auto& object : song_->GetTextList()) {
    if (object && TrackOf(*object) == track) SaveObject(out, object);
  }
}

// A track that is not in this song's list counts as none, so its texts are not lost for want of a
// track block.
const Track* QV2FileWriter::TrackOf(const IPersistable& object) const {
  const auto* music = dynamic_cast<const MusicObjectImpl*>(&object);
  const Track* track = music != nullptr ? music->GetTrack().get() : nullptr;
  const auto& tracks = song_->GetTracks();
  const bool ours =
      std::ranges::any_of(tracks, [track](const auto& each) { return each.get() == track; });
  return ours ? track : nullptr;
}

// For lists that have not been narrowed to the selection yet; gathered objects go to WriteObject
// directly.
void QV2FileWriter::SaveObject(ByteWriter& out, const std::shared_ptr<IPersistable>& object) {
  if (IsSelected(object)) WriteObject(out, object);
}

// Picks the record by the object's class, trying one after the other. An object that matches none
// adds no bytes, so the list around it stays readable.
void QV2FileWriter::WriteObject(ByteWriter& out, const std::shared_ptr<IPersistable>& object) {
  if (const auto note = std::dynamic_pointer_cast<Note>(object)) {
    SaveNote(out, note);
  } else if (const auto ornament = std::dynamic_pointer_cast<Ornament>(object)) {
    SaveOrnament(out, ornament);
  } else if (const auto text = std::dynamic_pointer_cast<Text>(object)) {
    SaveText(out, text);
  } else if (const auto lyric = std::dynamic_pointer_cast<Lyric>(object)) {
    SaveLyric(out, lyric);
  } else if (const auto tab = std::dynamic_pointer_cast<GuitarTab>(object)) {
    SaveGuitarTab(out, tab);
  } else if (const auto symbol = std::dynamic_pointer_cast<Symbol>(object)) {
    SaveSymbol(out, symbol);
  } else if (std::dynamic_pointer_cast<ITie>(object) || std::dynamic_pointer_cast<IBeam>(object)) {
    // Slurs and tuplets come here as well, since SaveConnector tells them apart from ties.
    SaveConnector(out, std::dynamic_pointer_cast<MusicObjectImpl>(object));
  } else if (const auto event = std::dynamic_pointer_cast<EventImpl>(object)) {
    SaveMidiEvent(out, *event);
  } else if (const auto region = std::dynamic_pointer_cast<RegionImpl>(object)) {
    SaveRegionObject(out, *region);
  } else if (const auto jump = std::dynamic_pointer_cast<JumpImpl>(object);
             jump && qvw::IsBarLineCode(static_cast<std::uint16_t>(jump->GetObjectType()))) {
    SaveJump(out, *jump);
  } else if (object->GetObjectType() == qvw::kJump) {
    QV_LOG_ERROR("unexpected object type Jump found while saving file");
  }
}

// A connector that was filtered out or not selected has no number, so the note is stored as
// unlinked instead of naming something that is not in the file.
std::uint16_t QV2FileWriter::LinkWord(const MusicObjectImpl* connector) const {
  if (connector == nullptr) return qvw::kNoLink;
  const auto found = connectorNumbers_.find(connector->GetId());
  return found == connectorNumbers_.end() || found->second == 0 ? qvw::kNoLink : found->second;
}

// Writes seven words in a fixed order. In a note record, from 26, the left tie is at 26, the right
// tie at 28 and the beam at 38; SaveSegments relies on the first two.
void QV2FileWriter::PutLinks(RecordBuffer& record, std::size_t offset,
                             const MusicObjectImpl& object) const {
  const Links& links = object.GetLinks();
  const std::array<const MusicObjectImpl*, 7> connectors{
      links.tieLeft.get(),    links.tieRight.get(),    links.slurLeft.get(), links.slurRight.get(),
      links.tupletLeft.get(), links.tupletRight.get(), links.beam.get()};
  for (const auto* connector : connectors) {
    record.Set16(offset, LinkWord(connector));
    offset += 2;
  }
}

// A copy carries what each note sounds: a note written without an accidental takes, hidden,
// the one that gives the key it sounds, whatever key and bar it lands in.
NotePitch QV2FileWriter::WrittenPitch(const Note& note) const {
  const NotePitch own{note.GetPitch(), note.GetAccidental()};
  const auto key = heard_.find(note.GetId());
  const auto track = note.GetTrack();
  // Only a note that takes its accidental from the key needs one carried. The sounding key is also
  // missing for whole songs, where heard_ is empty.
  if (own.accidental != accidental::kFromKey || key == heard_.end() || !track) return own;
  // The track's pitch offset is taken off first, as the sounding key includes it: a key of 62 on a
  // track with offset 2 is written for 60. If no accidental gives that key on the note's step, the
  // note stays as it is.
  const auto carried =
      PitchUtils::OwnAccidentalFor(own.step, key->second - track->GetPitchOffset());
  return carried ? NotePitch{own.step, *carried} : own;
}

// The same conditions as at the top of SaveNote, for deciding early whether a note's ties are
// needed. Change both together.
bool QV2FileWriter::KeepsNote(const Note& note) const {
  return KeepsPlacement() && Keeps(FilterBit::NoteOnOff) && note.GetStave();
}

// Writes a note once, either as one record or as its tied segments. A note whose pitch is out of
// range is still written here; the count then makes SaveBytes refuse the result.
void QV2FileWriter::SaveNote(ByteWriter& out, const std::shared_ptr<Note>& note) {
  if (!KeepsPlacement() || !Keeps(FilterBit::NoteOnOff)) return;
  if (!note->GetStave()) {
    QV_LOG_INFO("cannot save note with no stave");
    return;
  }
  // Comes after the tests above, so only a note that is really written is marked, and before the
  // count, so that a repeated note is not counted twice.
  if (!FirstWriteOf(note->GetId())) return;
  CountOutOfRange(note);
  const auto split = splitNotes_.find(note->GetId());
  if (split != splitNotes_.end()) {
    SaveSegments(out, *note, split->second.segments, split->second.ties);
    return;
  }
  out.PutBytes(NoteRecord(*note).Bytes());
  SavePoints(out, *note);
}

// Also records the id, so a second call for the same note gives false. Ask once per write.
bool QV2FileWriter::FirstWriteOf(std::uint64_t id) {
  if (writtenNotes_.Find(id, [id](std::uint64_t each) { return each == id; }) != nullptr)
    return false;
  writtenNotes_.Insert(id, id);
  return true;
}

// Both the count in the note record and SavePoints go by this number, so the record cannot
// announce points that do not follow.
std::uint16_t QV2FileWriter::PointCount(const Note& note) const {
  const bool withPoints = KeepsPlacement() && Keeps(FilterBit::AfterTouch);
  return static_cast<std::uint16_t>(withPoints ? note.GetAfterTouches().size() : 0);
}

// The points follow the note record directly, six bytes each. Their ticks are stored as they are,
// without taking off the start tick.
void QV2FileWriter::SavePoints(ByteWriter& out, const Note& note) const {
  if (PointCount(note) == 0) return;
  for (const auto& point : note.GetAfterTouches()) {
    out.Put32(static_cast<std::uint32_t>(point.GetTick()));
    out.Put16(static_cast<std::uint16_t>(point.GetPressure()));
  }
}

// Fills the fixed note record without its aftertouch points. The note must have a stave, which
// SaveNote has checked. SaveSegments uses the result as the pattern for its pieces.
RecordBuffer QV2FileWriter::NoteRecord(const Note& note) const {
  RecordBuffer record(qvw::kRecordSize);
  record.Set16(0, qvw::kNote);
  record.Set32(2, StoredTime(note.GetTick()));
  record.Set16(6, static_cast<std::uint16_t>(note.GetPlayTickOffset()));
  record.Set16(8, static_cast<std::uint16_t>(note.GetPlayDurationTickOffset()));
  record.Set16(10, static_cast<std::uint16_t>(note.GetXAdjust()));
  record.Set16(12, static_cast<std::uint16_t>(note.GetPitch()));
  record.Set16(14, RoundTicks(static_cast<double>(note.GetDuration())));
  record.Set16(16, note.GetVelocity());
  record.Set16(18, note.GetPatch());
  record.Set16(20, note.GetChannel());
  const NotePitch written = WrittenPitch(note);
  record.Set16(22, static_cast<std::uint16_t>(PackDisplayFlags(note, written.accidental) & ~1u));
  // The stave number goes into the high byte of the word: stave 3 is stored as 0x0300. Numbers
  // above 255 keep only their low byte.
  record.Set16(24, static_cast<std::uint16_t>((note.GetStave()->GetStaveNumber() & 0xFF) << 8));
  PutLinks(record, kNoteLinksAt, note);
  record.Set16(40, OrientationWord(static_cast<int>(note.GetOrientation())));
  record.Set16(42, Bool16(note.IsHeadFlipped()));
  record.Set16(kNoteTupletFlagAt, static_cast<std::uint16_t>(note.GetTripletFlag()));
  record.Set16(46, Bool16(note.IsGraceNote()));
  // An accidental that WrittenPitch added differs from the note's own, so it is stored as not
  // shown.
  record.Set16(48, Bool16(note.GetShowAccidental() && written.accidental == note.GetAccidental()));
  record.Set16(50, static_cast<std::uint16_t>(note.GetAccidentalOffset()));
  record.Set16(52, FileCodeFromArticulation(note.GetAccent()));
  record.Set16(54, static_cast<std::uint16_t>(note.GetHeadType()));
  record.Set16(56, Bool16(note.IsTailHidden()));
  record.Set16(kNotePointCountAt, PointCount(note));
  return record;
}

// Writes the pieces by changing a single record. With ties 41 and 42, the first piece keeps the
// note's left tie and has 41 on its right, the second has 41 and 42, and the third has 42 and the
// note's own right tie.
void QV2FileWriter::SaveSegments(ByteWriter& out, const Note& note,
                                 const std::vector<io::NoteSegment>& segments,
                                 const std::vector<std::uint16_t>& ties) const {
  // Taken at the start because the record's right tie is overwritten by the first segment, while
  // the last one still needs it.
  const std::uint16_t onward = LinkWord(note.GetLinks().tieRight.get());
  RecordBuffer record = NoteRecord(note);
  record.Set16(kNoteTupletFlagAt, 0);
  for (std::size_t index = 0; index < segments.size(); ++index) {
    const io::NoteSegment& segment = segments[index];
    const bool last = index + 1 == segments.size();
    record.Set32(2, StoredTime(segment.tick));
    record.Set16(6, static_cast<std::uint16_t>(segment.playTickOffset));
    record.Set16(8, static_cast<std::uint16_t>(segment.playDurationOffset));
    record.Set16(14, static_cast<std::uint16_t>(segment.duration));
    // From the second segment on, the links have been cleared below, so both tie words are set
    // anew each time.
    if (index > 0) record.Set16(kNoteLinksAt, ties[index - 1]);
    record.Set16(kNoteLinksAt + 2, last ? onward : ties[index]);
    out.PutBytes(record.Bytes());
    // What follows is needed only once: the record is reused, so the cleared fields stay cleared
    // for the later segments.
    if (index > 0) continue;
    SavePoints(out, note);
    // The rest are tied on from the segment before and carry nothing else of the note's.
    for (std::size_t link = 0; link < kNoteLinkCount; ++link)
      record.Set16(kNoteLinksAt + 2 * link, qvw::kNoLink);
    // The points have gone out behind the first segment; a count left here would announce them
    // again.
    record.Set16(kNotePointCountAt, 0);
  }
}

// Counts the note and keeps the one to name in the reason: the earliest, and at the same tick the
// one on the lowest stave. Notes arrive track by track, so the first one met need not be the
// earliest.
void QV2FileWriter::CountOutOfRange(const std::shared_ptr<Note>& note) {
  if (pitchLimits_.Contains(note->GetPitch())) return;
  ++notesOutOfRange_;
  const auto staveNumber = [](const Note& each) { return each.GetStave()->GetStaveNumber(); };
  if (!firstOutOfRange_ || note->GetTick() < firstOutOfRange_->GetTick() ||
      (note->GetTick() == firstOutOfRange_->GetTick() &&
       staveNumber(*note) < staveNumber(*firstOutOfRange_))) {
    firstOutOfRange_ = note;
  }
}

// Bars count from 0 here; the reasons shown to the user add 1.
Bar QV2FileWriter::BarOf(const Note& note) const {
  const auto meter = bl::TimeSigUtils::DefaultMeter(context_);
  return bl::TimeSigUtils::BarForTick(song_->GetGlobalsList(), note.GetTick(),
                                      song_->GetCrotchetDuration(), meter.numerator,
                                      meter.denominator);
}

// Needs firstUnkeptLength_ and the song, so it must be called before SaveBytes lets go of them.
// The crotchet is held at 1 or more because the length is divided by it.
std::string QV2FileWriter::UnkeptLengthReason() const {
  const Note& note = *firstUnkeptLength_;
  const Tick crotchet = std::max<Tick>(1, song_->GetCrotchetDuration());
  return fmt::format(
      "a note of {} crotchets in bar {} of stave \"{}\" cannot be written as tied notes that "
      "sound as it does",
      note.GetDuration() / crotchet, std::int64_t{BarOf(note)} + 1, note.GetStave()->GetName());
}

// One note reads as "1 note lies" and "in bar 5", several as "3 notes lie" and "the first in bar
// 5". Like UnkeptLengthReason, it needs the song still in place.
std::string QV2FileWriter::OutOfRangeReason() const {
  const Note& note = *firstOutOfRange_;
  const Bar bar = BarOf(note);
  const bool one = notesOutOfRange_ == 1;
  return fmt::format("{} {} outside the pitches a score file keeps ({}), {} bar {} of stave \"{}\"",
                     notesOutOfRange_, one ? "note lies" : "notes lie", pitchLimits_.Named(),
                     one ? "in" : "the first in", std::int64_t{bar} + 1,
                     note.GetStave()->GetName());
}

// An ornament has its stave number in a whole word, not in the high byte as a note does, and its
// seven links start at 14.
void QV2FileWriter::SaveOrnament(ByteWriter& out, const std::shared_ptr<Ornament>& ornament) const {
  if (!Keeps(FilterBit::Ornament)) return;
  const auto stave = ornament->GetStave();
  if (!stave) {
    QV_LOG_INFO("cannot save ornament with no stave");
    return;
  }
  RecordBuffer record(qvw::kRecordSize);
  record.Set16(0, qvw::kOrnament);
  record.Set32(2, StoredTime(ornament->GetTick()));
  record.Set16(6, static_cast<std::uint16_t>(ornament->GetPitch()));
  record.Set16(8, static_cast<std::uint16_t>(stave->GetStaveNumber()));
  record.Set16(10, static_cast<std::uint16_t>(ornament->GetCharCode()));
  record.Set16(12, static_cast<std::uint16_t>(ornament->GetXAdjust()));
  PutLinks(record, 14, *ornament);
  out.PutBytes(record.Bytes());
}

void QV2FileWriter::SaveMidiEvent(ByteWriter& out, const EventImpl& event) const {
  const auto* kind = io::FindMidiEventKind(static_cast<std::uint16_t>(event.GetObjectType()));
  if (kind == nullptr) return;
  const auto& data = event.GetData();
  const bool sysEx = kind->code == io::kSysExCode;
  // Empty data is let through for system exclusives only. The test stands before the filter's,
  // which is handed the data to judge by.
  if (!sysEx && data.empty()) return;
  if (filter_ != nullptr && !kind->passes(*filter_, data)) return;
  // An event that is too long is dropped with a warning, and the save goes on without it, unlike a
  // note that cannot be kept.
  if (data.size() > io::kMaxSysExBytes) {
    QV_LOG_WARN(
        "system exclusive of {} bytes at tick {} not saved: a score file holds at most {} bytes",
        data.size(), event.GetTick(), io::kMaxSysExBytes);
    return;
  }
  if (sysEx && data.empty()) QV_LOG_ERROR("found zero length sysex while writing file");
  io::MidiEventRecord record;
  // Events name their stave by its place among the stave blocks, whereas notes, ornaments and
  // regions store the stave number.
  record.staveIndex = StaveIndex(event.GetStave().get());
  record.channel = event.GetChannel();
  record.data = data;
  out.PutBytes(record.Build(*kind, StoredTime(event.GetTick())));
}

// A mark needs no stave, so unlike a region it is written without asking for one. It answers to
// the Ornament bit.
void QV2FileWriter::SaveJump(ByteWriter& out, const JumpImpl& jump) const {
  if (!Keeps(FilterBit::Ornament)) return;
  qvw::MarkRecord record;
  record.code = static_cast<std::uint16_t>(jump.GetObjectType());
  record.time = StoredTime(jump.GetTick());
  record.pitch = static_cast<std::int16_t>(jump.GetPitch());
  out.PutBytes(qvw::EncodeMarkRecord(record));
}

// Writes a region with both its ends. The end goes through StoredTime like the start, so both
// shift together in a copy and a start before the copied range is held at 0.
void QV2FileWriter::SaveRegionObject(ByteWriter& out, const RegionImpl& region) const {
  if (!Keeps(FilterBit::Ornament)) return;
  const auto code = static_cast<std::uint16_t>(region.GetObjectType());
  const auto stave = region.GetStave();
  if (!stave) {
    QV_LOG_INFO("{}", MissingStaveText(code));
    return;
  }
  qvw::MarkRecord record;
  record.code = code;
  record.time = StoredTime(region.GetTick());
  record.pitch = static_cast<std::int16_t>(region.GetPitch());
  record.staveIndex = static_cast<std::uint16_t>(stave->GetStaveNumber());
  record.secondTime = StoredTime(region.GetRegionEndTick());
  // Only a numbered region sets the number; the others leave the field as MarkRecord has it.
  if (const auto* numbered = dynamic_cast<const NumberedRegion*>(&region)) {
    record.number = static_cast<std::uint16_t>(numbered->GetNumberToShow());
  }
  out.PutBytes(qvw::EncodeMarkRecord(record));
}

// Numbers a connector and writes its record. The number is given only after all tests are passed,
// so a connector left out stays unknown to LinkWord, and one met again is not written twice.
void QV2FileWriter::SaveConnector(ByteWriter& out,
                                  const std::shared_ptr<MusicObjectImpl>& connector) {
  if (!connector || !KeepsPlacement() || !Keeps(FilterBit::NoteOnOff)) return;
  if (connectorNumbers_.contains(connector->GetId())) return;
  const auto curve = std::dynamic_pointer_cast<ITie>(connector);
  const auto beam = std::dynamic_pointer_cast<Beam>(connector);
  if (!wholeSong_) {
    if (!InSelection(connector.get())) return;
    if (curve) {
      const auto from = std::dynamic_pointer_cast<ISelectable>(curve->GetTieFrom());
      const auto to = std::dynamic_pointer_cast<ISelectable>(curve->GetTieTo());
      // In a copy both ends must be selected, or the curve would lead to a note that is not there.
      // For the same reason a beam needs all its notes.
      if (!from || !to || !InSelection(from.get()) || !InSelection(to.get())) return;
    }
    if (beam && !AllNotesSelected(*beam)) return;
  }
  std::uint16_t type = 0;
  const auto tuplet = std::dynamic_pointer_cast<Triplet>(connector);
  if (tuplet && nextLinkNumber_ == qvw::kNoLink) nextLinkNumber_ = qvw::kNoLink + 1;
  const std::uint16_t number = nextLinkNumber_;
  // Noted under the connector's id, by which the note and ornament records find it again.
  connectorNumbers_[connector->GetId()] = number;
  nextLinkNumber_ = NextLinkNumber(number);
  RecordBuffer record(qvw::kRecordSize);
  record.Set16(2, number);
  if (beam) {
    type = qvw::kBeam;
    record.Set16(4, static_cast<std::uint16_t>(beam->GetLeftPitch()));
    record.Set16(6, static_cast<std::uint16_t>(beam->GetRightPitch()));
    record.Set16(8, OrientationWord(beam->GetOrientation()));
  } else if (curve) {
    // Tuplets and slurs also pass as ITie, so they have to be ruled out before the type falls to a
    // plain tie.
    type = tuplet ? qvw::kTuplet
                  : (std::dynamic_pointer_cast<ISlur>(connector) ? qvw::kSlur : qvw::kTie);
    const auto* shape = dynamic_cast<const TieImpl<ITie>*>(connector.get());
    const auto* slurShape = dynamic_cast<const TieImpl<ISlur>*>(connector.get());
    const auto* tupletShape = dynamic_cast<const TieImpl<ITuplet>*>(connector.get());
    // The three shapes are separate instances of TieImpl with no common type to call through, so
    // the same fields are filled by a generic lambda.
    auto fill = [&](const auto* impl) {
      record.Set16(4, OrientationWord(impl->GetOrientation()));
      record.Set16(6, static_cast<std::uint16_t>(impl->GetStartGap()));
      record.Set16(8, static_cast<std::uint16_t>(impl->GetEndGap()));
      record.Set16(10, static_cast<std::uint16_t>(impl->GetMidOffset()));
      record.Set16(12, static_cast<std::uint16_t>(impl->GetStartHorizOffset()));
      record.Set16(14, static_cast<std::uint16_t>(impl->GetEndHorizOffset()));
    };
    if (tupletShape != nullptr) {
      fill(tupletShape);
      record.Set16(16, static_cast<std::uint16_t>(tuplet->GetNumberToShow()));
      // Only revisions from kTupletHidden on carry this word, which is 1 for a tuplet that is not
      // shown.
      if (revision_ >= qvw::kTupletHidden) record.Set16(18, Bool16(!tuplet->IsVisible()));
    } else if (slurShape != nullptr) {
      fill(slurShape);
    } else if (shape != nullptr) {
      fill(shape);
    }
  }
  // Set last because the type is known only after the branches; its place at the front of the
  // record is given by the offset.
  record.Set16(0, type);
  out.PutBytes(record.Bytes());
  if (beam) QV_LOG_INFO("saving beam");
}

}  // namespace qv
