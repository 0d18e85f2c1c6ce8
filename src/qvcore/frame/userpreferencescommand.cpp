/*
 * Shows the user's preferences in one dialog and, once it is accepted, spreads the answers over
 * the places that hold them: the context, its control flags, the undo manager and the
 * configuration. MakeArgs gathers the current values into one record, the dialog edits that
 * record, and RefusalOf checks it before anything is stored. The conversions in MakeArgs and in
 * the Store methods are pairs, so a change to one side needs the matching change on the other. The
 * display rebuild and the notification come last, after the new values are in place.
 */
#include "qvcore/frame/userpreferencescommand.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/context/headwidth.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/frame/ipreferencesdialogs.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr const char* kLanguageKey = "Preferences.Language";
constexpr const char* kAmerican = "qvwusa";
constexpr const char* kEuropean = "qvweng";
constexpr int kAmericanChoice = 0;
constexpr int kOneBasedChoice = 1;
constexpr const char* kRestartText =
    "Changes to language settings will take effect the next time the program is started.";
constexpr int kMostRecentFiles = 15;
constexpr int kNoUndoLimit = -1;

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

UserPreferencesCommand::UserPreferencesCommand(Services services)
    : services_(std::move(services)) {}

// Both ends of the range are allowed: 15 recent files pass and 16 are refused, an undo limit of -1
// passes and -2 is refused. A negative file count must not get through, because CMUserPreferences
// casts it to std::size_t, where -1 would become a huge number.
std::string UserPreferencesCommand::RefusalOf(const records::PreferencesArgs& args) {
  if (args.mruCount < 0 || args.mruCount > kMostRecentFiles) {
    return fmt::format("The number of recent files must be from 0 to {}, not {}", kMostRecentFiles,
                       args.mruCount);
  }
  if (args.maxUndoListSize < kNoUndoLimit) {
    return fmt::format("Invalid undo list size {}", args.maxUndoListSize);
  }
  return {};
}

records::PreferencesArgs UserPreferencesCommand::MakeArgs(const std::string& language) const {
  IQVContext& context = *services_.context;
  const IConfig& config = *context.GetConfig();
  const ControlFlags& flags = context.GetControlFlags();
  // Works on a copy of the context's record: fields not overwritten below keep their stored
  // values, and a cancelled dialog changes nothing in the context.
  records::PreferencesArgs args = context.GetPreferences();
  const double factor = context.GetActiveUnitsToQvUnits();
  for (std::size_t i = 0; i < kUnits.size(); ++i) {
    // The exact comparison of doubles works for factors that StoreUnits took from the same table.
    // A factor that matches no entry leaves the index as the stored record had it.
    if (kUnits[i].pageUnits == factor) args.unitTypeIndex = static_cast<int>(i);
  }
  // Every language text other than "qvwusa", in whatever case, is shown as the second choice.
  args.languageIndex = Lower(language) == kAmerican ? kAmericanChoice : 1;
  args.audibleDrag = context.GetPlayNoteWhenDragging();
  args.snap = context.GetSnap() != 0;
  args.showHandles = context.GetShowHandles();
  args.showWarnings = !context.GetDisableWarning();
  args.useSavedLoc = config.GetBool("Preferences.OpenFilesAtLastLocation", true);
  args.printBlack = config.GetInt32("Print.AllColorsToBlack", 0) != 0;
  args.mruCount = static_cast<int>(context.GetNumFilesToDisplay());
  if (const IUndoManager* undo = context.GetUndoManager())
    args.maxUndoListSize = undo->GetUndo().GetUndoLimit();
  // StoreFlags reverses this mapping: a set flag shows as index 0 and a cleared one as index 1.
  args.patchTypeIndex = flags.oneBasedPatches ? 0 : kOneBasedChoice;
  args.trackPlayer = flags.showPlayPosition;
  args.showRecord = flags.showNotesWhileRecording;
  args.xScrollUnits = flags.ScrollerLine.x;
  args.yScrollUnits = flags.ScrollerLine.y;
  args.selectTemplateForNewFile = flags.useTemplates;
  args.useMidiForDisplay = flags.displayMidiMode;
  return args;
}

void UserPreferencesCommand::CMUserPreferences() {
  IQVContext& context = *services_.context;
  IConfig& config = *context.GetConfig();
  // Read before anything is stored and handed to both MakeArgs and StoreLanguage, so the choice is
  // compared with the language the dialog was filled from.
  const std::string language = config.GetString(kLanguageKey, kEuropean);
  records::PreferencesArgs args = MakeArgs(language);
  if (!services_.dialogs->RunPreferences(args)) return;
  // Must stay ahead of the first store, so that a refused record leaves every preference as it
  // was.
  if (const std::string refusal = RefusalOf(args); !refusal.empty()) {
    QV_LOG_WARN("preferences not changed: {}", refusal);
    services_.messageBox->Show(services_.owner, refusal, std::string(constants::kProductName),
                               kOkOnly);
    return;
  }
  context.GetPreferences() = args;
  StoreLanguage(language, args.languageIndex);
  StoreUnits(args.unitTypeIndex);
  StoreWarnings(args.showWarnings);
  config.SetBool("Preferences.OpenFilesAtLastLocation", args.useSavedLoc);
  context.SetShowHandles(args.showHandles);
  context.SetPlayNoteWhenDragging(args.audibleDrag);
  context.SetSnap(args.snap ? 1 : 0);
  // The count is set before the File menu is refreshed, since the refresh shows as many files as
  // are to be shown at that moment.
  context.SetNumFilesToDisplay(static_cast<std::size_t>(args.mruCount));
  config.SetInt32("Preferences.FileListSize", args.mruCount);
  if (services_.refreshRecentFiles) services_.refreshRecentFiles();
  if (IUndoManager* undo = context.GetUndoManager())
    undo->GetUndo().SetUndoLimit(args.maxUndoListSize);
  config.SetBool("Print.AllColorsToBlack", args.printBlack);
  StoreFlags(args);
  context.GetDisplayList().SetNeedsRebuild(true);
  FitHeadWidthToLineGap(context);
  if (IPageWindow* page = context.GetPageWindow()) page->Invalidate(false);
  // Sent after the last configuration write, so that whoever handles it finds the new values
  // there.
  services_.notifier->Notify("Config.ImportantChange", "");
}

void UserPreferencesCommand::StoreLanguage(const std::string& language, int choice) {
  const bool american = Lower(language) == kAmerican;
  // Returns when the choice agrees with the language in use, so the restart box appears only on a
  // real change. With "qvwusa" stored, choice 0 ends here, while choice 1 stores "qvweng" and
  // shows the box.
  if (american == (choice == kAmericanChoice)) return;
  services_.context->GetConfig()->SetString(kLanguageKey, american ? kEuropean : kAmerican);
  services_.messageBox->Show(services_.owner, kRestartText, std::string(constants::kProductName),
                             kOkOnly);
}

void UserPreferencesCommand::StoreUnits(int index) {
  IQVContext& context = *services_.context;
  // An index outside the table keeps the current unit, whose factor is then written to the
  // configuration again. Index 2 sets 1270.0 and "inches"; factor and name must change together.
  if (index >= 0 && static_cast<std::size_t>(index) < kUnits.size()) {
    const Unit& unit = kUnits[static_cast<std::size_t>(index)];
    context.SetActiveUnitsToQvUnits(unit.pageUnits);
    context.SetActiveUnitName(std::string(unit.name));
  }
  context.GetConfig()->SetDouble("Preferences.Units", context.GetActiveUnitsToQvUnits());
}

void UserPreferencesCommand::StoreWarnings(bool show) {
  IQVContext& context = *services_.context;
  IConfig& config = *context.GetConfig();
  // The dialog asks whether to show warnings, while the context and the configuration hold the
  // opposite, so the value is inverted for both.
  context.SetDisableWarning(!show);
  config.SetBool("Preferences.DisableWarnings", !show);
  // Switching warnings off forgets the one-time warnings already answered.
  if (!show) config.SetString("Warnings", "");
}

void UserPreferencesCommand::StoreFlags(const records::PreferencesArgs& args) {
  ControlFlags& flags = services_.context->GetControlFlags();
  flags.allColoursToBlack = args.printBlack;
  flags.oneBasedPatches = args.patchTypeIndex != kOneBasedChoice;
  flags.showPlayPosition = args.trackPlayer;
  flags.showNotesWhileRecording = args.showRecord;
  flags.ScrollerLine = {args.xScrollUnits, args.yScrollUnits};
  flags.useTemplates = args.selectTemplateForNewFile;
  flags.displayMidiMode = args.useMidiForDisplay;
}

}  // namespace qv
