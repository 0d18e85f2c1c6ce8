#pragma once
// The one context of the running program: the current song, the objects that show it, the
// editing state, the settings records and the services every subsystem reaches through
// IQVContext. Constructed empty and headless; start-up fills it through the members below the
// interface. Window thread only, except the player status, which the thread that announces it
// writes and any thread reads.

#include <array>
#include <atomic>
#include <boost/signals2/connection.hpp>
#include <cstddef>
#include <filesystem>
#include <gsl/pointers>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notifier/notifiertypes.h"
#include "qvcore/context/contextconfiguration.h"
#include "qvcore/context/contextstatedump.h"
#include "qvcore/context/firstrun.h"
#include "qvcore/context/iserver.h"
#include "qvcore/context/recordbuffersettings.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/display/font.h"
#include "qvcore/display/scoredisplay.h"
#include "qvcore/foundation/filterlist.h"
#include "qvcore/io/ifolderholder.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/records/addstaveargs.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/preferencesargs.h"
#include "qvcore/records/recordpatch.h"
#include "qvcore/records/screencolours.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/pitchmeasure.h"
#include "qvcore/view/itoolholder.h"

namespace qv {

class IDisplayList;
class IMessageBox;
class IMusicToolManager;
class IRulerConstructor;
class PageSize;

// What the application object made for start-up; no pointer is owned.
struct StartupServices {
  gsl::not_null<INotifier*> notifier;
  IMusicToolManager* toolManager;  // may be null while no tools exist
  gsl::not_null<IMessageBox*> messageBox;
  gsl::not_null<io::FolderManager*> folders;
  FirstRun::MidiDeviceChooser chooseMidiDevices;
  // Receives the remote texts on the listener's thread; the listener starts only with it.
  ServerMessageCallback remoteText;
};

class QVContext final : public IQVContext,
                        public ILayoutHolder,
                        public io::IFolderHolder,
                        public IToolHolder {
 public:
  // Fails only when memory runs out.
  QVContext();
  // Releases the control flags first (they write their keys) and saves the configuration.
  ~QVContext() override;
  QVContext(const QVContext&) = delete;
  QVContext& operator=(const QVContext&) = delete;

  [[nodiscard]] std::map<std::string, std::string> DumpState() const override;
  void SetPrintFlag(int flag) override { printFlag_ = flag; }
  [[nodiscard]] int GetPrintFlag() const override { return printFlag_; }
  [[nodiscard]] std::shared_ptr<ISong> GetSong() const override { return song_; }
  // Takes over what the song's reader read about the document (texts, pages, fonts).
  void SetSong(std::shared_ptr<ISong> song) override;
  [[nodiscard]] IDisplayList& GetDisplayList() override;
  [[nodiscard]] IScoreDisplay& GetScoreDisplay() override { return scoreDisplay_; }
  void LoadConfiguration() override;
  [[nodiscard]] double GetZoomScale() const override { return zoomScale_; }
  void SetZoomScale(std::optional<double> scale, int divisor) override;
  [[nodiscard]] records::EditState& GetEditState() override;
  [[nodiscard]] GuitarTabDefinition* GetCurrentGuitarTab() const override {
    return currentGuitarTab_;
  }
  void SetCurrentGuitarTab(GuitarTabDefinition* tab) override;
  [[nodiscard]] SymbolDefinition* GetCurrentSymbol() const override { return currentSymbol_; }
  void SetCurrentSymbol(SymbolDefinition* symbol) override { currentSymbol_ = symbol; }
  [[nodiscard]] int GetCurrentPage() const override { return currentPage_; }
  void SetCurrentPage(int page) override { currentPage_ = page; }
  [[nodiscard]] LogFont GetCurrentFont() const override { return currentFont_; }
  void SetCurrentFont(const LogFont& font) override { currentFont_ = font; }
  [[nodiscard]] int GetDebugLevel() const override { return debugLevel_; }
  void SetDebugLevel(int level) override { debugLevel_ = level; }
  [[nodiscard]] std::wstring GetWideText() const override { return wideText_; }
  void SetWideText(std::wstring text) override { wideText_ = std::move(text); }
  [[nodiscard]] std::optional<int> GetListenPort() const override { return listenPort_; }
  void SetListenPort(std::optional<int> port) override { listenPort_ = port; }
  [[nodiscard]] Tick GetTicksPerDivision() const override { return ticksPerDivision_; }
  void SetTicksPerDivision(Tick ticks) override;
  [[nodiscard]] std::filesystem::path GetConfigFileName() const override;
  [[nodiscard]] IQVBaseWindow* GetFrameWindow() override { return frameWindow_; }
  void SetFrameWindow(IQVBaseWindow* frame) override { frameWindow_ = frame; }
  [[nodiscard]] IObjectEditors* GetObjectEditors() override { return objectEditors_; }
  void SetObjectEditors(IObjectEditors* editors) override { objectEditors_ = editors; }
  void SetMainWindowHandle(WindowHandle handle) override { mainWindowHandle_ = handle; }
  [[nodiscard]] WindowHandle GetMainWindowHandle() const override { return mainWindowHandle_; }
  [[nodiscard]] void* GetUserData() const override { return userData_; }
  void SetUserData(void* data) override { userData_ = data; }
  [[nodiscard]] IPageWindow* GetPageWindowBase() override { return pageWindow_; }
  [[nodiscard]] IPageWindow* GetPageWindow() override { return pageWindow_; }
  void SetPageWindow(IPageWindow* window) override { pageWindow_ = window; }
  void SelectTool(int toolId) override;
  [[nodiscard]] const IFont& GetFont() const override;
  [[nodiscard]] IPageSize& GetPageSize() override;
  [[nodiscard]] PageDetails& GetPageDetails() override;
  [[nodiscard]] int GetLineGap() const override { return lineGap_; }
  [[nodiscard]] int GetWidthFactor() const override { return widthFactor_; }
  void SetWidthFactor(int percent) override { widthFactor_ = percent; }
  [[nodiscard]] int GetHeadWidth() const override { return headWidth_; }
  void SetHeadWidth(int width) override { headWidth_ = width; }
  [[nodiscard]] const IPageMeasure& GetPageMeasure() override;
  [[nodiscard]] const IPitchMeasure& GetPitchMeasure() const override { return pitchMeasure_; }
  [[nodiscard]] int GetTitlePosition() const override { return titlePosition_; }
  [[nodiscard]] bool GetRepeatStaveTitles() const override { return repeatStaveTitlesEachPage_; }
  [[nodiscard]] std::optional<int> GetShortStaveTitleLength() const override {
    return showFirstNCharsStaveTitleAfterPage1_;
  }
  [[nodiscard]] ControlFlags& GetControlFlags() const override;
  [[nodiscard]] int GetSnap() const override { return snap_; }
  void SetSnap(int mode) override;
  [[nodiscard]] bool GetDivisionsMatchNote() const override { return doDivisionsMatchNote_; }
  void SetDivisionsMatchNote(bool match) override;
  [[nodiscard]] bool GetAdjustNoteLengths() const override { return adjustNoteLengths_; }
  void SetAdjustNoteLengths(bool adjust) override;
  [[nodiscard]] bool GetPlayNoteWhenDragging() const override { return playNoteWhenDragging_; }
  void SetPlayNoteWhenDragging(bool play) override;
  [[nodiscard]] bool GetShowHandles() const override { return showHandles_; }
  void SetShowHandles(bool show) override;
  [[nodiscard]] bool GetUseTriplets() const override { return useTriplets_; }
  void SetUseTriplets(bool use) override;
  [[nodiscard]] double GetDivisionFactor() const override { return divisionFactor_; }
  void SetDivisionFactor(double factor) override;
  [[nodiscard]] records::DisplaySettings& GetDisplaySettings() override;
  [[nodiscard]] const ResourceStrings& GetResourceStrings() const override;
  [[nodiscard]] records::AddStaveArgs* GetStaveDefaults() override { return addStave_.get(); }
  [[nodiscard]] bool GetDragOnlySelectedNotes() const override { return dragOnlySelectedNotes_; }
  [[nodiscard]] bool IsBulkMoving() const override { return isBulkMoving_; }
  void SetBulkMoving(bool moving) override { isBulkMoving_ = moving; }
  [[nodiscard]] double GetActiveUnitsToQvUnits() const override { return activeUnitsToQvUnits_; }
  void SetActiveUnitsToQvUnits(double factor) override { activeUnitsToQvUnits_ = factor; }
  [[nodiscard]] std::shared_ptr<IConfig> GetConfig() const override;
  [[nodiscard]] const FilterList& GetFilters() const override { return filters_; }
  [[nodiscard]] FilterList& GetFilters() override { return filters_; }
  [[nodiscard]] int GetRecordMode() const override { return recordMode_; }
  void SetRecordMode(int mode) override { recordMode_ = mode; }
  [[nodiscard]] std::vector<std::string> GetDrumList() const override { return drumList_; }
  [[nodiscard]] std::vector<std::string> GetPatchList() const override { return patchList_; }
  [[nodiscard]] const RecordPatchMap& GetRecordPatchMap() const override {
    return recordPatchList_;
  }
  [[nodiscard]] NoteDurationNames* GetNoteDurationNames() override { return noteNames_.get(); }
  [[nodiscard]] const std::vector<std::shared_ptr<SymbolDefinition>>& GetSymbolDefinitions()
      const override {
    return symbols_;
  }
  [[nodiscard]] std::vector<std::shared_ptr<SymbolDefinition>>& GetSymbolDefinitions() override {
    return symbols_;
  }
  [[nodiscard]] const std::vector<std::shared_ptr<GuitarTabDefinition>>& GetGuitarTabDefinitions()
      const override {
    return guitarTabs_;
  }
  [[nodiscard]] std::vector<std::shared_ptr<GuitarTabDefinition>>& GetGuitarTabDefinitions()
      override {
    return guitarTabs_;
  }
  [[nodiscard]] std::vector<std::string> GetControlChangeList() const override {
    return controlList_;
  }
  [[nodiscard]] LogFont GetGuitarTabFont() const override { return tabFont_; }
  void SetGuitarTabFont(const LogFont& font) override { tabFont_ = font; }
  [[nodiscard]] LogFont GetDefaultFont() const override { return defaultFont_; }
  void LoadFilters() override;
  void SaveFilters() override;
  void SetupNewDocument() override;
  void SaveColours() override;
  [[nodiscard]] std::size_t GetDisplayObjectCount() const override;
  [[nodiscard]] int GetZoomIncrement() const override { return zoomIncrement_; }
  void SetZoomIncrement(int percent) override { zoomIncrement_ = percent; }
  [[nodiscard]] ColorRef GetMarginColour() const override { return colours_.margin; }
  void SetMarginColour(ColorRef colour) override { colours_.margin = colour; }
  [[nodiscard]] ColorRef GetPageColour() const override { return colours_.page; }
  void SetPageColour(ColorRef colour) override { colours_.page = colour; }
  [[nodiscard]] ColorRef GetHandleColour() const override { return colours_.handle; }
  void SetHandleColour(ColorRef colour) override { colours_.handle = colour; }
  [[nodiscard]] ColorRef GetHighlightColour() const override { return colours_.highlight; }
  void SetHighlightColour(ColorRef colour) override { colours_.highlight = colour; }
  [[nodiscard]] ColorRef GetRulerDivisionColour() const override { return colours_.rulerDivision; }
  void SetRulerDivisionColour(ColorRef colour) override { colours_.rulerDivision = colour; }
  [[nodiscard]] ColorRef GetRulerTripletColour() const override { return colours_.rulerTriplet; }
  void SetRulerTripletColour(ColorRef colour) override { colours_.rulerTriplet = colour; }
  [[nodiscard]] ColorRef GetRulerBarColour() const override { return colours_.rulerBar; }
  void SetRulerBarColour(ColorRef colour) override { colours_.rulerBar = colour; }
  [[nodiscard]] ColorRef GetRulerMarkerColour() const override { return colours_.rulerMarker; }
  void SetRulerMarkerColour(ColorRef colour) override { colours_.rulerMarker = colour; }
  [[nodiscard]] bool GetDisableWarning() const override { return disableWarning_; }
  [[nodiscard]] int GetEditMode() const override { return editMode_; }
  int SetEditMode(int mode) override;
  void SetFont(IFont* font) override;
  void SetLineGap(int lineGap) override;
  void SetTitlePosition(int position) override;
  void SetRepeatStaveTitles(bool repeat) override;
  void SetShortStaveTitleLength(int length) override;
  void SetStaveDefaults(const records::AddStaveArgs& defaults) override;
  void SetDisableWarning(bool disable) override { disableWarning_ = disable; }
  [[nodiscard]] int GetNotePlayDevice() const override;
  [[nodiscard]] Tick GetCrotchetDuration() const override { return crotchetDuration_; }
  void SetCrotchetDuration(Tick ticks) override { crotchetDuration_ = ticks; }
  [[nodiscard]] Tick GetDragNotePlayDuration() const override { return dragNotePlayDuration_; }
  void SetDragNotePlayDuration(Tick ticks) override { dragNotePlayDuration_ = ticks; }
  void SetSongFileName(const std::filesystem::path& fileName) override { songFileName_ = fileName; }
  [[nodiscard]] std::filesystem::path GetSongFileName() const override { return songFileName_; }
  [[nodiscard]] std::filesystem::path GetSongFileBaseName() const override;
  [[nodiscard]] std::string GetTitleText() const override;
  // Stores the name followed by " - Not For Resale Beta Version 4.0".
  void SetProductName(const std::string& name) override;
  [[nodiscard]] std::string GetProductName() const override { return quavermintName_; }
  [[nodiscard]] std::string GetSongTitle() const override { return songTitle_; }
  [[nodiscard]] std::string GetComposer() const override { return composer_; }
  [[nodiscard]] std::string GetUserString1() const override { return userString1_; }
  [[nodiscard]] std::string GetUserString2() const override { return userString2_; }
  [[nodiscard]] std::string GetUserString3() const override { return userString3_; }
  [[nodiscard]] std::string GetCopyright() const override { return copyright_; }
  void SetSongTitle(const std::string& title) override { songTitle_ = title; }
  void SetComposer(const std::string& composer) override { composer_ = composer; }
  void SetUserString1(const std::string& text) override { userString1_ = text; }
  void SetUserString2(const std::string& text) override { userString2_ = text; }
  void SetUserString3(const std::string& text) override { userString3_ = text; }
  void SetCopyright(const std::string& text) override { copyright_ = text; }
  [[nodiscard]] unsigned GetClipboardFormat() const override { return clipboardFormat_; }
  void SetClipboardFormat(unsigned format) override { clipboardFormat_ = format; }
  [[nodiscard]] std::string GetActiveUnitName() const override { return activeUnitName_; }
  void SetActiveUnitName(const std::string& name) override { activeUnitName_ = name; }
  [[nodiscard]] bool GetAbortPrint() const override { return abortPrint_; }
  void SetAbortPrint(bool abort) override { abortPrint_ = abort; }
  [[nodiscard]] bool IsRedrawing() const override { return isRedrawing_; }
  void SetRedrawing(bool redrawing) override { isRedrawing_ = redrawing; }
  [[nodiscard]] bool GetUseSavedLocation() const override { return useSavedLocaction_; }
  void SetUseSavedLocation(bool use) override { useSavedLocaction_ = use; }
  [[nodiscard]] std::size_t GetNumFilesToDisplay() const override { return numFilesToDisplay_; }
  void SetNumFilesToDisplay(std::size_t count) override { numFilesToDisplay_ = count; }
  [[nodiscard]] const records::PreferencesArgs& GetPreferences() const override {
    return preferences_;
  }
  [[nodiscard]] records::PreferencesArgs& GetPreferences() override { return preferences_; }
  [[nodiscard]] records::SelectFilterSettings GetSelectFilterSettings() const override {
    return selectFilter_;
  }
  void SetSelectFilterSettings(const records::SelectFilterSettings& settings) override {
    selectFilter_ = settings;
  }
  [[nodiscard]] records::EditSelectedSettings GetEditSelectedSettings() const override {
    return editSelected_;
  }
  void SetEditSelectedSettings(const records::EditSelectedSettings& settings) override {
    editSelected_ = settings;
  }
  [[nodiscard]] INotifier* GetNotifier() override { return notifier_; }
  [[nodiscard]] IUndoManager* GetUndoManager() override { return undoManager_.get(); }
  [[nodiscard]] int GetPlayerStatus() const override {
    return static_cast<int>(playerStatus_.load(std::memory_order_acquire));
  }

  // What the code at or above the layout, the io and the view folders asks for.
  [[nodiscard]] Layout& GetLayout() override;
  [[nodiscard]] io::FolderManager& GetFolderManager() override;
  [[nodiscard]] std::shared_ptr<IMusicTool> GetCurrentTool() override;
  [[nodiscard]] const CurrentToolProperties* GetCurrentToolProperties() const override {
    return toolProperties_;
  }
  [[nodiscard]] CurrentToolProperties* GetCurrentToolProperties() override {
    return toolProperties_;
  }

  // A stave with the clef type (0 to 6) and the stave defaults' spacing under a fresh
  // "Untitled Stave N" name, with its clef, as one undo operation; the display list rebuilds
  // and the window repaints. Does nothing while the player plays.
  void InsertNewStave(IPageWindow* window, int clefType, const std::string& operationName);

  // The whole start-up, in order: owned objects, configuration, logging, folders, private
  // fonts, first run, the settings, the first song, display list, page details and layout,
  // support files, record settings and the player-status subscription. Throws when the
  // configuration file cannot be read or parsed (it is then never saved over); every other
  // fault is logged and start-up goes on with defaults.
  void Init(const std::filesystem::path& configFile, const StartupServices& services,
            std::optional<int> listenPort, int debugLevel, const LoggingOptions& logging);

  // --- Start-up: the steps that need no window, in the order start-up runs them.
  // Keeps the notifier and the folders, locates and loads the configuration (with the
  // one-time migration) and makes the control flags.
  void InitConfiguration(gsl::not_null<INotifier*> notifier, io::FolderManager& folders,
                         const std::filesystem::path& commandLinePath);
  // The owned objects made before the first song: state records, page size, stave defaults
  // (4 line gaps above and below), undo manager, stave font and display settings.
  void MakeOwnedObjects();
  // The display settings from the configuration's "Display.*" keys.
  void LoadDisplaySettings();
  // The default text font from "Defaults.FontName" and "Defaults.FontHeight" (also the
  // current font), then the guitar-tab font made from it.
  void LoadDefaultFonts();
  // The display list and the message boxes come from the display and window layers; the
  // page details lay pages out through the layout's ruler constructor.
  void SetDisplayList(std::unique_ptr<IDisplayList> displayList);
  void SetResourceStrings(std::unique_ptr<ResourceStrings> strings);
  void MakePageDetailsAndLayout(gsl::not_null<IRulerConstructor*> rulerConstructor,
                                PageDetails::MeasureSource measureSource);
  // Borrowed; selects tools and answers the current one.
  void SetToolManager(IMusicToolManager* toolManager) { toolManager_ = toolManager; }
  // Borrowed; the note-entry choices the view half makes.
  void SetCurrentToolProperties(CurrentToolProperties* properties) { toolProperties_ = properties; }
  [[nodiscard]] const RecordBufferSettings* GetRecordBufferSettings() const {
    return recordBuffer_.get();
  }
  // How the state dump writes those choices.
  void SetToolPropertyTexts(ToolPropertyTextsOf texts) { toolPropertyTexts_ = texts; }
  // Reads the eight screen colours.
  void LoadColours();
  // Loads the filter sets, the record buffers and the drag-note play duration.
  void LoadRecordSettings();
  // The crotchet duration ("Limits.CrotchetDuration"), the ticks per division it gives with
  // "Limits.DivisionGap", and the note-duration names for it in "Preferences.Language".
  // Songs made afterwards take this crotchet.
  void LoadLimits();
  // Keeps the last announced player status; the announcing thread writes it.
  void SubscribeToPlayerStatus();
  // The name lists, the record-patch map, the guitar-tab and the symbol definitions: each
  // program copy from the support folder with the user's copy over it. A list that cannot be
  // loaded is logged and numbered; a definition file that cannot be read is left out.
  void LoadSupportFiles();
  // The ruler constructor Init made for the page details; the page window lays pages out
  // through it too. Null before Init.
  [[nodiscard]] IRulerConstructor* GetRulerConstructor() const { return rulerConstructor_.get(); }

  // The remote-control listener on the port, at the address "Remote.ListenAddress" (the
  // loopback address by default). A failure is logged and the program runs without it.
  void StartServer(int port, const ServerMessageCallback& callback);
  // Stops and joins the listener; no callback runs afterwards. Safe to call again.
  void StopServer();
  [[nodiscard]] bool IsListening() const { return listener_ != nullptr && !listenerStopped_; }

 private:
  void AddPrivateFonts();
  void ReportMissingSupport(IMessageBox& box);
  void RunFirstRun(const FirstRun::MidiDeviceChooser& chooseMidiDevices);
  void MakeFirstSong();
  // A time signature and a tempo at tick 0, each taking over an equal one already there.
  void AddOpeningGlobals(const std::shared_ptr<ISong>& song, int numerator, int denominator,
                         int tempo);
  void LoadModesAndPreferences();
  void LoadDivisionSettings();
  void LoadPageDefaults();
  void LoadStaveTitleSettings();
  void LoadFontSymbolMap();
  friend class ContextStateDump;

  // A compared setter: stores and publishes the topic only when the value differs.
  template <typename T>
  void Publish(T& field, T value, const char* topic, const std::string& text);
  void PublishBool(bool& field, bool value, const char* topic);
  [[nodiscard]] IConfig& Config() const;

  // Made by Init for the page details, which lay pages out through it.
  std::unique_ptr<IRulerConstructor> rulerConstructor_;
  // Fields in the order of the context's data; owned objects are released in reverse.
  std::unique_ptr<IDisplayList> displayList_;
  std::shared_ptr<ISong> song_;
  std::unique_ptr<StateFactory> stateFactory_;
  IPageWindow* pageWindow_ = nullptr;
  ScoreDisplay scoreDisplay_{*this};
  int currentPage_ = 1;
  Tick crotchetDuration_ = 120;
  Tick dragNotePlayDuration_ = 0;
  int printFlag_ = 0;
  LogFont currentFont_;
  int headWidth_ = 0;
  int editMode_ = 0;
  std::unique_ptr<Font> staveFont_;
  std::shared_ptr<PageSize> page_;
  int lineGap_ = 0;
  int widthFactor_ = 100;
  bool isBulkMoving_ = false;
  bool doDivisionsMatchNote_ = false;
  bool adjustNoteLengths_ = false;
  std::unique_ptr<PageDetails> pageDetails_;
  std::unique_ptr<Layout> layout_;
  PitchMeasure pitchMeasure_;
  int titlePosition_ = 0;
  bool repeatStaveTitlesEachPage_ = false;
  std::optional<int> showFirstNCharsStaveTitleAfterPage1_;
  std::unique_ptr<ContextConfiguration> configuration_;  // the configuration and the flags
  mutable ControlFlags defaultFlags_;                    // until the configuration is loaded
  std::unique_ptr<records::DisplaySettings> displayIni_;
  std::unique_ptr<ResourceStrings> resourceStrings_;
  std::unique_ptr<records::AddStaveArgs> addStave_;
  std::unique_ptr<IUndoManager> undoManager_;
  INotifier* notifier_ = nullptr;
  IQVBaseWindow* frameWindow_ = nullptr;
  IObjectEditors* objectEditors_ = nullptr;
  WindowHandle mainWindowHandle_ = nullptr;
  bool disableWarning_ = false;
  bool supportFolderMissing_ = false;  // support files are then not asked for
  double zoomScale_ = 1.0;
  std::size_t numFilesToDisplay_ = 0;
  unsigned clipboardFormat_ = 0;
  GuitarTabDefinition* currentGuitarTab_ = nullptr;
  SymbolDefinition* currentSymbol_ = nullptr;
  std::filesystem::path songFileName_;
  std::string quavermintName_;
  std::vector<std::string> drumList_;
  std::vector<std::string> patchList_;
  RecordPatchMap recordPatchList_;
  std::unique_ptr<NoteDurationNames> noteNames_;
  bool dragOnlySelectedNotes_ = false;
  void* userData_ = nullptr;
  std::vector<std::shared_ptr<GuitarTabDefinition>> guitarTabs_;
  std::vector<std::shared_ptr<SymbolDefinition>> symbols_;
  LogFont tabFont_;
  LogFont defaultFont_;
  int snap_ = 0;
  Tick ticksPerDivision_ = 0;
  bool playNoteWhenDragging_ = false;
  bool showHandles_ = false;
  bool useTriplets_ = false;
  double divisionFactor_ = 1.0;
  std::atomic<PlayerStatus> playerStatus_{PlayerStatus::Stopped};
  double activeUnitsToQvUnits_ = 0.0;
  IMusicToolManager* toolManager_ = nullptr;
  CurrentToolProperties* toolProperties_ = nullptr;
  ToolPropertyTextsOf toolPropertyTexts_ = nullptr;
  std::vector<std::string> controlList_;
  std::string songTitle_ = "Untitled Composition";
  std::string composer_;
  std::string userString1_;
  std::string userString2_;
  std::string userString3_;
  std::string copyright_;
  std::string activeUnitName_;
  bool abortPrint_ = false;
  bool isRedrawing_ = false;
  bool useSavedLocaction_ = false;
  int zoomIncrement_ = 20;
  records::ScreenColours colours_;
  FilterList filters_;
  std::unique_ptr<RecordBufferSettings> recordBuffer_;
  int recordMode_ = 0;
  records::PreferencesArgs preferences_;
  records::SelectFilterSettings selectFilter_;
  records::EditSelectedSettings editSelected_;
  io::FolderManager* folderManager_ = nullptr;
  std::optional<int> listenPort_;
  std::unique_ptr<IServer> listener_;
  bool listenerStopped_ = false;
  int debugLevel_ = 0;
  std::wstring wideText_;
  boost::signals2::scoped_connection playerStatusConnection_;
};

}  // namespace qv
