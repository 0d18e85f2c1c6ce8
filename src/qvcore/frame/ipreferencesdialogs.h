#pragma once
// The dialog of the user preferences command. The window layer implements it; tests script
// the answers.

#include "qvcore/records/preferencesargs.h"

namespace qv {

class IPreferencesDialogs {
 public:
  virtual ~IPreferencesDialogs() = default;
  // The User Preferences dialog over the record; true for OK.
  virtual bool RunPreferences(records::PreferencesArgs& args) = 0;
};

}  // namespace qv
