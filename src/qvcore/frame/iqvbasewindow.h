#pragma once
// The main frame window as the model sees it: the stave editors it opens on the model's behalf.

#include <memory>

namespace qv {

class Stave;

class IQVBaseWindow {
 public:
  virtual ~IQVBaseWindow() = default;

  // Opens the Edit Stave dialog and applies its result with undo; false when cancelled.
  virtual bool EditStave(const std::shared_ptr<Stave>& stave) = 0;
  // Opens the stave-title dialog; false when cancelled.
  virtual bool EditStaveTitles(const std::shared_ptr<Stave>& stave) = 0;
};

}  // namespace qv
