#pragma once
// The dialog the view navigation commands open. The window layer implements it; tests script
// the answers.

#include "qvcore/dlg/gotoargs.h"

namespace qv {

class INavigationDialogs {
 public:
  virtual ~INavigationDialogs() = default;
  // The Go To dialog over the record; true for OK.
  virtual bool RunGoto(dlg::GotoArgs& args) = 0;
};

}  // namespace qv
