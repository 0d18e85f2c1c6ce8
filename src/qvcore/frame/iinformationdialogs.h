#pragma once
// The list dialogs of the file-locations and statistics commands. The window layer implements
// them; tests record what they were shown.

#include "qvcore/records/listboxargs.h"

namespace qv {

class IInformationDialogs {
 public:
  virtual ~IInformationDialogs() = default;
  // "Configuration": the folders and support files.
  virtual void ShowConfiguration(const records::ListBoxArgs& args) = 0;
  // "Song Statistics".
  virtual void ShowStatistics(const records::ListBoxArgs& args) = 0;
};

}  // namespace qv
