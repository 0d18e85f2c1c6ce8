#pragma once
// Compress and expand: start ticks move away from or towards the first selected note or
// ornament, durations are multiplied, and pitch intervals from the first selected note are
// multiplied from the pitch each note sounds (an accidental earlier in its bar counts) and
// spelt again in the key in force.

#include <cstdint>
#include <memory>
#include <optional>

#include "qvcore/foundation/types.h"
#include "qvcore/layout/icompressor.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/records/compressargs.h"

namespace qv {

class INotifier;
class IPersistable;
class ISong;
class MusicObjectImpl;
class Note;

class Compressor final : public ICompressor {
 public:
  Compressor(const std::weak_ptr<ISong>& song, INotifier* notifier,
             const records::CompressArgs& args, bool allowDoubleDotted, int defaultKey);

  bool Execute() override;
  // How many selected notes the pitch scaling would move beyond the MIDI notes or outside the
  // steps lowest..highest; Execute leaves a note that would leave the MIDI notes at its pitch.
  [[nodiscard]] int NotesPutOutside(std::int32_t lowestStep, std::int32_t highestStep) const;

 private:
  struct Reference {
    std::optional<Tick> tick;
    std::optional<int> midiPitch;
  };
  [[nodiscard]] bool ScalesTime() const;
  [[nodiscard]] bool ScalesPitch() const;
  // The key index in force for the note; the default key where there is none.
  [[nodiscard]] int KeyOf(const ISong& song, const Note& note) const;
  // The MIDI pitch the note sounds, without its track's offset.
  [[nodiscard]] int HeardPitch(const ISong& song, const Note& note,
                               const SoundingKeys::Keys& heard) const;
  [[nodiscard]] Tick ScaledTick(Tick tick, Tick reference) const;
  void ScaleNote(ISong& song, Note& note, const SoundingKeys::Keys& heard,
                 Reference& reference) const;
  // The MIDI pitch the note moves to; nothing beyond the MIDI notes.
  [[nodiscard]] std::optional<int> ScaledPitch(int midiPitch, int reference) const;
  void Announce(const IPersistable& object) const;

  std::weak_ptr<ISong> song_;
  INotifier* notifier_;
  records::CompressArgs args_;
  bool allowDoubleDotted_;
  int defaultKey_;
  double timeFactor_;
  double pitchFactor_;
};

[[nodiscard]] std::shared_ptr<ICompressor> MakeCompressor(const std::weak_ptr<ISong>& song,
                                                          INotifier* notifier,
                                                          const records::CompressArgs& args,
                                                          bool allowDoubleDotted, int defaultKey);

}  // namespace qv
