/*
 * Turns short MIDI messages into notes and events of a song while a take runs. A message goes from
 * OnMidiData through Passes to the handler for its status kind, which inserts an event, changes
 * state for later notes or feeds the note builder. With speed recording, notes and key pressure
 * wait in collected_ and reach the same build methods from Finish. BuildNote tracks the keys still
 * down in held_, so that Finish can end them. Begin comes first and Finish last, since Finish
 * gives up the builder and later messages are dropped.
 */
#include "qvcore/playback/recording.h"

#include <algorithm>
#include <utility>

#include "common/log.h"
#include "qvcore/events/channelpressure.h"
#include "qvcore/events/event.h"
#include "qvcore/events/pitchwheel.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/filterlist.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/inotebuilder.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/notebuilder.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/stavekeys.h"
#include "qvcore/playback/midistatus.h"
#include "qvcore/records/editstate.h"
#include "qvcore/records/recordpatch.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

using namespace midistatus;

// Lies outside the 0 to 15 a status byte can carry, so it cannot clash with a received channel.
constexpr std::uint8_t kNoChannel = 255;

// The filter bit of each kind; controllers are tested by number.
struct KindBit {
  std::uint8_t kind;
  FilterBit bit;
};
// Note-on and note-off share one bit, so a filter cannot pass the start of a note and drop its
// end.
constexpr KindBit kKindBits[] = {
    {kNoteOff, FilterBit::NoteOnOff},      {kNoteOn, FilterBit::NoteOnOff},
    {kProgramChange, FilterBit::Patch},    {kPitchWheel, FilterBit::PitchBend},
    {kKeyPressure, FilterBit::AfterTouch}, {kChannelPressure, FilterBit::ChannelPressure},
};

}  // namespace

// A kind without an entry here, such as the system messages at 0xF0, is ignored even when no
// filter is set.
const Recording::KindHandler Recording::kHandlers[] = {
    {kNoteOff, &Recording::OnNote},
    {kNoteOn, &Recording::OnNote},
    {kKeyPressure, &Recording::OnKeyPressure},
    {kControlChange, &Recording::OnController},
    {kProgramChange, &Recording::OnProgram},
    {kChannelPressure, &Recording::OnChannelPressure},
    {kPitchWheel, &Recording::OnPitchWheel},
};

// The check for an empty track list must come before construction, because the constructor falls
// back to the first track without testing again.
std::unique_ptr<Recording> Recording::Begin(IQVContext* context, std::string& error) {
  auto song = context->GetSong();
  if (!song || song->GetTracks().empty()) {
    error = "Error attempting to start recording";
    return nullptr;
  }
  return std::unique_ptr<Recording>(new Recording(context, std::move(song)));
}

Recording::Recording(IQVContext* context, std::shared_ptr<ISong> song)
    : context_(context), song_(std::move(song)) {
  auto track = song_->GetCurrentTrack().lock();
  tracks_.push_back(track ? track : song_->GetTracks().front());
  auto stave = context_->GetEditState().markerPosition.stave.lock();
  // A song without staves leaves a null entry, so staves_.front() can be read at any time but must
  // be tested before use.
  if (!stave && !song_->GetStaves().empty()) stave = song_->GetStaves().front();
  staves_.push_back(stave);
  filter_ = context_->GetFilters().Find(FilterList::Type::Record);
  pitchLimits_ = ScorePitchLimits::Of(*context_->GetConfig());
  const auto& flags = context_->GetControlFlags();
  recordMode_ = context_->GetRecordMode();
  // Needs recordMode_ set on the line before, as StepMode reads it. Step recording turns
  // collecting off, so its notes are built as they arrive.
  speedRecord_ = flags.speedRecord && !StepMode();
  showNotes_ = flags.showNotesWhileRecording;
  channelFix_ = flags.useDodgyChannelFix;
  // The builder is given the addresses of tracks_ and staves_. They stay valid because a Recording
  // can be neither copied nor moved, and both members are destroyed after builder_.
  builder_ = MakeNoteBuilder(context_, song_, pitchLimits_, &tracks_, &staves_);
  // The take is one undoable operation; step recording makes one per note instead.
  if (!StepMode()) song_->StartNewOperation("Record", kUndoableOperation);
}

// Defined here because the header only forward-declares INoteBuilder, and destroying the
// unique_ptr needs the full type.
Recording::~Recording() = default;

void Recording::OnMidiData(std::uint32_t message, Tick tick) {
  if (finished_) return;
  // The status is the lowest byte and the data bytes follow, each cut to seven bits: 0x643C90
  // gives status 0x90, key 60 and velocity 100.
  const Bytes bytes{static_cast<std::uint8_t>(message & 0xFF),
                    static_cast<std::uint8_t>((message >> 8) & 0x7F),
                    static_cast<std::uint8_t>((message >> 16) & 0x7F)};
  if (!Passes(bytes)) return;
  const auto* handler = std::find_if(std::begin(kHandlers), std::end(kHandlers),
                                     [&](const KindHandler& h) { return h.kind == bytes.Kind(); });
  if (handler != std::end(kHandlers)) (this->*(handler->handler))(bytes, tick);
}

void Recording::Finish(Tick stopTick) {
  if (finished_) return;
  finished_ = true;
  // Collected items are replayed in arrival order. This must precede the loop over held_, which
  // speed recording fills only through this replay.
  for (const auto& item : std::exchange(collected_, {})) {
    if (item.bytes.Kind() == kKeyPressure) {
      BuildKeyPressure(item.bytes, item.tick);
    } else {
      BuildNote(item.bytes, item.tick);
    }
  }
  // Notes whose note-off never came end at the stop.
  for (const auto& held : std::vector<Held>(held_)) {
    BuildNote({static_cast<std::uint8_t>(kNoteOff | held.channel), held.key, 0}, stopTick);
  }
  builder_.reset();
  song_->KeepSounds();
  context_->GetDisplayList().SetNeedsRebuild(true);
  if (auto* page = context_->GetPageWindow()) page->Invalidate(false);
}

// Without a filter everything passes. Key pressure needs the note bit as well as its own, and with
// a filter set a kind missing from the table is refused.
bool Recording::Passes(const Bytes& bytes) const {
  if (filter_ == nullptr) return true;
  if (!filter_->PassesPlacement()) return false;
  if (bytes.Kind() == kControlChange) return filter_->PassesController(bytes.first);
  if (bytes.Kind() == kKeyPressure && !filter_->Test(FilterBit::NoteOnOff)) return false;
  const auto* found = std::find_if(std::begin(kKindBits), std::end(kKindBits),
                                   [&](const KindBit& k) { return k.kind == bytes.Kind(); });
  return found != std::end(kKindBits) && filter_->Test(found->bit);
}

bool Recording::StepMode() const { return recordMode_ == kStepRecordMode; }

// A cursor before the start counts as tick 0.
Tick Recording::EventTick(Tick tick) const {
  if (!StepMode()) return tick;
  const Tick cursor = context_->GetEditState().markerPosition.tick;
  return cursor < 0 ? 0 : cursor;
}

void Recording::OnNote(const Bytes& bytes, Tick tick) {
  if (speedRecord_) {
    collected_.push_back({bytes, tick});
  } else {
    BuildNote(bytes, tick);
  }
}

void Recording::OnKeyPressure(const Bytes& bytes, Tick tick) {
  if (speedRecord_) {
    collected_.push_back({bytes, EventTick(tick)});
  } else {
    BuildKeyPressure(bytes, EventTick(tick));
  }
}

void Recording::OnController(const Bytes& bytes, Tick tick) {
  // Volume changes the track at once and leaves no event, so it does not count as recorded.
  if (bytes.first == kChannelVolume) {
    tracks_.front()->SetVelocity(bytes.second);
    return;
  }
  InsertEvent<Event>(bytes, EventTick(tick), {bytes.first, bytes.second});
}

// Makes no event; the patch is attached to notes built afterwards. A program beyond the end of the
// map keeps its own number: with 10 entries, program 12 stays 12.
void Recording::OnProgram(const Bytes& bytes, Tick /*tick*/) {
  const auto& map = context_->GetRecordPatchMap();
  currentPatch_ = bytes.first < map.size() ? static_cast<std::int16_t>(map[bytes.first].patch)
                                           : static_cast<std::int16_t>(bytes.first);
}

void Recording::OnChannelPressure(const Bytes& bytes, Tick tick) {
  InsertEvent<ChannelPressure>(bytes, EventTick(tick), {bytes.first});
}

void Recording::OnPitchWheel(const Bytes& bytes, Tick tick) {
  InsertEvent<PitchWheel>(bytes, EventTick(tick), {bytes.first, bytes.second});
}

NotePitch Recording::Spelt(std::uint8_t key, Tick tick) const {
  const auto& stave = staves_.front();
  const std::int32_t keyIndex =
      stave ? StaveKeys::Of(song_->GetKeySigList()).At(stave.get(), EventTick(tick)) : kKeyIndex;
  return PitchUtils::SpellPitchInKey(keyIndex, key);
}

void Recording::BuildNote(const Bytes& bytes, Tick tick) {
  // By MIDI convention a note-on with velocity 0 is a release.
  const bool ends = bytes.Kind() == kNoteOff || bytes.second == 0;
  const auto pitch = Spelt(bytes.first, tick);
  if (!pitchLimits_.Contains(pitch.step)) {
    // Only the press is logged, so one key stroke gives one line. Returning before held_ is
    // touched keeps such a key from being ended again in Finish.
    if (!ends) {
      QV_LOG_WARN("key {} at tick {} not recorded: {} lies outside the pitches a score keeps ({})",
                  bytes.first, tick, StepName(pitch.step), pitchLimits_.Named());
    }
    return;
  }
  const Held key{bytes.Channel(), bytes.first};
  if (ends) {
    // Removes every entry for this channel and key, so one release clears a key that was pressed
    // twice.
    std::erase(held_, key);
  } else {
    held_.push_back(key);
  }
  NoteEvent event;
  event.tick = tick;
  event.noteNumber = bytes.first;
  event.pitch = pitch.step;
  event.velocity = bytes.second;
  event.patch = static_cast<std::uint16_t>(currentPatch_);
  event.channel = bytes.Channel();
  event.statusKind = bytes.Kind();
  event.accidental = pitch.accidental;
  const auto result = builder_->AddEvent(event, &noteCounter_, {recordMode_, 1});
  // A message that completes no note, or that the builder does not report as handled, adds nothing
  // to the song.
  if (result.code == NoteBuilderResult::kHandled && result.note) {
    AddRecordedNote(result.note, bytes.first);
  }
}

void Recording::BuildKeyPressure(const Bytes& bytes, Tick tick) {
  const auto pitch = Spelt(bytes.first, tick);
  builder_->AddAfterTouch(tick, bytes.first, pitch.step, bytes.Channel(), bytes.second);
}

void Recording::AddRecordedNote(const std::shared_ptr<Note>& note, std::uint8_t key) {
  // The operation is opened before the note is added, so that undo takes back this note alone.
  if (StepMode()) song_->StartNewOperation("add note", kUndoableOperation);
  song_->AddToList(note);
  // It sounds the key played, whatever its bar shows before it.
  const auto track = note->GetTrack();
  // With key 60 and a track offset of -2 the note is set to sound as 58; without a track the key
  // is used as it is.
  song_->SoundAs(note->GetId(), key + (track ? track->GetPitchOffset() : 0));
  recorded_ = true;
  if (channelFix_ && note->GetChannel() != kNoChannel) {
    song_->GetTracks().front()->SetChannel(note->GetChannel());
  }
  if (showNotes_ || StepMode()) {
    context_->GetDisplayList().SetNeedsRebuild(true);
    if (auto* page = context_->GetPageWindow()) page->Invalidate(false);
  }
}

// Shared by controller, channel pressure and pitch-wheel events, which differ only in Object and
// in how many data bytes they pass.
template <typename Object>
void Recording::InsertEvent(const Bytes& bytes, Tick tick, std::vector<std::uint8_t> data) {
  auto* notifier = context_->GetNotifier();
  auto* undo = context_->GetUndoManager();
  auto object =
      std::make_shared<Object>(context_, song_, notifier, undo, tracks_.front(), staves_.front(),
                               tick, bytes.Channel(), bytes.Kind(), std::move(data));
  bl::ListUtils::Insert(song_->GetNoteList(), notifier, undo, object);
  recorded_ = true;
}

}  // namespace qv
