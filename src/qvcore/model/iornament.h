#pragma once
// What the song's counters ask of an ornament (object type 14), which also serves as rest and
// dynamic: whether its character is one of the music font's rest characters. qv::Ornament
// implements it.

#include "qvcore/model/musicobjectimpl.h"

namespace qv {

class IOrnament : public MusicObjectImpl {
 public:
  using MusicObjectImpl::MusicObjectImpl;

  [[nodiscard]] virtual bool IsRest() const = 0;
};

}  // namespace qv
