/*
 * Turns a weak link into a shared pointer that keeps the song alive while the caller holds it.
 */
#include "qvcore/model/songlock.h"

#include "common/log.h"
#include "qvcore/model/isong.h"

namespace qv {

std::shared_ptr<ISong> LockSongOrLog(const std::weak_ptr<ISong>& song,
                                     std::string_view failureText) {
  auto locked = song.lock();
  if (!locked) QV_LOG_ERROR("{}", failureText);
  return locked;
}

}  // namespace qv
