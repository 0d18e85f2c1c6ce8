/*
 * Stands in for five dialog interfaces at once, so one object can serve all the commands under
 * test. Dialogs that return an answer forward to a Scripted member of their own record type; list
 * boxes and warnings, which have no answer, are only appended to a list. A test sets a script,
 * runs the command, and then reads what the dialog was shown.
 */
#pragma once
// The dialogs of the settings and navigation commands for tests: each records the record it
// was shown and answers OK after its script edits the record, or Cancel without a script.

#include <functional>
#include <optional>
#include <vector>

#include "qvcore/frame/iinformationdialogs.h"
#include "qvcore/frame/imidiimportdialogs.h"
#include "qvcore/frame/inavigationdialogs.h"
#include "qvcore/frame/ipreferencesdialogs.h"
#include "qvcore/frame/isettingsdialogs.h"

namespace qv::test {

template <typename Args>
struct Scripted {
  // Stays in place after a run, so it answers later runs too until a test replaces it or sets it
  // to nullptr.
  std::function<void(Args&)> script;  // empty: Cancel
  std::vector<Args> shown;

  bool Run(Args& args) {
    // Copies the record before the script touches it, so shown holds what the command filled in,
    // while the command gets the edited record back through args.
    shown.push_back(args);
    if (!script) return false;
    script(args);
    return true;
  }
  // OK with the record as shown.
  void AcceptAsShown() {
    // Does nothing, yet it is not empty, and that is what makes Run answer OK.
    script = [](Args&) {};
  }
  void Answer(const Args& answer) {
    // Captures a copy of the answer, so the caller's record may be gone by the time the dialog
    // runs.
    script = [answer](Args& args) { args = answer; };
  }
};

class ScriptedDialogs final : public INavigationDialogs,
                              public IMidiImportDialogs,
                              public ISettingsDialogs,
                              public IInformationDialogs,
                              public IPreferencesDialogs {
 public:
  Scripted<records::GotoArgs> gotoDialog;
  Scripted<records::MidiFilePreferencesArgs> midiImport;
  Scripted<records::DisplayPreferencesArgs> display;
  Scripted<records::LayoutArgs> layout;
  Scripted<records::PageSetupArgs> pageSetup;
  Scripted<records::InformationArgs> information;
  Scripted<records::PreferencesArgs> preferences;
  // The list boxes keep the whole record for each showing; tests read the latest one with back().
  std::vector<records::ListBoxArgs> configurations;
  std::vector<records::ListBoxArgs> statistics;
  std::vector<std::string> warnings;

  bool RunGoto(records::GotoArgs& args) override { return gotoDialog.Run(args); }
  void ShowNavigationWarning(const std::string& text) override { warnings.push_back(text); }
  bool RunMidiFilePreferences(records::MidiFilePreferencesArgs& args) override {
    return midiImport.Run(args);
  }
  bool RunDisplayPreferences(records::DisplayPreferencesArgs& args) override {
    return display.Run(args);
  }
  bool RunLayout(records::LayoutArgs& args) override { return layout.Run(args); }
  bool RunPageSetup(records::PageSetupArgs& args) override { return pageSetup.Run(args); }
  bool RunInformation(records::InformationArgs& args) override { return information.Run(args); }
  void ShowConfiguration(const records::ListBoxArgs& args) override {
    configurations.push_back(args);
  }
  void ShowStatistics(const records::ListBoxArgs& args) override { statistics.push_back(args); }
  bool RunPreferences(records::PreferencesArgs& args) override { return preferences.Run(args); }
};

}  // namespace qv::test
