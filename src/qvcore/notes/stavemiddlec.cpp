// Where middle C stands on a stave for a clef, from the pitch tables of the notes.

#include "common/log.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"

namespace qv {
namespace {

constexpr int kStaveTrebleClef = 0;

}  // namespace

int Stave::MidCOffset(int clefKind, Tick tick) const {
  if (tick == kNoTick) return DefaultMidCOffset();
  const auto song = LockSong(kLockSongFailed);
  if (!song) return DefaultMidCOffset();
  if (!bl::KeySigUtils::ClefForTick(song->GetKeySigList(), tick, this)) {
    QV_LOG_ERROR("no existing clef found for stave named {}", name);
  }
  return PitchUtils::MidCOffsetForClef(clefKind);
}

int Stave::DefaultMidCOffset() const { return PitchUtils::MidCOffsetForClef(kStaveTrebleClef); }

}  // namespace qv
