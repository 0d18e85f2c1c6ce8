/*
 * Runs the four settings dialogs and puts their answers into the display settings, the context,
 * the page size and the song. Each command follows the same path: fill an argument record from the
 * current values, run the dialog, check or clamp the answer, then store it. The public commands go
 * through MarkingEdits, which compares the kept values before and after and marks the document
 * only on a real difference. Layout and page setup refuse bad input as a whole before changing
 * anything, whereas the display preferences pull numbers into range.
 */
#include "qvcore/frame/settingscommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "common/log.h"
#include "qvcore/context/headwidth.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/frame/isettingsdialogs.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/imusictool.h"
#include "qvcore/view/itoolholder.h"

namespace qv {
namespace {

// A display setting typed as a number: its field, the dialog's field and the range kept.
struct ClampedSetting {
  // The configuration key the value is written under.
  const char* key;
  // Pointers to members let the same table drive filling the dialog, storing its answer and
  // writing the configuration.
  std::int32_t records::DisplaySettings::*field;
  int records::DisplayPreferencesArgs::*arg;
  // Both ends of the range are allowed values.
  int low;
  int high;
};

using D = records::DisplaySettings;
using A = records::DisplayPreferencesArgs;

// A new numeric setting needs only a row here to be shown, clamped and saved. With the first row,
// a typed 25 is stored as 20 and -3 as 0.
constexpr ClampedSetting kClampedSettings[] = {
    {"Display.BarLineThickness", &D::barLineThickness, &A::barLineThickness, 0, 20},
    {"Display.StaveLineThickness", &D::staveLineThickness, &A::staveLineThickness, 0, 10},
    {"Display.LedgerLineThickness", &D::ledgerLineThickness, &A::ledgerLineThickness, 0, 10},
    {"Display.StemLineThickness", &D::stemLineThickness, &A::stemLineThickness, 0, 10},
    {"Display.SpaceAfterBarLine", &D::spaceAfterBarLine, &A::barStartBufferSpace, 0, 500},
    {"Display.SpaceBeforeBarLine", &D::spaceBeforeBarLine, &A::barEndBufferSpace, 0, 500},
    {"Display.DefaultBeamExtension", &D::defaultBeamExtension, &A::defaultBeamExtension, 0, 20},
    {"Display.MinBeamExtension", &D::minBeamExtension, &A::minBeamExtension, 0, 20},
    {"Display.MaxBeamExtension", &D::maxBeamExtension, &A::maxBeamExtension, 0, 20},
    {"Display.CurveAccuracy", &D::curveAccuracy, &A::curvePrecision, 0, 100},
    {"Display.MinimumRegionSpan", &D::minimumRegionSpan, &A::minimumRegionSpan, 0, 960},
};

// The switches kept as 0 or 1.
struct SwitchSetting {
  // The configuration key; the setting is written there as a 32-bit integer, not as a bool.
  const char* key;
  std::int32_t records::DisplaySettings::*field;
  bool records::DisplayPreferencesArgs::*arg;
};

constexpr SwitchSetting kSwitchSettings[] = {
    {"Display.LayoutMarks", &D::layoutMarks, &A::layoutMarks},
    {"Display.UseSquareTriplets", &D::useSquareTriplets, &A::squareTriplets},
    {"Display.CancelKeySignatures", &D::cancelKeySignatures, &A::cancelKeySignatures},
};

// The midiEvents field holds three cases in one number: -1 shows none, 128 shows all, and a value
// below 128 shows that single event.
constexpr std::int32_t kNoMidiEvents = -1;
constexpr std::int32_t kAllMidiEvents = 128;
constexpr int kAllEventsChoice = 0;
constexpr int kSingleEventChoice = 1;
// These are values of barNumberType. Type 3 uses the interval and type 4 the custom text; the
// other types use neither.
constexpr int kEveryNthBar = 3;
constexpr int kCustomBarNumbers = 4;

}  // namespace

SettingsCommands::SettingsCommands(gsl::not_null<IQVContext*> context,
                                   gsl::not_null<ISettingsDialogs*> dialogs,
                                   BadInputReporter reportBadInput)
    : context_(context), dialogs_(dialogs), reportBadInput_(std::move(reportBadInput)) {}

void SettingsCommands::CMDisplayPreferences() {
  // Wrapped like the other three commands, so the work itself never has to decide whether the
  // document was edited.
  MarkingEdits(&SettingsCommands::DisplayPreferences);
}
void SettingsCommands::CMLayout() { MarkingEdits(&SettingsCommands::Layout); }
void SettingsCommands::CMPageSetup() { MarkingEdits(&SettingsCommands::PageSetup); }
void SettingsCommands::CMCompositionInfo() { MarkingEdits(&SettingsCommands::CompositionInfo); }

SettingsCommands::KeptValues SettingsCommands::Kept() const {
  const auto song = context_->GetSong();
  // Without a song, default settings stand in, so two calls can still be compared.
  return {CurrentSongDocument(*context_), song ? song->GetSettings() : SongSettings{}};
}

void SettingsCommands::MarkingEdits(void (SettingsCommands::*command)()) {
  // Must be taken before the command runs. It holds copies, so the command's changes to the song's
  // settings do not reach it.
  const KeptValues before = Kept();
  (this->*command)();
  // Comparing values means that a cancelled, refused or unchanged dialog leaves the document
  // unmarked, as does changing something that is not among the kept values.
  if (Kept() != before) MarkDocumentEdited(*context_);
}

// --- Display preferences

records::DisplayPreferencesArgs SettingsCommands::MakeDisplayArgs(
    const records::DisplaySettings& display, const ISong& song) const {
  records::DisplayPreferencesArgs args;
  // Values are shown as they stand; the range is applied only when the answer is stored.
  for (const ClampedSetting& setting : kClampedSettings) args.*setting.arg = display.*setting.field;
  for (const SwitchSetting& setting : kSwitchSettings)
    args.*setting.arg = display.*setting.field != 0;
  args.useOldFonts = display.useOldFonts;
  args.tabMatrix = display.showTabBodies;
  const std::int32_t events = display.midiEvents;
  args.showMidiEvents = events >= 0;
  // Splits the one number into the dialog's fields: 60 gives the single choice with event 60, 128
  // gives the choice of all events, and -1 gives that same choice with showing turned off.
  const bool single = events >= 0 && events < kAllMidiEvents;
  args.midiEventsChoice = single ? kSingleEventChoice : kAllEventsChoice;
  args.singleMidiEvent = single ? events : 0;
  const SongSettings& settings = song.GetSettings();
  args.startBarNumber = settings.startBarNumber;
  args.numberFromBar = settings.numberFromBar;
  args.barNumberType = settings.barNumberType;
  // The stored interval counts only for its own type. For the others the dialog starts at 2, the
  // smallest interval accepted.
  args.barNumberInterval = settings.barNumberType == kEveryNthBar ? settings.barNumberInterval : 2;
  args.customBarNumbers =
      settings.barNumberType == kCustomBarNumbers ? settings.customBarNumbers : "";
  return args;
}

void SettingsCommands::StoreDisplayArgs(const records::DisplayPreferencesArgs& args,
                                        records::DisplaySettings& display, ISong& song) {
  for (const ClampedSetting& setting : kClampedSettings) {
    display.*setting.field = std::clamp(args.*setting.arg, setting.low, setting.high);
  }
  SongSettings& settings = song.GetSettings();
  settings.startBarNumber = args.startBarNumber;
  settings.numberFromBar = args.numberFromBar;
  // A type outside 0 to 4 is stored as 0 instead of being refused.
  const bool knownType = args.barNumberType >= 0 && args.barNumberType <= kCustomBarNumbers;
  settings.barNumberType = knownType ? args.barNumberType : 0;
  // The interval and the custom text are stored only with their own type, so switching to another
  // type keeps the earlier values in the song. An interval of 1 becomes 2, and 1000 becomes 999.
  if (settings.barNumberType == kEveryNthBar) {
    settings.barNumberInterval = std::clamp(args.barNumberInterval, 2, 999);
  } else if (settings.barNumberType == kCustomBarNumbers) {
    settings.customBarNumbers = args.customBarNumbers;
  }
  // Showing turned off wins over the choice. A single event is held to 1 to 127, so a typed 200
  // becomes 127 and cannot be mistaken for the 128 that means all.
  display.midiEvents = !args.showMidiEvents ? kNoMidiEvents
                       : args.midiEventsChoice == kAllEventsChoice
                           ? kAllMidiEvents
                           : std::clamp(args.singleMidiEvent, 1, 127);
  for (const SwitchSetting& setting : kSwitchSettings)
    display.*setting.field = args.*setting.arg ? 1 : 0;
  display.useOldFonts = args.useOldFonts;
  display.showTabBodies = args.tabMatrix;
}

void SettingsCommands::WriteDisplayKeys(const records::DisplaySettings& display) {
  IConfig& config = *context_->GetConfig();
  // Reads the settings and not the dialog's answer, so the configuration gets the clamped values.
  for (const ClampedSetting& setting : kClampedSettings)
    config.SetInt32(setting.key, display.*setting.field);
  config.SetInt32("Display.MidiEvents", display.midiEvents);
  for (const SwitchSetting& setting : kSwitchSettings)
    config.SetInt32(setting.key, display.*setting.field);
  config.SetBool("Display.UseOldFonts", display.useOldFonts);
  // Written as a tribool because the setting has a third, undecided state that a bool would lose.
  config.SetTribool("Display.ShowTabBodies", display.showTabBodies);
}

void SettingsCommands::DisplayPreferences() {
  const auto song = context_->GetSong();
  if (!song) return;
  records::DisplaySettings& display = context_->GetDisplaySettings();
  records::DisplayPreferencesArgs args = MakeDisplayArgs(display, *song);
  if (!dialogs_->RunDisplayPreferences(args)) return;
  // Storing comes first: the keys, the offset function and the redraw below all work from the
  // stored settings.
  StoreDisplayArgs(args, display, *song);
  WriteDisplayKeys(display);
  // The argument is negated because the display keeps the opposite choice, the old fonts.
  FontUtils::SelectOffsetFunction(!display.useOldFonts);
  Refresh(false);
}

// --- Layout

std::vector<std::string> SettingsCommands::DivisionFactorTexts() {
  std::vector<std::string> texts;
  // Doubling gives 0.25, 0.5, 1, 2 and 4. Powers of two are exact in a double, so the last
  // comparison takes in 4 reliably.
  for (double factor = 0.25; factor <= 4; factor *= 2) texts.push_back(fmt::format("{}", factor));
  return texts;
}

std::optional<double> SettingsCommands::ParseDivisionFactor(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars ignores the locale and takes neither leading spaces nor a plus sign, so " 2" and
  // "+2" are refused.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The stop position must be the end of the text, which refuses "2x". The finite test is needed
  // because from_chars also reads "inf" and "nan" as numbers.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || value <= 0) {
    return std::nullopt;
  }
  return value;
}

int SettingsCommands::StaveSizeStep(int lineGap) {
  // The reverse of the sum in Layout, which multiplies the step and adds the smallest gap. The
  // division drops a remainder, and a gap below the smallest gives step 0.
  return std::max((lineGap - records::kSmallestLineGap) / records::kLineGapStep, 0);
}

records::LayoutArgs SettingsCommands::MakeLayoutArgs() const {
  records::LayoutArgs args;
  args.widthFactor = context_->GetWidthFactor();
  args.triplets = context_->GetUseTriplets();
  args.matchNote = context_->GetDivisionsMatchNote();
  args.adjustNoteLengths = context_->GetAdjustNoteLengths();
  args.crotchetDuration = context_->GetCrotchetDuration();
  args.divisionFactors = DivisionFactorTexts();
  for (std::size_t i = 0; i < args.divisionFactors.size(); ++i) {
    // Exact comparison works for the listed factors, which survive the trip through text
    // unchanged. A current factor that is not in the list selects nothing, and the index keeps its
    // default.
    if (ParseDivisionFactor(args.divisionFactors[i]) == context_->GetDivisionFactor()) {
      args.divisionFactorIndex = static_cast<int>(i);
    }
  }
  args.staveSizeStep = StaveSizeStep(context_->GetLineGap());
  args.ticksPerDivision = context_->GetTicksPerDivision();
  args.crotchetTicks = context_->GetCrotchetDuration();
  args.unitsFactor = context_->GetActiveUnitsToQvUnits();
  args.unitName = context_->GetActiveUnitName();
  return args;
}

void SettingsCommands::Layout() {
  records::LayoutArgs args = MakeLayoutArgs();
  if (!dialogs_->RunLayout(args)) return;
  // The index comes back from the dialog, so it is checked against the list. Out of range it gives
  // an empty text, which the parser refuses like any other bad factor.
  const bool chosen =
      args.divisionFactorIndex >= 0 &&
      static_cast<std::size_t>(args.divisionFactorIndex) < args.divisionFactors.size();
  const std::string factorText =
      chosen ? args.divisionFactors[static_cast<std::size_t>(args.divisionFactorIndex)] : "";
  const auto factor = ParseDivisionFactor(factorText);
  // All the checks stand before the first setter, so a refused layout leaves every value as it
  // was.
  if (!factor) return Refuse(fmt::format("Invalid division factor \"{}\"", factorText));
  if (args.widthFactor <= 0)
    return Refuse(fmt::format("Invalid width factor {}", args.widthFactor));
  if (args.staveSizeStep < 0)
    return Refuse(fmt::format("Invalid stave size {}", args.staveSizeStep));
  if (args.ticksPerDivision <= 0) {
    return Refuse(fmt::format("Invalid ticks per division {}", args.ticksPerDivision));
  }
  context_->SetWidthFactor(args.widthFactor);
  context_->SetUseTriplets(args.triplets);
  context_->SetAdjustNoteLengths(args.adjustNoteLengths);
  // Step 0 gives the smallest line gap, and each further step adds kLineGapStep.
  context_->SetLineGap(args.staveSizeStep * records::kLineGapStep + records::kSmallestLineGap);
  context_->SetTicksPerDivision(args.ticksPerDivision);
  // Turned on, the divisions follow the chosen note from now on.
  context_->SetDivisionsMatchNote(args.matchNote);
  context_->GetDisplayList().SetNeedsRebuild(true);
  context_->SetDivisionFactor(*factor);
  // The tool's saved background was taken under the old layout, so it is set up again.
  if (const auto tool = CurrentToolOf(*context_)) tool->InitSavedBackground();
  if (IPageWindow* page = context_->GetPageWindow()) page->Invalidate(false);
  // Has to follow SetLineGap, since it fits the head width to the gap now in force.
  FitHeadWidthToLineGap(*context_);
}

// --- Page setup

void SettingsCommands::PageSetup() {
  IPageSize& pageSize = context_->GetPageSize();
  const geom::Size<int> paper = pageSize.GetPaperSize();
  const geom::Rect<int> margins = pageSize.GetMargins();
  // The dialog works in units half the size of the page's, so values are doubled here and halved
  // on the way back. A width of 100 shows as 200, and a typed 201 is stored as 100. The
  // initializers are positional and must keep the order of the record's fields.
  records::PageSetupArgs args{2 * paper.width, 2 * paper.height,  2 * margins.left,
                              2 * margins.top, 2 * margins.right, 2 * margins.bottom};
  if (!dialogs_->RunPageSetup(args)) return;
  // Margins may be zero but must leave some paper between them: left 60 and right 40 on a width of
  // 100 is refused.
  if (args.paperWidth <= 0 || args.paperHeight <= 0 ||
      std::min({args.marginLeft, args.marginTop, args.marginRight, args.marginBottom}) < 0 ||
      args.marginLeft + args.marginRight >= args.paperWidth ||
      args.marginTop + args.marginBottom >= args.paperHeight) {
    return Refuse("Invalid page size or margins");
  }
  // Halved to match the page's own units, in which the former height is passed below. A height of
  // 800 with margins of 50 and 50 gives 350.
  const int usable = (args.paperHeight - args.marginTop - args.marginBottom) / 2;
  if (!StavesStillFit(usable, paper.height - margins.top - margins.bottom)) {
    return Refuse("Invalid page size or margins: a stave would not fit between the margins");
  }
  pageSize.SetPaperSize({args.paperWidth / 2, args.paperHeight / 2});
  pageSize.SetMargins(
      {args.marginLeft / 2, args.marginTop / 2, args.marginRight / 2, args.marginBottom / 2});
  // The paper itself may have changed size, so the window is erased as well, unlike after the
  // display preferences.
  Refresh(true);
}

// --- Composition information

void SettingsCommands::CompositionInfo() {
  const auto song = context_->GetSong();
  if (!song) return;
  // The initializers are positional, so their order must match the fields of InformationArgs.
  records::InformationArgs args{context_->GetSongTitle(),           context_->GetComposer(),
                                context_->GetUserString1(),         context_->GetUserString2(),
                                context_->GetUserString3(),         context_->GetCopyright(),
                                song->GetSettings().startPageNumber};
  if (!dialogs_->RunInformation(args)) return;
  context_->SetSongTitle(args.songTitle);
  context_->SetComposer(args.composer);
  context_->SetUserString1(args.userString1);
  context_->SetUserString2(args.userString2);
  context_->SetUserString3(args.userString3);
  context_->SetCopyright(args.copyright);
  // The start page number belongs to the song's settings, while the texts above are kept by the
  // context.
  song->GetSettings().startPageNumber = args.startPageNumber;
}

void SettingsCommands::Refresh(bool erase) {
  // Marked before the window is invalidated, so that the repaint finds the list due for a rebuild.
  context_->GetDisplayList().SetNeedsRebuild(true);
  if (IPageWindow* page = context_->GetPageWindow()) page->Invalidate(erase);
}

// A page the song's staves fit keeps them fitting; one they already overflow may change.
bool SettingsCommands::StavesStillFit(int usableHeight, int usableBefore) const {
  const auto song = context_->GetSong();
  if (!song) return true;
  constexpr auto kScreen = graphics::OutputDeviceType::Display;
  const int gap = context_->GetLineGap();
  const auto groups = [&](int usable) {
    // Both heights are measured with the same staves and line gap, so only the page makes a
    // difference. No groups means that the staves do not fit.
    return bl::StaveListUtils::StaveExtents(song->GetStaves(), usable, gap, kScreen).groups;
  };
  // Going from 2 groups to 0 is refused. Going from 0 to 0 is allowed, since otherwise a page that
  // is already too small could not be changed in steps.
  return groups(usableHeight) > 0 || groups(usableBefore) == 0;
}

void SettingsCommands::Refuse(const std::string& text) {
  QV_LOG_WARN("settings not changed: {}", text);
  // The reporter may be empty; the refusal is then only logged.
  if (reportBadInput_) reportBadInput_(text);
}

}  // namespace qv
