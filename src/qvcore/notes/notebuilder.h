#pragma once
// The note builder: keeps every started note pending until its end event arrives, then makes
// the qv::Note. Notes pitched outside the pitch limits it is given are ignored. Pending notes
// are kept by note number and channel, so an event finds its note in time that does not grow
// with the notes pending on other keys.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "qvcore/model/isong.h"
#include "qvcore/notes/aftertouch.h"
#include "qvcore/notes/inotebuilder.h"
#include "qvcore/notes/scorepitchlimits.h"

namespace qv {

class IStepEntry;
class IQVContext;

class NoteBuilder final : public INoteBuilder {
 public:
  struct PendingNote {
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
    Tick tick = 0;
    std::int32_t pitch = 0;
    std::int32_t noteNumber = 0;
    std::uint16_t velocity = 0;
    std::uint16_t patch = 0;  // 65535 when it equals the track's patch
    std::uint8_t channel = 0;
    std::int32_t accidental = 1;
    AfterTouchList afterTouches;
  };

  // The vectors belong to the caller and must outlive the builder; staves[i] goes with
  // tracks[i]. stepEntry is needed only for step recording.
  NoteBuilder(IQVContext* context, std::weak_ptr<ISong> song, ScorePitchLimits limits,
              const TrackList* tracks, const StaveList* staves, const IStepEntry* stepEntry);

  [[nodiscard]] std::size_t GetPendingCount() const override { return pendingCount_; }
  NoteBuilderResult AddEvent(const NoteEvent& event, std::int64_t* noteCounter,
                             const NoteBuildMode& mode) override;
  bool AddAfterTouch(Tick tick, std::int32_t noteNumber, std::int32_t pitch, std::uint8_t channel,
                     std::uint8_t pressure) override;

 private:
  // The notes pending on one note number and channel in the order they started, numbered from
  // `first` on (an entry is empty once its note has ended), and the numbers of each velocity's
  // notes, earliest first. An end takes the earliest start of its own velocity, else the
  // earliest; either is the earliest of its velocity, so it leaves the front of that velocity's
  // numbers. Queues stay when emptied: a file plays each key over and over.
  struct NumberQueue {
    std::vector<std::uint64_t> numbers;
    std::size_t head = 0;  // numbers before it are taken; all are once it reaches the end
  };
  struct KeyQueue {
    std::uint64_t first = 0;
    std::deque<std::optional<PendingNote>> starts;
    std::map<std::uint16_t, NumberQueue> byVelocity;
  };
  using PendingKey = std::pair<std::int32_t, std::uint8_t>;  // note number, channel 0..15
  struct PendingPlace {
    KeyQueue* queue;
    std::uint64_t number;
  };

  // Starts, ends and key pressure file and find a note under its channel's low four bits.
  [[nodiscard]] static PendingKey KeyOf(std::int32_t noteNumber, std::uint8_t channel);
  [[nodiscard]] bool HasTrackIndex(std::int32_t index) const;
  void AddNoteStart(const NoteEvent& event);
  NoteBuilderResult AddNoteEnd(const NoteEvent& event, std::int64_t* noteCounter,
                               const NoteBuildMode& mode);
  [[nodiscard]] std::optional<PendingPlace> FindPendingEnd(const NoteEvent& event);
  [[nodiscard]] static PendingNote& PendingAt(const PendingPlace& place);
  void ErasePending(const PendingPlace& place);
  [[nodiscard]] std::shared_ptr<Note> MakeFinishedNote(const PendingNote& start,
                                                       const NoteEvent& end,
                                                       const NoteBuildMode& mode) const;
  [[nodiscard]] std::uint8_t ChannelFor(const NoteEvent& end, const NoteBuildMode& mode) const;

  IQVContext* context_;
  std::weak_ptr<ISong> song_;
  ScorePitchLimits limits_;
  const TrackList* tracks_;
  const StaveList* staves_;
  const IStepEntry* stepEntry_;
  std::map<PendingKey, KeyQueue> pending_;
  std::size_t pendingCount_ = 0;
};

[[nodiscard]] std::unique_ptr<INoteBuilder> MakeNoteBuilder(
    IQVContext* context, const std::shared_ptr<ISong>& song, ScorePitchLimits limits,
    const TrackList* tracks, const StaveList* staves, const IStepEntry* stepEntry = nullptr);

}  // namespace qv
