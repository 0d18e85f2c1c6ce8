#pragma once
// Settings > User: the user's working preferences (units, patch numbering, language, drag
// sound, snap, handles, warnings, recent files, undo limit, scrolling, printing in black and
// more) shown in one dialog; on OK every value is stored back where it lives, the lasting ones
// written to the configuration, and the configuration saved at once. Window thread only.

#include <array>
#include <functional>
#include <gsl/pointers>
#include <string>
#include <string_view>

#include "qvcore/records/preferencesargs.h"

namespace qv {

class IMessageBox;
class INotifier;
class IPreferencesDialogs;
class IQVBaseWindow;
class IQVContext;

class UserPreferencesCommand {
 public:
  struct Unit {
    double pageUnits;  // page units (1/50 mm) per unit
    std::string_view name;
  };
  // By the dialog's unit index.
  static constexpr std::array<Unit, 5> kUnits{
      {{50.0, "mm"}, {500.0, "cm"}, {1270.0, "inches"}, {211.6667, "picas"}, {17.63889, "points"}}};

  struct Services {
    gsl::not_null<IQVContext*> context;
    gsl::not_null<INotifier*> notifier;
    gsl::not_null<IPreferencesDialogs*> dialogs;
    gsl::not_null<IMessageBox*> messageBox;
    IQVBaseWindow* owner = nullptr;  // of the boxes
    // Shows the recent files in the File menu again, as many as are to be shown now.
    std::function<void()> refreshRecentFiles;
  };

  // Nothing is owned.
  explicit UserPreferencesCommand(Services services);

  void CMUserPreferences();

  // Why the dialog's numbers cannot be taken; empty when they can.
  [[nodiscard]] static std::string RefusalOf(const records::PreferencesArgs& args);

 private:
  [[nodiscard]] records::PreferencesArgs MakeArgs(const std::string& language) const;
  void StoreLanguage(const std::string& language, int choice);
  void StoreUnits(int index);
  void StoreWarnings(bool show);
  void StoreFlags(const records::PreferencesArgs& args);

  Services services_;
};

}  // namespace qv
