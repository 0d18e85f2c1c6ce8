#pragma once
// The note builder: keeps every started note pending until its end event arrives, then makes
// the qv::Note. Notes pitched outside the program-wide pitch limits are ignored.

#include <memory>
#include <vector>

#include "qvcore/model/isong.h"
#include "qvcore/notes/aftertouch.h"
#include "qvcore/notes/inotebuilder.h"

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
  NoteBuilder(IQVContext* context, std::weak_ptr<ISong> song, const TrackList* tracks,
              const StaveList* staves, const IStepEntry* stepEntry);

  [[nodiscard]] std::size_t GetPendingCount() const override { return pending_.size(); }
  NoteBuilderResult AddEvent(const NoteEvent& event, std::int64_t* noteCounter,
                             const NoteBuildMode& mode) override;
  bool AddAfterTouch(Tick tick, std::int32_t noteNumber, std::int32_t pitch, std::uint8_t channel,
                     std::uint8_t pressure) override;

 private:
  [[nodiscard]] bool HasTrackIndex(std::int32_t index) const;
  void AddNoteStart(const NoteEvent& event);
  NoteBuilderResult AddNoteEnd(const NoteEvent& event, std::int64_t* noteCounter,
                               const NoteBuildMode& mode);
  [[nodiscard]] std::vector<PendingNote>::iterator FindPendingEnd(const NoteEvent& event);
  [[nodiscard]] std::shared_ptr<Note> MakeFinishedNote(const PendingNote& start,
                                                       const NoteEvent& end,
                                                       const NoteBuildMode& mode) const;
  [[nodiscard]] std::uint8_t ChannelFor(const NoteEvent& end, const NoteBuildMode& mode) const;

  IQVContext* context_;
  std::weak_ptr<ISong> song_;
  const TrackList* tracks_;
  const StaveList* staves_;
  const IStepEntry* stepEntry_;
  std::vector<PendingNote> pending_;
};

[[nodiscard]] std::unique_ptr<INoteBuilder> MakeNoteBuilder(IQVContext* context,
                                                            const std::shared_ptr<ISong>& song,
                                                            const TrackList* tracks,
                                                            const StaveList* staves,
                                                            const IStepEntry* stepEntry = nullptr);

}  // namespace qv
