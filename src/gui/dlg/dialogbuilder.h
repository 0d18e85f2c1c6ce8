#pragma once
// Makes the controls of a dialog table inside a wx dialog and lays them out with sizers:
// columns of boxes (a titled box for each group), each a grid of label and control, so the
// dialog stays readable at any font size. OK and Cancel go to the button row at the bottom.

#include <map>

#include "qvcore/dlg/controltable.h"

class wxDialog;
class wxWindow;

namespace qv::gui {

// The control windows by program control id (labels with an id included).
using ControlWindows = std::map<int, wxWindow*>;

ControlWindows BuildDialogControls(wxDialog& dialog, const dlg::DialogTable& table);

}  // namespace qv::gui
