/*
 * Implements the object that start-up fills and the rest of the program asks for the song, its
 * views, the fonts and the settings. Init runs the loading steps in a fixed order: the
 * configuration and the borrowed services come first, because later steps read them, and the
 * listener starts last. Until a step has run, its getter throws std::logic_error, returns null or
 * gives a default, depending on the member. Setters that publish compare first, store, then
 * notify, so an unchanged value causes no message. The destructor stops the listener before
 * anything is released.
 */
#include "qvcore/context/qvcontext.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "common/log.h"
#include "common/loglines.h"
#include "notifier/inotifier.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/gdiconstants.h"
#include "qvcore/context/contextstatedump.h"
#include "qvcore/context/server.h"
#include "qvcore/context/stavetitleposition.h"
#include "qvcore/context/supportcheck.h"
#include "qvcore/context/supportfilelocator.h"
#include "qvcore/context/versionnumber.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/pagetextmeasure.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/rulerconstructor.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/song.h"
#include "qvcore/model/songdocument.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/records/layoutargs.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "qvcore/view/imusictoolmanager.h"
#include "supportfiles/fontsymbolmapreader.h"
#include "supportfiles/supportfiles.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// Length of the identity map the constructor builds; LoadSupportFiles replaces that map with one
// as long as the record list it loaded.
constexpr std::size_t kRecordPatchCount = 129;
// SetProductName appends this to the stored name, so it appears in the window title as well as in
// GetProductName.
constexpr const char* kProductSuffix = " - Not For Resale Beta Version 4.0";
constexpr unsigned kTitleFileNameLimit = 25;

// Bits of "Debug.FileNewTest" that SetupNewDocument reads.
constexpr std::int32_t kResetViews = 16;
// The fallback 65535 has all three bits set. A stored 48 (16 + 32) would reset the views and add
// the opening globals but leave the current page as it was.
constexpr std::int32_t kDefaultGlobals = 32;
constexpr std::int32_t kFirstPage = 64;
// Used by LoadLimits when the key is absent or below the minimum; until LoadLimits runs, the field
// holds its own initial 120.
constexpr std::int32_t kDefaultCrotchet = 240;
constexpr std::int32_t kShortestCrotchet = 1;

// Each entry names its own patch until the record-patch list is read.
RecordPatchMap IdentityRecordPatches() {
  RecordPatchMap map(kRecordPatchCount);
  for (std::size_t i = 0; i < map.size(); ++i) map[i].patch = static_cast<std::uint16_t>(i);
  return map;
}

// Turns a null owned object into a logic_error that names it, instead of a null dereference. The
// pointer is const but the object is not, so const members can hand out a mutable reference
// through it.
template <typename T>
T& Require(const std::unique_ptr<T>& object, const char* name) {
  if (!object)
    throw std::logic_error(fmt::format("context: {} used before start-up made it", name));
  return *object;
}

const char* BoolText(bool value) { return value ? "true" : "false"; }

// For each record-list entry the first patch of the same name, else its own number.
RecordPatchMap BuildRecordPatchMap(const std::vector<std::string>& records,
                                   const std::vector<std::string>& patches) {
  // The result has one entry for each record name, so its length follows the record list and not
  // the patch list.
  RecordPatchMap map(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The comparison is exact, case included. With records {"Oboe", "Flute"} and patches {"Flute",
    // "Harp"}, "Oboe" is not found and keeps its index 0, while "Flute" is found first at 0 and
    // also becomes 0.
    const auto found = std::ranges::find(patches, records[i]);
    const std::size_t patch =
        found == patches.end() ? i : static_cast<std::size_t>(found - patches.begin());
    map[i].patch = static_cast<std::uint16_t>(patch);
  }
  return map;
}

// Shared by SetupNewDocument and LoadStaveTitleSettings so that both read the key with the same
// fallback, "Above".
int ConfiguredTitlePosition(const IConfig& config) {
  return static_cast<int>(
      StaveTitlePositionFromText(config.GetString("Layout.StaveTitlePosition", "Above")));
}

// The unit shown for the "Preferences.Units" factor (page units per unit), compared exactly.
std::string UnitName(double unitsPerUnit) {
  // With a page unit of 0.02 mm, 500 units make 10 mm and 1270 make 25.4 mm. The rounded factors
  // must match to the last digit: 211.6667 gives picas, but 211.66667 falls through to "mm", as
  // does the usual 50.
  if (unitsPerUnit == 500.0) return "cm";
  if (unitsPerUnit == 1270.0) return "inches";
  if (unitsPerUnit == 211.6667) return "picas";
  if (unitsPerUnit == 17.63889) return "points";
  return "mm";
}

}  // namespace

// The record-patch map is usable from the start; the other objects wait for MakeOwnedObjects and
// the steps after it.
QVContext::QVContext() : recordPatchList_(IdentityRecordPatches()) {}

// The order matters. The listener's thread is joined first, so no remote text arrives during
// destruction; then the status subscription, whose handler holds this, is cut. The configuration
// goes while the other members still exist, because it was given a pointer to this context.
QVContext::~QVContext() {
  StopServer();
  playerStatusConnection_.disconnect();
  configuration_.reset();
}

std::map<std::string, std::string> QVContext::DumpState() const {
  return ContextStateDump::Dump(*this);
}

IDisplayList& QVContext::GetDisplayList() { return Require(displayList_, "display list"); }

void QVContext::LoadConfiguration() {
  Require(configuration_, "configuration").LoadConfiguration();
}

// Takes the scale as a fraction, scale over divisor: 150 and 100 give 1.5. The result is held
// within the display settings' limits once those exist, and listeners hear of it only if the zoom
// really changed.
void QVContext::SetZoomScale(std::optional<double> scale, int divisor) {
  // No divisor or no number: no NaN or infinite scale reaches the view.
  if (!scale || divisor == 0 || !std::isfinite(*scale)) return;
  double value = *scale / static_cast<double>(divisor);
  if (displayIni_) {
    // The limits are stored as percentages while the zoom is a factor, so a maximum of 400 becomes
    // 4.0.
    const double maximum = displayIni_->maximumZoom / 100.0;
    const double minimum = displayIni_->minimumZoom / 100.0;
    if (value > maximum) {
      value = maximum;
    } else if (value < minimum) {
      value = minimum;
    }
  }
  // Compared after the limits are applied: asking for more than the maximum while already at it
  // changes nothing and sends nothing.
  if (value == zoomScale_) return;
  zoomScale_ = value;
  if (notifier_) notifier_->Notify("Zoom.Scale", fmt::format("{:f}", value));
}

records::EditState& QVContext::GetEditState() {
  return Require(stateFactory_, "state factory").GetEditState();
}

void QVContext::SetCurrentGuitarTab(GuitarTabDefinition* tab) {
  if (tab != currentGuitarTab_) currentGuitarTab_ = tab;
}

// Stores any value given, without a lower bound; LoadLimits is where the value is kept at 1 or
// more.
void QVContext::SetTicksPerDivision(Tick ticks) {
  Publish(ticksPerDivision_, ticks, "Context.TicksPerDivision", fmt::format("{0}", ticks));
}

// An empty path means that InitConfiguration has not run yet.
fs::path QVContext::GetConfigFileName() const {
  return configuration_ ? configuration_->GetConfigFileName() : fs::path{};
}

// Null when there is no tool manager, which start-up permits; SelectTool then does nothing.
std::shared_ptr<IMusicTool> QVContext::GetCurrentTool() {
  return toolManager_ ? toolManager_->GetCurrentTool() : nullptr;
}

void QVContext::SelectTool(int toolId) {
  if (toolManager_) toolManager_->SelectTool(toolId);
}

const IFont& QVContext::GetFont() const { return Require(staveFont_, "stave font"); }

// Checked by hand because page_ is a shared_ptr and Require takes a unique_ptr.
IPageSize& QVContext::GetPageSize() {
  if (!page_) throw std::logic_error("context: page size used before start-up made it");
  return *page_;
}

PageDetails& QVContext::GetPageDetails() { return Require(pageDetails_, "page details"); }

Layout& QVContext::GetLayout() { return Require(layout_, "layout"); }

// The layout itself serves as the page measure, so this throws until MakePageDetailsAndLayout has
// run.
const IPageMeasure& QVContext::GetPageMeasure() { return GetLayout(); }

// Falls back to the context's own default flags until the configuration has made its flags. Fetch
// the reference afresh after InitConfiguration: one taken earlier still refers to the defaults,
// and changes made through it are not seen by later callers.
ControlFlags& QVContext::GetControlFlags() const {
  ControlFlags* loaded = configuration_ ? configuration_->GetControlFlags() : nullptr;
  return loaded != nullptr ? *loaded : defaultFlags_;
}

// The field is stored before the notification, so a subscriber that calls the getter sees the new
// value. Without a notifier the value is still stored. The caller builds the text, and must derive
// it from the same value.
template <typename T>
void QVContext::Publish(T& field, T value, const char* topic, const std::string& text) {
  if (field == value) return;
  field = value;
  if (notifier_) notifier_->Notify(topic, text);
}

void QVContext::PublishBool(bool& field, bool value, const char* topic) {
  Publish(field, value, topic, BoolText(value));
}

// Only mode 1 is announced as "true". A change from 0 to another mode such as 2 is stored and
// announced as "false", so a subscriber that needs the mode must call GetSnap.
void QVContext::SetSnap(int mode) { Publish(snap_, mode, "Context.Snap", BoolText(mode == 1)); }

void QVContext::SetDivisionsMatchNote(bool match) {
  PublishBool(doDivisionsMatchNote_, match, "Context.DivisionsMatchNote");
}

void QVContext::SetAdjustNoteLengths(bool adjust) {
  PublishBool(adjustNoteLengths_, adjust, "Context.AdjustNoteLengths");
}

void QVContext::SetPlayNoteWhenDragging(bool play) {
  PublishBool(playNoteWhenDragging_, play, "Context.PlayNoteWhenDragging");
}

void QVContext::SetShowHandles(bool show) {
  PublishBool(showHandles_, show, "Context.ShowHandles");
}

void QVContext::SetUseTriplets(bool use) { PublishBool(useTriplets_, use, "Context.UseTriplets"); }

// Does not go through Publish, whose equality test is false for a NaN and would therefore store
// it.
void QVContext::SetDivisionFactor(double factor) {
  // A NaN is neither less nor greater, so it never replaces the factor.
  if (!(factor < divisionFactor_ || factor > divisionFactor_)) return;
  divisionFactor_ = factor;
  if (notifier_) notifier_->Notify("Context.DivisionFactor", fmt::format("{:f}", factor));
}

records::DisplaySettings& QVContext::GetDisplaySettings() {
  return Require(displayIni_, "display settings");
}

const ResourceStrings& QVContext::GetResourceStrings() const {
  return Require(resourceStrings_, "resource strings");
}

// Throws before InitConfiguration instead of returning null.
std::shared_ptr<IConfig> QVContext::GetConfig() const {
  if (!configuration_) ThrowConfigBeforeInit();
  return configuration_->GetConfig();
}

// The shared_ptr behind this reference is a temporary, so the reference is good only while another
// owner keeps the configuration object alive. Use it within a call and do not store it.
IConfig& QVContext::Config() const { return *GetConfig(); }

// Load hands back the sets that failed, and the loop only reports them. The set's type is used as
// an index into kSets, so that table must stay in the order of the type's values.
void QVContext::LoadFilters() {
  for (const auto& [type, error] : filters_.Load(Config())) {
    QV_LOG_WARN("filter set {} unreadable ({}); its defaults are used",
                FilterList::kSets[static_cast<std::size_t>(type)].name, error.description);
  }
}

void QVContext::SaveFilters() { filters_.Save(Config()); }

// The song is stored before its document data is taken over, so code reached through the context
// already sees the new song. A null song clears the current one and leaves titles, pages and fonts
// as they were.
void QVContext::SetSong(std::shared_ptr<ISong> song) {
  song_ = std::move(song);
  if (song_) TakeSongDocument(*this, *song_);
}

// Replaces the song and resets the document's texts and view settings. The configuration and the
// undo manager are required and throw when absent, before anything has changed; the display list,
// layout and page details are skipped if not made yet.
void QVContext::SetupNewDocument() {
  IConfig& config = Config();
  IUndoManager* undoManager = &Require(undoManager_, "undo manager");
  const std::int32_t steps = config.GetInt32("Debug.FileNewTest", 65535);
  auto song = MakeSong(this, notifier_, undoManager, config, crotchetDuration_);
  song_ = song;
  if ((steps & kResetViews) != 0) {
    if (displayList_) displayList_->Flush();
    if (layout_) layout_->Clear();
  }
  // From index 0, so no page details worked out for the previous song remain in use.
  if (pageDetails_) pageDetails_->InvalidateFrom(0);
  // A new document opens in 4/4 at tempo 120, unlike the first song of a run, which takes these
  // from the control flags.
  if ((steps & kDefaultGlobals) != 0) AddOpeningGlobals(song, 4, 4, 120);
  if ((steps & kFirstPage) != 0) currentPage_ = 1;
  songTitle_ = "Untitled Composition";
  composer_.clear();
  userString1_.clear();
  userString2_.clear();
  userString3_.clear();
  copyright_.clear();
  // Written straight to the field: no "Zoom.Scale" message goes out and the limits of SetZoomScale
  // are not consulted.
  zoomScale_ = 1.0;
  // When the setting is on, the division becomes a whole crotchet, not the crotchet divided by
  // "Limits.DivisionGap" as in LoadLimits. When it is off, gap, width and division carry over from
  // the previous document.
  if (config.GetBool("Files.ReadDivisionSetting", true)) {
    lineGap_ = records::kDefaultLineGap;
    widthFactor_ = 100;
    SetTicksPerDivision(crotchetDuration_);
  }
  titlePosition_ = ConfiguredTitlePosition(config);
}

void QVContext::SaveColours() { colours_.Save(Config()); }

std::size_t QVContext::GetDisplayObjectCount() const {
  return displayList_ ? displayList_->GetObjectCount() : 0;
}

// Returns the mode that was in force, so a caller can put it back afterwards.
int QVContext::SetEditMode(int mode) { return std::exchange(editMode_, mode); }

// Builds the context's own font from the given one's description, so the caller keeps its object.
// A null pointer fails the cast as well and leaves the old font in place. On success the old font
// is destroyed, and references obtained from GetFont end with it.
void QVContext::SetFont(IFont* font) {
  const auto* stave = dynamic_cast<const Font*>(font);
  if (stave == nullptr) {
    QV_LOG_ERROR("stave font not replaced: the given font is no stave font");
    return;
  }
  staveFont_ = std::make_unique<Font>(stave->GetDescription());
}

// Announced by property type, not by a topic string as the other published settings are.
void QVContext::SetLineGap(int lineGap) {
  if (lineGap == lineGap_) return;
  lineGap_ = lineGap;
  if (notifier_) notifier_->Notify(PropertyType::LineGap);
}

// A real change is also written to the key that LoadStaveTitleSettings reads, so the configuration
// must be loaded by then.
void QVContext::SetTitlePosition(int position) {
  if (position == titlePosition_) return;
  titlePosition_ = position;
  Config().SetString("Layout.StaveTitlePosition", StaveTitlePositionText(position));
}

void QVContext::SetRepeatStaveTitles(bool repeat) {
  if (repeat == repeatStaveTitlesEachPage_) return;
  repeatStaveTitlesEachPage_ = repeat;
  Config().SetBool("Layout.RepeatStaveTitlesEachPage", repeat);
}

// Going from 8 to 0 empties the field and stores 0, which LoadStaveTitleSettings reads back as
// empty; 0 on an already empty field writes nothing.
void QVContext::SetShortStaveTitleLength(int length) {
  // 0 asks for the whole title, which an empty field and a stored 0 both mean.
  if (length == showFirstNCharsStaveTitleAfterPage1_.value_or(0)) return;
  showFirstNCharsStaveTitleAfterPage1_ = length == 0 ? std::nullopt : std::optional<int>(length);
  Config().SetInt32("Layout.LengthShortStaveTitles", length);
}

// The new record is copied before the old one is released, so passing the context's own defaults
// works. A pointer kept from GetStaveDefaults is stale afterwards.
void QVContext::SetStaveDefaults(const records::AddStaveArgs& defaults) {
  addStave_ = std::make_unique<records::AddStaveArgs>(defaults);
}

// With allMidiOutput set, single notes go to the player's device; otherwise they have a device of
// their own.
int QVContext::GetNotePlayDevice() const {
  const ControlFlags& flags = GetControlFlags();
  return static_cast<int>(flags.allMidiOutput ? flags.playerDevice : flags.notePlayerDevice);
}

// Cuts after the last separator of either kind, whatever the platform, and keeps the extension:
// "songs/trio.txt" gives "trio.txt". A name without a separator comes back whole.
fs::path QVContext::GetSongFileBaseName() const {
  const std::string name = songFileName_.string();
  const auto slash = name.find_last_of("\\/");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string QVContext::GetTitleText() const {
  return quavermintName_ + " - " +
         StringUtils::Abbreviate(songFileName_.string(), kTitleFileNameLimit);
}

// Pass the bare name: GetProductName returns it with the suffix, and storing that again would
// append the suffix twice.
void QVContext::SetProductName(const std::string& name) { quavermintName_ = name + kProductSuffix; }

void QVContext::InsertNewStave(IPageWindow* window, int clefType,
                               const std::string& operationName) {
  // Checked before the undo operation is opened, so a refused call leaves no empty operation
  // behind.
  if (GetPlayerStatus() == static_cast<int>(PlayerStatus::Playing)) return;
  if (!song_) throw std::logic_error("context: no song to add a stave to");
  IUndoManager* undoManager = &Require(undoManager_, "undo manager");
  const records::AddStaveArgs& defaults = Require(addStave_, "stave defaults");
  // Must precede the additions below, so that stave and clef fall into this operation and are
  // undone together.
  song_->StartNewOperation(operationName, kUndoableOperation);
  // Without rulers there is no page laid out yet, so page 1 is prepared for the display first.
  if (!GetLayout().HasRulers()) GetPageDetails().GotoPage(graphics::OutputDeviceType::Display, 1);
  auto [stave, clef, keySig] =
      MakeStave(this, song_, notifier_, undoManager, clefType, defaults.spaceAbove,
                defaults.spaceBelow, bl::StaveListUtils::MakeDefaultName(song_->GetStaves()), true,
                true, 1, 0, true, true, false, false);
  // This Add takes no undo manager, unlike the one for the clef, which is why the stave is
  // registered by hand further down. Its default name was made from the list before it joined.
  bl::StaveListUtils::Add(song_->GetStaves(), notifier_, stave);
  // The clef goes in once; the new stave's key of C shows nothing and is not added.
  bl::ListUtils::Add(song_->GetKeySigList(), notifier_, undoManager, clef, kAddReplaceEquivalent);
  // Registered only if this operation has not recorded the stave already and undo is switched on.
  if (!stave->ChangedInOperation(undoManager->GetOperation()) && undoManager->IsEnabled()) {
    undoManager->GetUndo().Register(stave, nullptr, "");
  }
  GetDisplayList().SetNeedsRebuild(true);
  if (window != nullptr) window->Invalidate(false);
}

io::FolderManager& QVContext::GetFolderManager() {
  if (folderManager_ == nullptr) {
    throw std::logic_error("context: folder manager used before start-up gave it");
  }
  return *folderManager_;
}

// The order of the calls is part of the contract: each step may use what earlier ones made. When
// adding a step, place it after InitConfiguration if it reads settings, the notifier or the
// folders.
void QVContext::Init(const fs::path& configFile, const StartupServices& services,
                     std::optional<int> listenPort, int debugLevel, const LoggingOptions& logging) {
  MakeOwnedObjects();
  toolManager_ = services.toolManager;
  debugLevel_ = debugLevel;
  listenPort_ = listenPort;
  InitConfiguration(services.notifier, *services.folders, configFile);
  // The handler keeps a plain pointer to the message box, so the box must outlive the
  // configuration, which is released in the context's destructor.
  configuration_->SetSaveFailureReport([box = services.messageBox.get()](const std::string& text) {
    constexpr std::uint32_t kWarning = 0x30;
    box->Show(nullptr, text, std::string(constants::kProductName), kWarning);
  });
  configuration_->SetupLogger(logging);
  services.folders->Setup(&Config());
  AddPrivateFonts();
  // Comes after AddPrivateFonts because it asks the same font system whether the music font has a
  // face.
  ReportMissingSupport(*services.messageBox);
  RunFirstRun(services.chooseMidiDevices);
  services.folders->FindDefaultTemplate(&Config());
  // Must run before MakeFirstSong, which passes the crotchet duration read here to the new song.
  LoadLimits();
  MakeFirstSong();
  LoadDisplaySettings();
  // The setting is inverted: the argument is true unless "Display.UseOldFonts" is on.
  FontUtils::SelectOffsetFunction(!Config().GetBool("Display.UseOldFonts", false));
  LoadDefaultFonts();
  LoadColours();
  LoadModesAndPreferences();
  resourceStrings_ = std::make_unique<ResourceStrings>(services.messageBox);
  rulerConstructor_ = std::make_unique<RulerConstructor>();
  displayList_ = std::make_unique<DisplayList>(this, notifier_);
  MakePageDetailsAndLayout(rulerConstructor_.get(), [] { return PageTextMeasure(); });
  LoadDivisionSettings();
  LoadPageDefaults();
  LoadStaveTitleSettings();
  LoadSupportFiles();
  LoadFontSymbolMap();
  LoadRecordSettings();
  SubscribeToPlayerStatus();
  // Last, so that a remote text can arrive only after the context is filled. Both a port and a
  // receiver are needed.
  if (listenPort_ && services.remoteText) StartServer(*listenPort_, services.remoteText);
}

// Call StopServer before starting another listener, since the assignment destroys the old one,
// which must be stopped and joined by then. If making the server throws, listener_ and the stopped
// flag keep their earlier values.
void QVContext::StartServer(int port, const ServerMessageCallback& callback) {
  try {
    ServerOptions options;
    if (configuration_) {
      options.address = Config().GetString("Remote.ListenAddress", options.address);
    }
    listener_ = MakeServer(port, callback, options);
    listenerStopped_ = false;
    QV_LOG_ERROR(loglines::kListenerStarted, port);
  } catch (const std::exception& error) {
    std::cerr << "Exception: " << error.what() << '\n';
    QV_LOG_ERROR("{} attempting to start listener on port {}", error.what(), port);
  }
}

void QVContext::StopServer() {
  if (!listener_ || listenerStopped_) return;
  // Set before the attempt, so a later call, such as the destructor's, returns at once even if
  // this one failed.
  listenerStopped_ = true;
  try {
    // Stop has to come before Join: it ends the worker's loop, and Join waits for that worker.
    // Exceptions are caught here because the destructor calls this too, and one leaving a
    // destructor would end the program.
    listener_->Stop();
    listener_->Join();
    QV_LOG_INFO("listener stopped");
  } catch (const std::exception& error) {
    std::cerr << "Exception: " << error.what() << '\n';
    QV_LOG_ERROR("error {} attempting to stop listener", error.what());
  }
}

void QVContext::AddPrivateFonts() {
  const fs::path folder = GetFolderManager().GetFontsFolder();
  const auto added = gdi::FontSystem::Instance().AddPrivateFontDir(folder);
  if (!added) {
    QV_LOG_WARN("no private fonts from {}: {}", folder.string(), added.error().description);
  }
}

// One message for everything of the program's own that is missing; without the support folder
// its files are not asked for one by one.
void QVContext::ReportMissingSupport(IMessageBox& box) {
  const io::FolderManager& folders = GetFolderManager();
  const SupportCheck::Found found{folders.GetSupportFilesFolder(), folders.GetFontsFolder(),
                                  folders.SupportRootCandidates(), GetControlFlags().musicFontName};
  // Kept for LoadSupportFiles, which then looks files up with FindProgramFile instead of
  // LocateProgramFile.
  supportFolderMissing_ = !SupportCheck::HasSupportFolder(found.supportFolder);
  const auto message = SupportCheck::MissingMessage(found, [](const std::string& family) {
    return gdi::FontSystem::Instance().MusicFaceFor(family).has_value();
  });
  if (!message) return;
  QV_LOG_ERROR("{}", *message);
  constexpr std::uint32_t kWarning = 0x30;
  box.Show(nullptr, *message, std::string(constants::kProductName), kWarning);
}

void QVContext::RunFirstRun(const FirstRun::MidiDeviceChooser& chooseMidiDevices) {
  io::FolderManager& folders = GetFolderManager();
  IConfig& config = Config();
  FirstRun firstRun(folders.GetSupportFolder(&config), folders.GetMusicFolder(), chooseMidiDevices);
  // A configuration without this key counts as last run by 1.0.0.0. If the program is no newer
  // than the stored version, only the user folders are created and the first-run steps are
  // skipped.
  const std::string stored = config.GetString("Configure.VersionNumberOfLastRun", "1.0.0.0");
  if (!IsNewVersion(stored, kProgramVersion)) {
    firstRun.CreateUserFolders();
    return;
  }
  QV_LOG_INFO("first start of version {}", kProgramVersion.ToString());
  config.SetString("Configure.VersionNumberOfLastRun", kProgramVersion.ToString());
  firstRun.Run();
  // Written now: a start that ends before shut-down must not ask the first-run questions again.
  notifier_->Notify("Config.ImportantChange", "");
}

// The first song takes the crotchet duration LoadLimits read, its default time signature and
// tempo from the settings.
void QVContext::MakeFirstSong() {
  song_ = MakeSong(this, notifier_, GetUndoManager(), Config(), crotchetDuration_);
  const ControlFlags& flags = GetControlFlags();
  AddOpeningGlobals(song_, flags.defaultNumerator, flags.defaultDenominator, flags.defaultTempo);
}

void QVContext::AddOpeningGlobals(const std::shared_ptr<ISong>& song, int numerator,
                                  int denominator, int tempo) {
  IUndoManager* undoManager = GetUndoManager();
  auto& globals = song->GetGlobalsList();
  // globals refers to the song's own list, so both additions change the song in place.
  bl::ListUtils::Add(globals, notifier_, undoManager,
                     std::make_shared<TimeSig>(this, song, notifier_, undoManager, 0, numerator,
                                               denominator, false),
                     kAddReplaceEquivalent);
  bl::ListUtils::Add(globals, notifier_, undoManager,
                     std::make_shared<Tempo>(this, song, notifier_, undoManager, 0, tempo),
                     kAddReplaceEquivalent);
}

void QVContext::LoadModesAndPreferences() {
  const IConfig& config = Config();
  dragOnlySelectedNotes_ = config.GetBool("Modes.DragOnlySelectedNotes", true);
  snap_ = config.GetBool("Modes.Snap", true) ? 1 : 0;
  useSavedLocaction_ = config.GetBool("Preferences.UseSavedLocation", false);
  // The default of 50 page units per unit is 1 mm. The name is derived from the factor here only;
  // SetActiveUnitsToQvUnits changes the factor alone, so its caller must set the name as well.
  activeUnitsToQvUnits_ = config.GetDouble("Preferences.Units", 50.0);
  activeUnitName_ = UnitName(activeUnitsToQvUnits_);
  disableWarning_ = config.GetBool("Preferences.DisableWarnings", true);
}

void QVContext::LoadDivisionSettings() {
  const IConfig& config = Config();
  doDivisionsMatchNote_ = config.GetBool("Preferences.DivisionsMatchNote", true);
  adjustNoteLengths_ = config.GetBool("Preferences.AdjustNoteLengths", false);
  showHandles_ = config.GetBool("Preferences.ShowHandles", false);
  divisionFactor_ = config.GetDouble("Preferences.DivisionFactor", 1.0);
  // Limited before the cast, because a negative number would become a huge unsigned one: -3 gives
  // 0 and 25 gives 10.
  numFilesToDisplay_ =
      static_cast<std::size_t>(std::clamp(config.GetInt32("Preferences.FileListSize", 5), 0, 10));
}

// An A4 page with 25 mm margins, in units of 0.02 mm.
void QVContext::LoadPageDefaults() {
  // 1250 x 0.02 mm is 25 mm; the paper below is 10500 x 0.02 = 210 mm by 14850 x 0.02 = 297 mm.
  constexpr int kMargin = 1250;
  headWidth_ = 130;
  lineGap_ = records::kDefaultLineGap;
  page_->SetPaperSize({10500, 14850});
  page_->SetMargins({kMargin, kMargin, kMargin, kMargin});
}

void QVContext::LoadStaveTitleSettings() {
  const IConfig& config = Config();
  titlePosition_ = ConfiguredTitlePosition(config);
  repeatStaveTitlesEachPage_ = config.GetBool("Layout.RepeatStaveTitlesEachPage", false);
  const int shortLength = config.GetInt32("Layout.LengthShortStaveTitles", 0);
  // A stored 0 leaves the optional empty, which stands for the whole title.
  if (shortLength != 0) showFirstNCharsStaveTitleAfterPage1_ = shortLength;
}

// A map file that cannot be read or is not a map leaves the built-in map.
void QVContext::LoadFontSymbolMap() {
  io::FolderManager& folders = GetFolderManager();
  const io::SupportFileLocator program(Config(), folders, folders.GetSupportFilesFolder());
  const auto path = program.FindProgramFile(constants::kFontSymbolMapFile);
  if (!path) return;
  try {
    io::ReadFontSymbolMap(*path);
  } catch (const std::exception& error) {
    QV_LOG_WARN("font-symbol map {} not used: {}", path->string(), error.what());
  }
}

void QVContext::InitConfiguration(gsl::not_null<INotifier*> notifier, io::FolderManager& folders,
                                  const fs::path& commandLinePath) {
  // Both the notifier and the folders are borrowed as plain pointers and must outlive the
  // context's use of them.
  notifier_ = notifier;
  folderManager_ = &folders;
  configuration_ = std::make_unique<ContextConfiguration>(
      this, notifier,
      [](const std::string& name) { return bl::KeySigUtils::KeySigIndexFromName(name); });
  configuration_->Init(folders, commandLinePath);
}

void QVContext::MakeOwnedObjects() {
  stateFactory_ = MakeStateFactory();
  page_ = PageSize::Create();
  addStave_ = records::MakeStaveDefaults();
  addStave_->spaceAbove = 4;
  addStave_->spaceBelow = 4;
  undoManager_ = std::make_unique<UndoManager>(this);
  staveFont_ = MakeFont();
  // A default record, so that GetDisplaySettings and the zoom limits work before
  // LoadDisplaySettings replaces it.
  displayIni_ = std::make_unique<records::DisplaySettings>();
}

// Replaces the whole record, so a reference taken from GetDisplaySettings earlier must be fetched
// again.
void QVContext::LoadDisplaySettings() {
  displayIni_ =
      std::make_unique<records::DisplaySettings>(records::DisplaySettings::Read(Config()));
}

void QVContext::LoadDefaultFonts() {
  const IConfig& config = Config();
  LogFont font;
  // A negative height asks GDI for the character height and not the cell height, so -12 means
  // characters 12 logical units high.
  font.height = config.GetInt32("Defaults.FontHeight", -12);
  font.weight = gdi::FW_NORMAL;
  font.quality = gdi::PROOF_QUALITY;
  font.pitchAndFamily = gdi::VARIABLE_PITCH | gdi::FF_ROMAN;
  font.SetFaceName(config.GetString("Defaults.FontName", "Times New Roman"));
  defaultFont_ = font;
  SetCurrentFont(font);
  // Starts as a copy, so weight and quality follow the default font; height, character set, pitch
  // and face are then replaced.
  LogFont tab = font;
  tab.height = config.GetInt32("Defaults.GuitarTabFontHeight", -8);
  tab.charSet = gdi::SYMBOL_CHARSET;
  tab.pitchAndFamily = gdi::VARIABLE_PITCH;
  tab.SetFaceName("QVW Guitar Tabs");
  SetGuitarTabFont(tab);
}

void QVContext::SetDisplayList(std::unique_ptr<IDisplayList> displayList) {
  displayList_ = std::move(displayList);
}

void QVContext::SetResourceStrings(std::unique_ptr<ResourceStrings> strings) {
  resourceStrings_ = std::move(strings);
}

// Page details keep using the ruler constructor, so it must outlive them. Init passes the
// context's own, declared as the first member and therefore destroyed last.
void QVContext::MakePageDetailsAndLayout(gsl::not_null<IRulerConstructor*> rulerConstructor,
                                         PageDetails::MeasureSource measureSource) {
  if (notifier_ == nullptr) throw std::logic_error("context: page details need the notifier");
  pageDetails_ =
      std::make_unique<PageDetails>(this, notifier_, rulerConstructor, std::move(measureSource));
  layout_ = std::make_unique<Layout>(this, notifier_);
}

void QVContext::LoadColours() { colours_.Load(Config()); }

void QVContext::LoadRecordSettings() {
  LoadFilters();
  const IConfig& config = Config();
  recordBuffer_ = std::make_unique<RecordBufferSettings>(
      RecordBufferSettings{config.GetInt32("Record.NumberOfBuffers", 2),
                           config.GetInt32("Record.SizeOfBuffers", 10240)});
  dragNotePlayDuration_ = config.GetInt32("Limits.DragNotePlayDuration", 24);
}

void QVContext::LoadLimits() {
  const IConfig& config = Config();
  const std::int32_t crotchet = config.GetInt32("Limits.CrotchetDuration", kDefaultCrotchet);
  if (crotchet < kShortestCrotchet) {
    QV_LOG_WARN("Limits.CrotchetDuration of {} ticks is below {}; {} is used", crotchet,
                kShortestCrotchet, kDefaultCrotchet);
  }
  crotchetDuration_ = crotchet < kShortestCrotchet ? kDefaultCrotchet : crotchet;
  // At least 1, which rules out a division by zero. A crotchet of 240 with a gap of 16 gives 15
  // ticks; a gap of 500 divides to 0 and is raised to 1.
  const std::int32_t gap = std::max(config.GetInt32("Limits.DivisionGap", 1), 1);
  ticksPerDivision_ = std::max<Tick>(crotchetDuration_ / gap, 1);
  // The names are built for this crotchet duration, and SetCrotchetDuration does not rebuild them.
  noteNames_ = std::make_unique<NoteDurationNames>(BuildNoteDurationNames(
      crotchetDuration_, config.GetString("Preferences.Language", "qvweng")));
}

void QVContext::LoadSupportFiles() {
  namespace c = constants;
  io::FolderManager& folders = GetFolderManager();
  IConfig& config = Config();
  const io::SupportFileLocator program(config, folders, folders.GetSupportFilesFolder());
  const io::SupportFileLocator user(config, folders, folders.GetUserSupportFolder());
  // Finds the program's copy of a file and records where it was, so later runs of the lookup have
  // the location in the configuration. No path means no program copy.
  const auto locateProgramFile = [&](const c::SupportFile& file) {
    const auto path =
        supportFolderMissing_ ? program.FindProgramFile(file) : program.LocateProgramFile(file);
    if (path) io::RecordSupportFileLocation(config, folders, file, *path);
    return path;
  };
  // Gives a usable list in either case: on failure it logs the error's number through the caller's
  // format, which needs one placeholder, and returns count numbered names.
  const auto loadList = [&](const c::SupportFile& file, int count, const char* failure) {
    auto names = io::LoadNameList(locateProgramFile(file), user.LocateUserFile(file), count,
                                  std::string(file.headerLine));
    if (names) return std::move(*names);
    QV_LOG_ERROR("{}", fmt::format(fmt::runtime(failure), static_cast<int>(names.error())));
    return io::NumberedNames(count);
  };
  patchList_ = loadList(c::kPatchFile, c::kNameListEntries, "Patch file load failed: {}");
  drumList_ = loadList(c::kDrumFile, c::kNameListEntries, "Drumlist file load failed: {}");
  const auto records =
      loadList(c::kRecordPatchFile, c::kRecordPatchListEntries, "Recordlist file load failed: {}");
  // Needs patchList_ already loaded, since record names are turned into patch numbers by looking
  // them up in it.
  recordPatchList_ = BuildRecordPatchMap(records, patchList_);
  controlList_ =
      loadList(c::kControlChangeFile, c::kNameListEntries, "Controllist file load failed: {}");

  // The program's definitions are read first and the user's merged with them; the symbols below
  // follow the same path with their own reader and merge function.
  guitarTabs_ =
      io::LoadDefinitions(locateProgramFile(c::kTabFile), user.LocateUserFile(c::kTabFile),
                          &io::LoadGuitarTabFile, &io::MergeGuitarTabDefinitions);
  symbols_ =
      io::LoadDefinitions(locateProgramFile(c::kSymbolFile), user.LocateUserFile(c::kSymbolFile),
                          &io::LoadSymbolFile, &io::MergeSymbolDefinitions, "symbol");
}

void QVContext::SubscribeToPlayerStatus() {
  if (notifier_ == nullptr) throw std::logic_error("context: no notifier to subscribe to");
  // The handler runs on the announcing thread and touches nothing but the atomic; its release
  // store pairs with the acquire load in GetPlayerStatus. Assigning to the scoped connection drops
  // an earlier subscription, so a second call does not leave two handlers.
  playerStatusConnection_ = notifier_->Subscribe(
      [this](PlayerStatus status) { playerStatus_.store(status, std::memory_order_release); });
}

}  // namespace qv
