#pragma once
// The dialogs of the frame's settings, information and navigation commands. Page setup is the
// toolkit's dialog, which shows whole millimetres; a value the user leaves as shown keeps its
// exact size. Window thread only.

#include "qvcore/frame/iinformationdialogs.h"
#include "qvcore/frame/imidiimportdialogs.h"
#include "qvcore/frame/inavigationdialogs.h"
#include "qvcore/frame/ipreferencesdialogs.h"
#include "qvcore/frame/isettingsdialogs.h"

class wxWindow;

namespace qv::gui {

class SettingsDialogs final : public INavigationDialogs,
                              public IMidiImportDialogs,
                              public ISettingsDialogs,
                              public IInformationDialogs,
                              public IPreferencesDialogs {
 public:
  // The parent of the dialogs is not owned.
  explicit SettingsDialogs(wxWindow* parent) : parent_(parent) {}

  bool RunGoto(records::GotoArgs& args) override;
  void ShowNavigationWarning(const std::string& text) override;
  bool RunMidiFilePreferences(records::MidiFilePreferencesArgs& args) override;
  bool RunDisplayPreferences(records::DisplayPreferencesArgs& args) override;
  bool RunLayout(records::LayoutArgs& args) override;
  bool RunPageSetup(records::PageSetupArgs& args) override;
  bool RunInformation(records::InformationArgs& args) override;
  void ShowConfiguration(const records::ListBoxArgs& args) override;
  void ShowStatistics(const records::ListBoxArgs& args) override;
  bool RunPreferences(records::PreferencesArgs& args) override;

 private:
  wxWindow* parent_;
};

}  // namespace qv::gui
