#pragma once
// Compress and expand: start ticks move away from or towards the first selected note or
// ornament, durations are multiplied, and pitch intervals from the first selected note are
// multiplied and spelt again in the key in force.

#include <memory>
#include <optional>

#include "qvcore/dlg/compressargs.h"
#include "qvcore/foundation/types.h"
#include "qvcore/layout/icompressor.h"

namespace qv {

class INotifier;
class IPersistable;
class ISong;
class MusicObjectImpl;
class Note;

class Compressor final : public ICompressor {
 public:
  Compressor(const std::weak_ptr<ISong>& song, INotifier* notifier, const data::CompressArgs& args,
             bool allowDoubleDotted, int defaultKey);

  bool Execute() override;

 private:
  struct Reference {
    std::optional<Tick> tick;
    std::optional<int> midiPitch;
  };
  [[nodiscard]] bool ScalesTime() const;
  [[nodiscard]] bool ScalesPitch() const;
  // The key index in force for the note; the default key where there is none.
  [[nodiscard]] int KeyOf(const ISong& song, const Note& note) const;
  [[nodiscard]] Tick ScaledTick(Tick tick, Tick reference) const;
  void ScaleNote(const ISong& song, Note& note, Reference& reference) const;
  void Announce(const IPersistable& object) const;

  std::weak_ptr<ISong> song_;
  INotifier* notifier_;
  data::CompressArgs args_;
  bool allowDoubleDotted_;
  int defaultKey_;
  double timeFactor_;
  double pitchFactor_;
};

[[nodiscard]] std::shared_ptr<ICompressor> MakeCompressor(const std::weak_ptr<ISong>& song,
                                                          INotifier* notifier,
                                                          const data::CompressArgs& args,
                                                          bool allowDoubleDotted, int defaultKey);

}  // namespace qv
