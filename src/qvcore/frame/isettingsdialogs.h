#pragma once
// The dialogs of the settings commands. The window layer implements them; tests script the
// answers. Each returns true for OK, when the record holds the user's values.

#include "qvcore/records/displaypreferencesargs.h"
#include "qvcore/records/informationargs.h"
#include "qvcore/records/layoutargs.h"
#include "qvcore/records/pagesetupargs.h"

namespace qv {

class ISettingsDialogs {
 public:
  virtual ~ISettingsDialogs() = default;
  virtual bool RunDisplayPreferences(records::DisplayPreferencesArgs& args) = 0;
  virtual bool RunLayout(records::LayoutArgs& args) = 0;
  // The toolkit's page-setup dialog.
  virtual bool RunPageSetup(records::PageSetupArgs& args) = 0;
  virtual bool RunInformation(records::InformationArgs& args) = 0;
};

}  // namespace qv
