#pragma once
// A lyric syllable: the lyric draws itself.

#include "qvcore/display/displaybymodel.h"
#include "qvcore/model/ilyric.h"

namespace qv {

class DisplayLyric final : public DisplayByModel<ILyric> {
 public:
  using DisplayByModel<ILyric>::DisplayByModel;
};

}  // namespace qv
