// The score reader's staves and tracks: the stave blocks with their clefs and key signatures,
// the default staves of the oldest files, and the track records. A stave or track joins the
// song's one of its name; a filter may send everything to the current stave or track.

#include <algorithm>
#include <array>
#include <utility>

#include "common/log.h"
#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2readsupport.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/records/addstaveargs.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/stavecreation.h"

namespace qv {

namespace {

using namespace io::qv2read;

}  // namespace

// Reads stave records until the end-of-list word; any other tag starts a record of the revision's
// fixed length. The clefs and key signatures behind a record are passed on with the stave it gave,
// which may be null. stavesRead_ takes one entry per record, null or not, so its positions stay
// those of the records in the file.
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
      // Lengths are without the tag. A short time takes 2 bytes and a long one 4, with two words
      // behind it, which gives 6 and 8; from kKeyPlayOffset on a third word makes it 10. A wrong
      // length would shift every read that follows.
      std::size_t length = shortTimes ? 6 : 8;
      if (objectTag == qvw::kClefTag && revision_ >= qvw::kKeyPlayOffset) length = 10;
      if (objectTag == qvw::kKeySigTag && revision_ >= qvw::kKeyPlayOffset) length = 10;
      if (objectTag != qvw::kClefTag && objectTag != qvw::kKeySigTag) {
        // An unknown tag gives no length to step over, so the objects behind it cannot be told
        // apart.
        QV_LOG_WARN("unknown stave block tag {} ends the stave block", objectTag);
        Report("Stave block with an unknown tag cut short.");
        break;
      }
      ProcessStaveObject(objectTag, Need(in, length, "a clef or key signature"), stave);
    }
  }
}

// Gives the stave for a record, or null when it is left out. A stave found by name in staveJoins_
// keeps its own settings; only the record's name and number are used then. With UseCurrentStave
// the record's contents do not matter and staveTable_ is not touched.
std::shared_ptr<Stave> QV2FileReader::ProcessStave(Bytes record) {
  const bool longNames = revision_ >= qvw::kLongNames;
  // The number follows the name of 20 or 80 bytes, until seven words of spacing, join, brace and
  // display settings push it from 80 to 94. The clef type is the word behind it, so at 22, 82 or
  // 96.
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
  // A filter without the Staves bit only stops new staves; a record may still join one that is
  // there.
  if (!stave && filter_ != nullptr && !Keeps(FilterBit::Staves)) return nullptr;
  if (!stave) {
    const auto* defaults = context_->GetStaveDefaults();
    const bool spacing = revision_ >= qvw::kStaveSpacing;
    const bool hiding = revision_ >= qvw::kStaveHiding;
    const std::uint16_t clefType = Get16(record, numberAt + 2);
    const std::uint16_t braceType = spacing ? Get16(record, 88) : 0;
    const bool withFlags = revision_ >= qvw::kDisplayFlags;
    // Word 90 holds flag bits from kDisplayFlags on and a plain 1 for visible before that. Records
    // without the spacing words have no such field, and their staves count as visible.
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
  // Entered last, so a stave that could not be made leaves no entry, while joined and new staves
  // are both found by this record's number.
  staveTable_[number] = stave;
  return stave;
}

// Brings a stored space into 0 to kMostBufferSpace and reports the change: a stored -3 becomes 0.
// The stave is still made.
int QV2FileReader::BufferSpace(int stored, const std::string& staveName) {
  const int space = std::clamp(stored, 0, bl::StaveListUtils::kMostBufferSpace);
  if (space != stored) {
    Report(fmt::format("Buffer space {} of stave \"{}\" out of range.", stored, staveName));
  }
  return space;
}

void QV2FileReader::ProcessStaveObject(std::uint16_t tag, Bytes record,
                                       const std::shared_ptr<Stave>& stave) {
  const bool shortTimes = revision_ < qvw::kLongTimes;
  const Tick tick = shortTimes ? ScaledTicks(Get16(record, 0)) : ObjectTick(Get32(record, 0));
  const std::size_t fields = shortTimes ? 2 : 4;
  // The KeySignatures bit governs clefs as well as keys. The caller has already taken the record
  // from the cursor, so returning here loses no place in the file.
  if (filter_ != nullptr && (!filter_->ChoosesStave() || !Keeps(FilterBit::KeySignatures))) return;
  if (!stave) return;
  auto* notifier = context_->GetNotifier();
  auto* undo = context_->GetUndoManager();
  if (tag == qvw::kKeySigTag) {
    const bool withOffset = revision_ >= qvw::kKeyPlayOffset;
    // With long times the play offset is at 4, the sign word at 6 and the count word at 8; without
    // a play offset they close up to 4 and 6. The count word also tells minor from major.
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

// Makes sure the song has a treble and a bass stave under their configured titles. One that
// already has the title is kept as it is, so reading into a song that has both adds nothing.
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
  // Looked up again in the song because the stave may have been made above or found there. A break
  // out of the loop also ends up here, where a missing stave stops the load.
  defaultStave_ = bl::StaveListUtils::FindByName(song_->GetStaves(), titles[0].first);
  if (!defaultStave_ || !bl::StaveListUtils::FindByName(song_->GetStaves(), titles[1].first)) {
    throw FileDamage{ErrorKind::Other, "Allocating Clefs.", "its default staves could not be made"};
  }
  Count("Stave");
  Count("Stave");
}

void QV2FileReader::ReadTrackBlocks(io::ByteCursor& in) {
  const std::size_t recordLength = qvw::LengthAt(qvw::kTrackRecordLengths, revision_);
  // No more notes than whole note records fit in the bytes left: the note list makes room once.
  const std::size_t noteRecord = qvw::LengthAt(qvw::kBodyLengths, revision_) + 2;
  auto& notes = song_->GetNoteList();
  notes.reserve(notes.size() + in.Remaining() / noteRecord);
  while (!in.AtEnd()) {
    const auto track = ProcessTrack(Need(in, recordLength, "a track record"));
    for (std::uint16_t code = Need16(in, "a track block"); code != qvw::kEndOfList;
         code = Need16(in, "a track block")) {
      // The track may be null when it was left out. Its objects are still passed on, since the
      // cursor has to get past them to reach the next track record.
      ProcessMusicObject(in, code, track);
    }
  }
}

// Gives the track for a record: the current one if the filter asks for it, else the one of that
// name, else a new one. A track found by name keeps its own settings. Null means that the track is
// left out.
std::shared_ptr<Track> QV2FileReader::ProcessTrack(Bytes record) {
  if (filter_ != nullptr && Keeps(FilterBit::UseCurrentTrack)) {
    auto current = song_->GetCurrentTrack().lock();
    if (!current) Report("No current track.");
    return current;
  }
  const bool longNames = revision_ >= qvw::kLongNames;
  // A name of 20 bytes instead of 80 puts the fields behind it 60 bytes earlier: the channel moves
  // from 80 to 20 and the instrument name from 82 to 22.
  const std::size_t shift = longNames ? 0 : 60;
  const std::string name = TextField(record.first(longNames ? 80 : 20));
  if (auto existing = bl::TrackListUtils::FindByName(trackJoins_, name)) return existing;
  if (filter_ != nullptr && !Keeps(FilterBit::Tracks)) return nullptr;
  const bool coloured = revision_ >= qvw::kTrackColour;
  // The colour takes four bytes from 91, where records without it have two, so the status moves
  // from 93 to 95.
  const std::size_t statusAt = (coloured ? 95 : 93) - shift;
  const std::uint32_t colour = coloured ? Get32(record, 91) : 0;
  const std::uint16_t patch = revision_ >= qvw::kDivisionWord ? Get16(record, statusAt + 4) : 1;
  const std::int16_t pitchOffset = revision_ >= qvw::kPitchOffset ? GetSigned16(record, 101) : 0;
  ObjectAttributes attributes;
  if (revision_ >= qvw::kTrackFlags) {
    // The flags stand at statusAt + 6, which is 101 with a colour, until the pitch offset takes
    // that word and moves them to 103.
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

}  // namespace qv
