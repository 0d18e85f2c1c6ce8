#pragma once
// The dialog the view navigation commands open. The window layer implements it; tests script
// the answers.

#include <string>

#include "qvcore/records/gotoargs.h"

namespace qv {

class INavigationDialogs {
 public:
  virtual ~INavigationDialogs() = default;
  // The Go To dialog over the record; true for OK.
  virtual bool RunGoto(records::GotoArgs& args) = 0;
  // A warning box with the text, for a position the song does not have.
  virtual void ShowNavigationWarning(const std::string& text) = 0;
};

}  // namespace qv
