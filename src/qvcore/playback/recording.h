#pragma once
// One take of MIDI input turned into song objects: notes through a note builder (or, with
// speed recording, collected and built when the take ends), key pressure, controller, channel
// pressure and pitch-wheel events, controller 7 as the record track's velocity and program
// changes through the record patch map.
//
// Window thread only: the input callback queues each message with its tick, and the window
// thread hands them here in order. A received key is written in the key of the record stave
// and sounds the key played. A real-time take is one undoable "Record" operation; in
// step recording each note is its own "add note" step and events take the cursor tick. A key
// outside the pitches a score keeps makes no note: it is left out with a log line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/notes/scorepitchlimits.h"
namespace qv {
class Filter;
class INoteBuilder;
class IQVContext;
class Note;
class Recording {
 public:
  static constexpr std::int32_t kStepRecordMode = 1;
  // The key a received pitch is spelt in on a stave without a key signature.
  static constexpr std::int32_t kKeyIndex = 8;
  // Null, with the reason in error, when the song has no track to record to.
  static std::unique_ptr<Recording> Begin(IQVContext* context, std::string& error);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  // One received short message at its tick.
  void OnMidiData(std::uint32_t message, Tick tick);
  // Ends the take: builds the collected notes (speed recording), closes the notes still held
  // at stopTick, rebuilds the display. Nothing on a second call.
  void Finish(Tick stopTick);
  // Whether any object was recorded so far.
  [[nodiscard]] bool HasRecorded() const { return recorded_; }

 private:
  struct Bytes {
    std::uint8_t status = 0;
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    [[nodiscard]] std::uint8_t Kind() const { return status & 0xF0; }
    [[nodiscard]] std::uint8_t Channel() const { return status & 0x0F; }
  };
  struct Collected {
    Bytes bytes;
    Tick tick = 0;
  };
  struct Held {
    std::uint8_t channel = 0;
    std::uint8_t key = 0;
    bool operator==(const Held&) const = default;
  };
  using Handler = void (Recording::*)(const Bytes&, Tick);
  struct KindHandler {
    std::uint8_t kind;
    Handler handler;
  };
  Recording(IQVContext* context, std::shared_ptr<ISong> song);
  [[nodiscard]] bool Passes(const Bytes& bytes) const;
  [[nodiscard]] bool StepMode() const;
  [[nodiscard]] Tick EventTick(Tick tick) const;
  void OnNote(const Bytes& bytes, Tick tick);
  void OnKeyPressure(const Bytes& bytes, Tick tick);
  void OnController(const Bytes& bytes, Tick tick);
  void OnProgram(const Bytes& bytes, Tick tick);
  void OnChannelPressure(const Bytes& bytes, Tick tick);
  void OnPitchWheel(const Bytes& bytes, Tick tick);
  void BuildNote(const Bytes& bytes, Tick tick);
  void BuildKeyPressure(const Bytes& bytes, Tick tick);
  // A received key written in the key of the record stave at the tick.
  [[nodiscard]] NotePitch Spelt(std::uint8_t key, Tick tick) const;
  void AddRecordedNote(const std::shared_ptr<Note>& note, std::uint8_t key);
  template <typename Object>
  void InsertEvent(const Bytes& bytes, Tick tick, std::vector<std::uint8_t> data);
  static const KindHandler kHandlers[];

  IQVContext* context_;
  std::shared_ptr<ISong> song_;
  TrackList tracks_;
  StaveList staves_;
  const Filter* filter_ = nullptr;
  ScorePitchLimits pitchLimits_;
  bool speedRecord_ = false;
  bool showNotes_ = false;
  bool channelFix_ = false;
  std::int32_t recordMode_ = 0;
  std::int16_t currentPatch_ = -1;
  std::int64_t noteCounter_ = 0;
  std::unique_ptr<INoteBuilder> builder_;
  std::vector<Collected> collected_;
  std::vector<Held> held_;
  bool finished_ = false;
  bool recorded_ = false;
};
}  // namespace qv
