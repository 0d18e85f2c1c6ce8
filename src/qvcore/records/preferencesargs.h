#pragma once
// The User Preferences dialog's record; the context keeps the last one shown.

namespace qv::records {

struct PreferencesArgs {
  int unitTypeIndex = 0;
  int patchTypeIndex = 0;
  int languageIndex = 0;
  bool audibleDrag = false;
  bool snap = false;
  bool showHandles = false;
  bool showWarnings = false;
  bool useSavedLoc = false;
  bool printBlack = false;
  bool trackPlayer = false;
  bool showRecord = false;
  int mruCount = 0;
  int maxUndoListSize = 0;
  int xScrollUnits = 0;
  int yScrollUnits = 0;
  bool selectTemplateForNewFile = false;
  bool useMidiForDisplay = false;

  bool operator==(const PreferencesArgs&) const = default;
};

}  // namespace qv::records
