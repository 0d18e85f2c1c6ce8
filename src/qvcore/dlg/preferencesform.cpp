/*
 * Shows the user's options and copies them to and from the caller's PreferencesArgs, held by
 * reference. One table lays out the controls, a second ties check boxes to bool fields, and
 * Transfer walks both kinds of value in either direction. Setup then hides the undo list controls.
 */
#include "qvcore/dlg/preferencesform.h"

#include <fmt/format.h>

#include <memory>

#include "qvcore/dlg/rangevalidator.h"

namespace qv::dlg {
namespace {

using records::PreferencesArgs;

// Each radio group is transferred through the id of its first button; the ids within a group run
// on without gaps, in row order.
constexpr int kFirstUnit = 3591;
constexpr int kFirstPatchBase = 3647;
constexpr int kFirstLanguage = 3650;
constexpr const char* kUnitsGroup = "Units";
constexpr const char* kPatches = "Patches";
constexpr const char* kLanguage = "Language";
constexpr const char* kScroller = "Scroller Units";

// Rows with the same group title belong together. The undo label has a row and an id of its own,
// whereas the recent files edit carries its label in its own row.
constexpr ControlRow kPreferencesFormRows[] = {
    {kFirstUnit, ControlKind::Radio, "Millimetres", kUnitsGroup},
    {3592, ControlKind::Radio, "Centimetres", kUnitsGroup},
    {3593, ControlKind::Radio, "Inches", kUnitsGroup},
    {3594, ControlKind::Radio, "Picas", kUnitsGroup},
    {3595, ControlKind::Radio, "Points", kUnitsGroup},
    {kFirstPatchBase, ControlKind::Radio, "0 based", kPatches},
    {3648, ControlKind::Radio, "1 based", kPatches},
    {kFirstLanguage, ControlKind::Radio, "American", kLanguage},
    {3651, ControlKind::Radio, "European", kLanguage},
    {3601, ControlKind::CheckBox, "Audible note drag", "", kNewColumn},
    {3642, ControlKind::CheckBox, "Snap to divisions"},
    {3596, ControlKind::CheckBox, "Show object handles"},
    {3597, ControlKind::CheckBox, "Show warnings"},
    {3640, ControlKind::CheckBox, "Open at last location"},
    {3641, ControlKind::CheckBox, "Force black printing"},
    {3643, ControlKind::CheckBox, "Follow playback"},
    {3600, ControlKind::CheckBox, "Display while recording"},
    {1001, ControlKind::CheckBox, "Select template for new file"},
    {1021, ControlKind::CheckBox, "Use MIDI for display"},
    {PreferencesForm::kRecentFiles, ControlKind::Edit, "Recent files:"},
    {PreferencesForm::kUndoLabel, ControlKind::Label, "Undo list size:"},
    {PreferencesForm::kUndoListSize, ControlKind::Edit, "", "", kSameLine},
    {3603, ControlKind::Edit, "x", kScroller},
    {1019, ControlKind::Edit, "y", kScroller},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kPreferencesFormTable{4059, "User Preferences", kPreferencesFormRows};

// Ties a check box to the bool it edits through a pointer to member, so one loop can serve them
// all.
struct SwitchField {
  int id;
  bool PreferencesArgs::*field;
};
// Every check box in the rows above needs an entry here: one with a row but no entry would be
// shown, yet its setting would never reach the arguments.
constexpr SwitchField kChecks[] = {
    {3601, &PreferencesArgs::audibleDrag},
    {3642, &PreferencesArgs::snap},
    {3596, &PreferencesArgs::showHandles},
    {3597, &PreferencesArgs::showWarnings},
    {3640, &PreferencesArgs::useSavedLoc},
    {3641, &PreferencesArgs::printBlack},
    {3643, &PreferencesArgs::trackPlayer},
    {3600, &PreferencesArgs::showRecord},
    {1001, &PreferencesArgs::selectTemplateForNewFile},
    {1021, &PreferencesArgs::useMidiForDisplay},
};

}  // namespace

PreferencesForm::PreferencesForm(records::PreferencesArgs& args)
    : Form(kPreferencesFormTable), args_(args) {}

const DialogTable& PreferencesForm::Controls() { return kPreferencesFormTable; }

void PreferencesForm::Transfer(Direction direction) {
  TransferRadio(direction, kFirstUnit, args_.unitTypeIndex);
  TransferRadio(direction, kFirstPatchBase, args_.patchTypeIndex);
  TransferRadio(direction, kFirstLanguage, args_.languageIndex);
  // The member access binds tighter than the pointer-to-member operator, so check.field is picked
  // first and then applied to args_.
  for (const SwitchField& check : kChecks) TransferCheck(direction, check.id, args_.*check.field);
  TransferInt(direction, kRecentFiles, args_.mruCount);
  TransferInt(direction, kUndoListSize, args_.maxUndoListSize);
  TransferInt(direction, 3603, args_.xScrollUnits);
  TransferInt(direction, 1019, args_.yScrollUnits);
  // With these limits 0 and 15 pass and 16 is refused. An empty text passes the validator too, as
  // it holds no number.
  auto recentFiles = std::make_shared<RangeValidator>(0, kMaxRecentFiles);
  // Replaces the validator's general range message with one that names the field.
  recentFiles->SetErrorString(
      fmt::format("Recent files must be between 0 and {}.", kMaxRecentFiles));
  SetValidator(kRecentFiles, recentFiles);
}

void PreferencesForm::Setup() {
  // Label and edit are separate controls, so both have to be hidden.
  state_.Show(kUndoLabel, false);
  state_.Show(kUndoListSize, false);
}

}  // namespace qv::dlg
