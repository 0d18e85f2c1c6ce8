#pragma once
// The objects' pitch measure from the song's key signatures and clefs (KeySigUtils) and the
// pitch arithmetic of PitchUtils.

#include "qvcore/model/ipitchmeasure.h"

namespace qv {

class PitchMeasure final : public IPitchMeasure {
 public:
  [[nodiscard]] int MidiPitchAt(const ISong& song, const Stave* stave, Tick tick,
                                NotePitch pitch) const override;
  [[nodiscard]] Expected<int> NotePitchAt(const ISong& song, const Stave& stave, Tick tick,
                                          int positioningType, int displayPosition) const override;
};

}  // namespace qv
