/*
 * Pairs the start and end events of notes and makes a finished note from each pair. AddEvent files
 * a start under its note number and channel; a later end looks it up, takes pitch, velocity,
 * patch, accidental and key pressure from it, and only then removes it. Key pressure arriving in
 * between is added to the earliest start still pending on its key. All of this works on the same
 * queues, whose front entry is never an ended note, and on the pending count kept beside them.
 */
#include "qvcore/notes/notebuilder.h"

#include "common/log.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/istepentry.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr std::uint8_t kChannelBits = 0x0F;
constexpr std::int32_t kStepRecording = 1;

}  // namespace

// The context, vectors and step entry are held as plain pointers, so they must outlive the
// builder. The song is held weakly and may go first.
NoteBuilder::NoteBuilder(IQVContext* context, std::weak_ptr<ISong> song, ScorePitchLimits limits,
                         const TrackList* tracks, const StaveList* staves,
                         const IStepEntry* stepEntry)
    : context_(context),
      song_(std::move(song)),
      limits_(limits),
      tracks_(tracks),
      staves_(staves),
      stepEntry_(stepEntry) {}

NoteBuilder::PendingKey NoteBuilder::KeyOf(std::int32_t noteNumber, std::uint8_t channel) {
  // Channels 3 and 19 share a key, as both have 3 in their low four bits.
  return {noteNumber, static_cast<std::uint8_t>(channel & kChannelBits)};
}

// Later steps index both vectors and dereference them without a check of their own, so AddEvent
// asks this first. A missing vector counts as having no tracks.
bool NoteBuilder::HasTrackIndex(std::int32_t index) const {
  return index >= 0 && tracks_ && staves_ && static_cast<std::size_t>(index) < tracks_->size() &&
         static_cast<std::size_t>(index) < staves_->size();
}

NoteBuilderResult NoteBuilder::AddEvent(const NoteEvent& event, std::int64_t* noteCounter,
                                        const NoteBuildMode& mode) {
  if (!limits_.Contains(event.pitch)) return {NoteBuilderResult::kPitchOutOfRange, nullptr};
  if (!HasTrackIndex(event.trackIndex)) {
    QV_LOG_ERROR("track index {} outside the builder's {} tracks", event.trackIndex,
                 tracks_ ? tracks_->size() : 0);
    return {NoteBuilderResult::kNoPendingStart, nullptr};
  }
  if (event.statusKind == NoteEvent::kNoteOff) return AddNoteEnd(event, noteCounter, mode);
  if (event.velocity != 0) {
    AddNoteStart(event);
    return {};
  }
  // A start event with velocity 0 is tried as an end first. If nothing is pending on its key it
  // opens a note of velocity 0 instead, which a later end can close.
  NoteBuilderResult result = AddNoteEnd(event, noteCounter, mode);
  if (result.code == NoteBuilderResult::kNoPendingStart) {
    AddNoteStart(event);
    return {};
  }
  return result;
}

void NoteBuilder::AddNoteStart(const NoteEvent& event) {
  const auto index = static_cast<std::size_t>(event.trackIndex);
  const auto& track = (*tracks_)[index];
  PendingNote pending;
  pending.track = track;
  pending.stave = (*staves_)[index];
  pending.tick = event.tick;
  pending.pitch = event.pitch;
  pending.noteNumber = event.noteNumber;
  pending.velocity = event.velocity;
  // Storing the marker instead of an equal patch number leaves the note to follow its track's
  // patch.
  pending.patch = (track && track->GetPatch() == event.patch) ? kPatchFromTrack : event.patch;
  pending.channel = event.channel;
  pending.accidental = event.accidental;
  KeyQueue& queue = pending_[KeyOf(event.noteNumber, event.channel)];
  // The number must be taken before the start is appended: with first 5 and two entries in the
  // queue, the new one is number 7.
  queue.byVelocity[event.velocity].numbers.push_back(queue.first + queue.starts.size());
  queue.starts.emplace_back(std::move(pending));
  ++pendingCount_;
}

std::optional<NoteBuilder::PendingPlace> NoteBuilder::FindPendingEnd(const NoteEvent& event) {
  const auto found = pending_.find(KeyOf(event.noteNumber, event.channel));
  if (found == pending_.end() || found->second.starts.empty()) return std::nullopt;
  KeyQueue& queue = found->second;
  const auto sameVelocity = queue.byVelocity.find(event.velocity);
  if (sameVelocity != queue.byVelocity.end()) {
    const NumberQueue& numbers = sameVelocity->second;
    if (numbers.head < numbers.numbers.size())
      return PendingPlace{&queue, numbers.numbers[numbers.head]};
  }
  // No pending start has this velocity, as when the end carries a release velocity. The front
  // entry is always a live note, because ErasePending drops ended ones from the front.
  return PendingPlace{&queue, queue.first};
}

NoteBuilder::PendingNote& NoteBuilder::PendingAt(const PendingPlace& place) {
  return *place.queue->starts[place.number - place.queue->first];
}

// Works only for a place just found by FindPendingEnd, since it advances the velocity's head
// without comparing numbers. With starts 0, 1, 2 of velocities 64, 80, 64, an end of velocity 80
// empties entry 1 and first stays 0; an end of velocity 64 then empties entry 0, both are dropped,
// and first becomes 2.
void NoteBuilder::ErasePending(const PendingPlace& place) {
  KeyQueue& queue = *place.queue;
  auto& slot = queue.starts[place.number - queue.first];
  // The velocity is read from the entry, not from the end event, which may differ; it has to
  // happen before the reset below.
  NumberQueue& numbers = queue.byVelocity[slot->velocity];
  if (++numbers.head == numbers.numbers.size()) {
    numbers.numbers.clear();
    numbers.head = 0;
  }
  slot.reset();
  while (!queue.starts.empty() && !queue.starts.front()) {
    queue.starts.pop_front();
    ++queue.first;
  }
  --pendingCount_;
}

NoteBuilderResult NoteBuilder::AddNoteEnd(const NoteEvent& event, std::int64_t* noteCounter,
                                          const NoteBuildMode& mode) {
  const auto place = FindPendingEnd(event);
  // Both come from what a file or a keyboard sent, not from a fault of the program.
  if (!place) {
    QV_LOG_WARN("start note not found for end note");
    return {NoteBuilderResult::kNoPendingStart, nullptr};
  }
  // This refers into the queue, so the note must be made before ErasePending destroys the entry.
  const PendingNote& start = PendingAt(*place);
  if (event.tick == start.tick) QV_LOG_WARN("adding zero length note");
  auto note = MakeFinishedNote(start, event, mode);
  if (noteCounter) ++*noteCounter;
  ErasePending(*place);
  return {NoteBuilderResult::kHandled, std::move(note)};
}

// Decides whether the note keeps the end event's channel or takes its track's. A track channel of
// 0 counts as none and always gives kChannelFromTrack. With the preset flag set, no recorder and a
// track on channel 3, step recording keeps the event's channel while any other mode gives
// kChannelFromTrack.
std::uint8_t NoteBuilder::ChannelFor(const NoteEvent& end, const NoteBuildMode& mode) const {
  const bool presetChannel = context_->GetControlFlags().usePresetChannel;
  const bool fromRecorder = mode.fromRecorder == 1;
  const auto& track = (*tracks_)[static_cast<std::size_t>(end.trackIndex)];
  const bool trackHasChannel = track && track->GetChannel() != 0;
  if (mode.stepRecord == kStepRecording) {
    if ((presetChannel && fromRecorder) || !trackHasChannel) return Note::kChannelFromTrack;
    return end.channel;
  }
  if (presetChannel || fromRecorder || !trackHasChannel) return Note::kChannelFromTrack;
  return end.channel;
}

// Track and stave come from the end event's index, not the start's, unless step entry supplies
// them.
std::shared_ptr<Note> NoteBuilder::MakeFinishedNote(const PendingNote& start, const NoteEvent& end,
                                                    const NoteBuildMode& mode) const {
  const auto index = static_cast<std::size_t>(end.trackIndex);
  NoteFields fields;
  fields.pitch = start.pitch;
  fields.velocity = start.velocity;
  fields.patch = start.patch;
  fields.channel = ChannelFor(end, mode);
  fields.attributes.accidental = start.accidental;
  fields.afterTouches = start.afterTouches;
  const bool stepRecording = mode.stepRecord == kStepRecording;
  if (stepRecording && !stepEntry_) {
    QV_LOG_ERROR("step recording without a step entry: the note keeps its event timing");
  }
  if (stepRecording && stepEntry_) {
    const Tick insertion = stepEntry_->GetInsertionTick();
    // Without an insertion tick the note goes to the beginning, tick 0.
    fields.tick = insertion == kNoTick ? 0 : insertion;
    fields.duration = stepEntry_->GetDuration();
    // If the song is already gone, the track field keeps its default.
    if (const auto song = song_.lock()) fields.track = song->GetCurrentTrack();
    const auto stave = stepEntry_->GetInsertionStave();
    fields.stave = stave ? stave : (*staves_)[index];
    fields.orientation = stepEntry_->GetOrientation();
    fields.headType = stepEntry_->GetHeadType();
    fields.accent = stepEntry_->GetAccent();
  } else {
    fields.tick = start.tick;
    fields.duration = end.tick - start.tick;
    fields.track = (*tracks_)[index];
    fields.stave = (*staves_)[index];
  }
  return MakeNote(context_, song_, context_->GetNotifier(), context_->GetUndoManager(),
                  std::move(fields));
}

bool NoteBuilder::AddAfterTouch(Tick tick, std::int32_t noteNumber, std::int32_t pitch,
                                std::uint8_t channel, std::uint8_t pressure) {
  if (!limits_.Contains(pitch)) return true;
  const auto queue = pending_.find(KeyOf(noteNumber, channel));
  if (queue == pending_.end() || queue->second.starts.empty()) return true;
  PendingNote& earliest = *queue->second.starts.front();
  // Stored relative to the note's start: pressure at tick 600 on a note begun at 480 is kept as
  // 120. When several notes are pending on the key, only the earliest receives it.
  earliest.afterTouches.emplace_back(tick - earliest.tick, pressure);
  return true;
}

std::unique_ptr<INoteBuilder> MakeNoteBuilder(IQVContext* context,
                                              const std::shared_ptr<ISong>& song,
                                              ScorePitchLimits limits, const TrackList* tracks,
                                              const StaveList* staves,
                                              const IStepEntry* stepEntry) {
  return std::make_unique<NoteBuilder>(context, song, limits, tracks, staves, stepEntry);
}

}  // namespace qv
