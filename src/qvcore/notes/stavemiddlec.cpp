/*
 * Turns a clef kind into its middle C offset through the pitch tables, falling back to the treble
 * clef without a tick or song.
 */
#include "qvcore/notes/stavemiddlec.h"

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

int MidCOffsetOn(const Stave& stave, int clefKind, Tick tick) {
  if (tick == kNoTick) return DefaultMidCOffset();
  const auto song = LockSongOrLog(stave.GetSongLink());
  if (!song) return DefaultMidCOffset();
  // The search only decides whether to log; the offset below follows clefKind even when no clef is
  // found.
  if (!bl::KeySigUtils::ClefForTick(song->GetKeySigList(), tick, &stave)) {
    QV_LOG_ERROR("no existing clef found for stave named {}", stave.GetName());
  }
  return PitchUtils::MidCOffsetForClef(clefKind);
}

int DefaultMidCOffset() { return PitchUtils::MidCOffsetForClef(kStaveTrebleClef); }

}  // namespace qv
