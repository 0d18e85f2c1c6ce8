#pragma once
// The regions that carry a number (the multi-bar rest's bar count, the volta bracket's
// ending): the number is part of the object's state and its undo snapshot, and a double click
// opens the object's editor through the frame window.

#include <map>
#include <memory>
#include <string>

#include "qvcore/events/regionimpl.h"

namespace qv {

class NumberedRegion : public RegionImpl {
 public:
  NumberedRegion(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                 IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
                 Tick tick, Tick endTick, int pitch, int objectType, int numberToShow);
  NumberedRegion(const NumberedRegion& other) = default;

  [[nodiscard]] int GetNumberToShow() const { return numberToShow_; }
  // The setter pattern: unchanged or locked does nothing; else recorded and announced.
  void SetNumberToShow(int number);

  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  void CopyFrom(const IPersistable& source) override;
  void LButtonDblClk() override;
  void EditObject(int command) override;

 private:
  int numberToShow_;
};

}  // namespace qv
