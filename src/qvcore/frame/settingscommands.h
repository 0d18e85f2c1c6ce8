#pragma once
// The Settings menu's display, layout, page-setup and composition-information commands: each
// fills its dialog's record from the live values, runs the dialog and, on OK only, stores the
// values back (display settings also to the configuration) and has the page drawn again. A
// change of what the score file keeps marks the song edited. Window thread only.

#include <functional>
#include <gsl/pointers>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/model/songdocument.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/records/displaypreferencesargs.h"
#include "qvcore/records/layoutargs.h"

namespace qv {

class IQVContext;
class ISettingsDialogs;
class ISong;
namespace records {
struct DisplaySettings;
}  // namespace records

class SettingsCommands {
 public:
  // Tells the user why typed values were refused.
  using BadInputReporter = std::function<void(const std::string& text)>;

  // Nothing is owned.
  SettingsCommands(gsl::not_null<IQVContext*> context, gsl::not_null<ISettingsDialogs*> dialogs,
                   BadInputReporter reportBadInput);

  void CMDisplayPreferences();
  void CMLayout();
  void CMPageSetup();
  void CMCompositionInfo();

  // The division factors the layout dialog offers: "0.25", "0.5", "1", "2", "4".
  [[nodiscard]] static std::vector<std::string> DivisionFactorTexts();
  // A division-factor text as a number; empty unless the whole text is a finite decimal.
  [[nodiscard]] static std::optional<double> ParseDivisionFactor(const std::string& text);
  // The stave size step of a line gap: (gap - 50) / 25, never below 0.
  [[nodiscard]] static int StaveSizeStep(int lineGap);

 private:
  // What the score file keeps of the values these commands change.
  struct KeptValues {
    SongDocument document;
    SongSettings settings;
    bool operator==(const KeptValues&) const = default;
  };
  [[nodiscard]] KeptValues Kept() const;
  // Runs the command; when what the score file keeps changed, the song counts as edited.
  void MarkingEdits(void (SettingsCommands::*command)());

  void DisplayPreferences();
  void Layout();
  void PageSetup();
  void CompositionInfo();
  [[nodiscard]] records::DisplayPreferencesArgs MakeDisplayArgs(
      const records::DisplaySettings& display, const ISong& song) const;
  void StoreDisplayArgs(const records::DisplayPreferencesArgs& args,
                        records::DisplaySettings& display, ISong& song);
  void WriteDisplayKeys(const records::DisplaySettings& display);
  [[nodiscard]] records::LayoutArgs MakeLayoutArgs() const;
  void Refresh(bool erase);
  [[nodiscard]] bool StavesStillFit(int usableHeight, int usableBefore) const;
  void Refuse(const std::string& text);

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<ISettingsDialogs*> dialogs_;
  BadInputReporter reportBadInput_;
};

}  // namespace qv
