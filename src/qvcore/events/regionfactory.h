#pragma once
// Makes the region of a file code (41 to 48 and 72) through one table; nothing for any other
// code, the abstract region (40) included.

#include <memory>

#include "qvcore/events/regionimpl.h"

namespace qv {

struct RegionArgs {
  IQVContext* context = nullptr;
  std::weak_ptr<ISong> song;
  INotifier* notifier = nullptr;
  IUndoManager* undoManager = nullptr;
  std::weak_ptr<Track> track;
  std::weak_ptr<Stave> stave;
  Tick tick = 0;
  Tick endTick = 0;
  int pitch = 0;
  int numberToShow = 0;  // the repeat brackets and the multi-bar rest only
};

[[nodiscard]] std::shared_ptr<RegionImpl> MakeRegion(int objectType, const RegionArgs& args);

}  // namespace qv
