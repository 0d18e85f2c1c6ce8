#pragma once
// Pairs MIDI note-on and note-off events (with the key-pressure events between them) into
// notes. One builder serves one track of a MIDI file or one recording, on one thread.

#include <cstdint>
#include <memory>

#include "qvcore/foundation/types.h"

namespace qv {

class Note;

struct NoteBuilderResult {
  static constexpr std::int32_t kHandled = 0;
  static constexpr std::int32_t kNoPendingStart = 1;  // also: a track index out of range
  static constexpr std::int32_t kPitchOutOfRange = 2;

  std::int32_t code = kHandled;
  std::shared_ptr<Note> note;  // set when the event finished a note
};

// One MIDI note event as the callers hand it over.
struct NoteEvent {
  static constexpr std::uint8_t kNoteOff = 0x80;
  static constexpr std::uint8_t kNoteOn = 0x90;

  Tick tick = 0;
  std::int32_t noteNumber = 0;
  std::int32_t pitch = 0;  // the note pitch spelt in the key
  std::uint16_t velocity = 0;
  std::uint16_t patch = 0;
  std::uint8_t channel = 0;
  std::uint8_t statusKind = kNoteOn;  // the status byte's upper four bits
  std::int32_t trackIndex = 0;        // into the builder's track and stave vectors
  std::int32_t accidental = 1;        // of the spelt pitch
};

// How the caller runs the builder: the MIDI file reader passes 0 and 0, the recorder the
// context's record mode (1 while step recording) and 1.
struct NoteBuildMode {
  std::int32_t stepRecord = 0;
  std::int32_t fromRecorder = 0;
};

class INoteBuilder {
 public:
  virtual ~INoteBuilder() = default;

  [[nodiscard]] virtual std::size_t GetPendingCount() const = 0;
  // Starts or ends a note. A finished note is returned, never added to the song; the
  // caller's note counter grows by one for it.
  virtual NoteBuilderResult AddEvent(const NoteEvent& event, std::int64_t* noteCounter,
                                     const NoteBuildMode& mode) = 0;
  // Adds a key-pressure point to the earliest pending note of that number and channel.
  // Always true.
  virtual bool AddAfterTouch(Tick tick, std::int32_t noteNumber, std::int32_t pitch,
                             std::uint8_t channel, std::uint8_t pressure) = 0;
};

}  // namespace qv
