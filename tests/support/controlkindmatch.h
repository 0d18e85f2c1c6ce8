/*
 * Backs the tests' check of built dialogs by mapping each control kind to one wx class and testing
 * the window against it with dynamic_cast. The cast also accepts derived classes, and a null
 * window matches no kind.
 */
#pragma once
// Whether a window built from a control table row is the wx control its kind asks for.

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/dlg/tcolourcontrol.h"
#include "qvcore/dlg/controltable.h"

namespace qv::test {

inline bool KindMatches(dlg::ControlKind kind, wxWindow* window) {
  using dlg::ControlKind;
  // Returned pointers turn into bool, so a failed cast reads as false.
  switch (kind) {
    case ControlKind::Static:
    case ControlKind::Label:
      return dynamic_cast<wxStaticText*>(window);
    case ControlKind::Edit:
      return dynamic_cast<wxTextCtrl*>(window);
    case ControlKind::Button:
      return dynamic_cast<wxButton*>(window);
    // Two-state and three-state boxes share the class wxCheckBox, so only the wxCHK_3STATE style
    // tells them apart.
    case ControlKind::CheckBox:
      return dynamic_cast<wxCheckBox*>(window) && !window->HasFlag(wxCHK_3STATE);
    case ControlKind::ThreeState:
      return dynamic_cast<wxCheckBox*>(window) && window->HasFlag(wxCHK_3STATE);
    case ControlKind::Radio:
      return dynamic_cast<wxRadioButton*>(window);
    case ControlKind::ComboEdit:
      return dynamic_cast<wxComboBox*>(window);
    case ControlKind::ComboList:
    case ControlKind::SortedList:
      return dynamic_cast<wxChoice*>(window);
    case ControlKind::Colour:
      return dynamic_cast<gui::TColourControl*>(window);
    case ControlKind::Link:
      return dynamic_cast<wxHyperlinkCtrl*>(window);
    case ControlKind::Slider:
      return dynamic_cast<wxSlider*>(window);
    case ControlKind::ListBox:
      return dynamic_cast<wxListBox*>(window);
  }
  // Reached only by a value outside the cases above, which then counts as a mismatch.
  return false;
}

}  // namespace qv::test
