/*
 * Lets a test run code that needs the program's context without building the program's services.
 * Nearly all the simple getters and setters work straight on the public fields, so a test arranges
 * state by assigning fields, runs the code, and reads the same fields afterwards. A few calls
 * leave a trace instead of an effect: four counters and a list of tool ids. A raw pointer field
 * does not keep its target alive, so the test must hold that object for as long as the code may
 * reach it through the context. The private members serve requests that need a real object behind
 * them, such as the score display and the pitch measure.
 */
#pragma once
// A context for tests. Every service is a public pointer or value the test sets; asking for a
// service returned by reference that was never set throws std::logic_error naming it. Setters
// store without comparing and notify nobody.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qvcore/display/scoredisplay.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/io/ifolderholder.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songdocument.h"
#include "qvcore/records/addstaveargs.h"
#include "qvcore/records/preferencesargs.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/pitchmeasure.h"
#include "qvcore/view/itoolholder.h"
#include "support/recordingnotifier.h"

namespace qv {
// Only a pointer to this type is stored below, so the forward declaration is enough.
class StateFactory;
}  // namespace qv

namespace qv::test {

// One object answers for all four interfaces, so code that takes the context and code that takes
// only a holder see the same state. The unique_ptr members make the class impossible to copy, and
// the declared destructor suppresses moving. That matters because scoreDisplay_ is built from
// *this and could not follow the context to another address.
class FakeContext : public IQVContext,
                    public ILayoutHolder,
                    public io::IFolderHolder,
                    public IToolHolder {
 public:
  FakeContext();
  // With constructor and destructor both defined out of line, the unique_ptr members can be
  // declared here even where their target type is incomplete. Moving either body into the header
  // would require the full type of Layout wherever the header is included.
  ~FakeContext() override;

  // A factor of 1.0 leaves lengths unchanged, so tests that do not care about units can ignore it.
  double activeUnitsToQvUnits = 1.0;
  bool adjustNoteLengths = false;
  bool useTriplets = false;
  bool dragOnlySelectedNotes = false;
  std::shared_ptr<IConfig> config;
  std::filesystem::path configFileName;
  ControlFlags defaultControlFlags;
  // Must not be null, because GetControlFlags dereferences it without a check. To replace the
  // defaults, point it at a record that outlives its use; to return to them, point it at
  // defaultControlFlags again.
  ControlFlags* controlFlags = &defaultControlFlags;  // a test's own record, or the defaults
  // With 240 ticks to a crotchet, a quaver lasts 120 ticks and four crotchets last 960.
  Tick crotchetDuration = 240;
  int currentPage = 0;
  IDisplayList* displayList = nullptr;
  records::DisplaySettings* displaySettings = nullptr;
  // Both GetFilters overloads dereference this pointer. A test may swap in another list but must
  // not leave the pointer null.
  std::shared_ptr<FilterList> filters;  // empty list
  io::FolderManager* folderManager = nullptr;
  const IFont* font = nullptr;
  IQVBaseWindow* frameWindow = nullptr;
  IObjectEditors* objectEditors = nullptr;
  ColorRef highlightColour = MakeColorRef(0, 0, 255);
  Layout* layout = nullptr;  // when none is given, an empty layout of the context's own
  int lineGap = 50;
  // GetNotifier and GetUndoManager return pointers, so leaving this or undoManager unset hands the
  // caller null and raises no exception. Code under test has to accept null or be given a real
  // object.
  INotifier* notifier = nullptr;
  IUndoManager* undoManager = nullptr;
  PageDetails* pageDetails = nullptr;
  IPageSize* pageSize = nullptr;
  IPageWindow* pageWindow = nullptr;
  // The class has no setter for this, so a test imitates another player state by assigning the
  // field before the code asks.
  int playerStatus = 2;  // stopped
  const RecordPatchMap* recordPatchMap = nullptr;
  const ResourceStrings* resourceStrings = nullptr;
  // An empty value means that no length has been given, which is not the same as a length of 0.
  std::optional<int> shortStaveTitleLength;
  // Assigning this field directly changes only what GetSong returns. Use SetSong when the song's
  // document record should be taken over as well.
  std::shared_ptr<ISong> song;
  // A fixed text: SetSongTitle, SetProductName and SetSongFileName do not rebuild it, so a test
  // that expects a different title must assign it here.
  std::string titleText = "Quavermint Solo";
  StateFactory* stateFactory = nullptr;
  double divisionFactor = 1.0;
  bool divisionsMatchNote = false;
  bool showHandles = false;
  int snap = 0;

  int printFlag = 0;
  double zoomScale = 1.0;
  GuitarTabDefinition* currentGuitarTab = nullptr;
  SymbolDefinition* currentSymbol = nullptr;
  CurrentToolProperties* currentToolProperties = nullptr;
  LogFont currentFont;
  int debugLevel = 0;
  std::wstring wideText;
  // Empty means no port, as distinct from port 0. SetListenPort takes an optional too, so code
  // under test can clear a port that was set earlier.
  std::optional<int> listenPort;
  Tick ticksPerDivision = 0;
  WindowHandle mainWindowHandle = nullptr;
  void* userData = nullptr;
  // SelectTool does not touch this field. A test that needs GetCurrentTool to follow a selection
  // has to assign the matching tool itself.
  std::shared_ptr<IMusicTool> currentTool;
  // The ids passed to SelectTool, oldest first and with repeats kept: selecting 3, 3 and then 5
  // leaves 3, 3, 5.
  std::vector<int> selectedTools;
  // A percentage, so 100 is the natural width and 50 would be half of it.
  int widthFactor = 100;
  int headWidth = 0;
  int titlePosition = 0;
  bool repeatStaveTitles = false;
  bool playNoteWhenDragging = false;
  // GetStaveDefaults passes this pointer on unchanged, null included, so a caller has to be ready
  // for there being no defaults.
  records::AddStaveArgs* staveDefaults = nullptr;
  bool bulkMoving = false;
  int recordMode = 0;
  std::vector<std::string> drumList;
  // Like drumList and controlChangeList, this is returned by value: a caller that edits its result
  // leaves the context's list as it was.
  std::vector<std::string> patchList;
  NoteDurationNames* noteDurationNames = nullptr;
  // This list and the next are handed out by reference. A change made through the getter shows
  // here at once, and adding an entry can invalidate iterators and element references that a
  // caller still holds.
  std::vector<std::shared_ptr<SymbolDefinition>> symbolDefinitions;
  std::vector<std::shared_ptr<GuitarTabDefinition>> guitarTabDefinitions;
  std::vector<std::string> controlChangeList;
  LogFont guitarTabFont;
  LogFont defaultFont;
  // The calls behind these four counters do no work beyond counting. Two calls to SaveFilters
  // leave saveFiltersCalls at 2 and the filter list as it was.
  int loadFiltersCalls = 0;
  int saveFiltersCalls = 0;
  int setupNewDocumentCalls = 0;
  int saveColoursCalls = 0;
  // A number chosen by the test. It is not derived from displayList, so adding objects there does
  // not change what GetDisplayObjectCount reports.
  std::size_t displayObjectCount = 0;
  int zoomIncrement = 20;
  ColorRef marginColour = MakeColorRef(252, 252, 252);
  ColorRef pageColour = MakeColorRef(255, 255, 255);
  ColorRef handleColour = MakeColorRef(255, 0, 0);
  ColorRef rulerDivisionColour = 0;
  ColorRef rulerTripletColour = MakeColorRef(0, 255, 0);
  ColorRef rulerBarColour = MakeColorRef(255, 0, 0);
  ColorRef rulerMarkerColour = 0;
  bool disableWarning = false;
  int editMode = 0;
  // SetFont writes here and leaves the font field alone, which is a pointer to const. A test
  // checks this field to see which font was requested.
  IFont* lastSetFont = nullptr;
  int notePlayDevice = 0;
  Tick dragNotePlayDuration = 0;
  std::filesystem::path songFileName;
  std::string productName;
  std::string songTitle = "Untitled Composition";
  std::string composer;
  std::string userString1;
  std::string userString2;
  std::string userString3;
  std::string copyright;
  unsigned clipboardFormat = 0;
  std::string activeUnitName;
  bool abortPrint = false;
  bool redrawing = false;
  bool useSavedLocation = false;
  std::size_t numFilesToDisplay = 0;
  // GetPreferences gives a reference, so edits made through it take effect at once. The two
  // settings records that follow are copied out by their getters, and a caller must pass a changed
  // copy back through the setter for it to count.
  records::PreferencesArgs preferences;
  records::SelectFilterSettings selectFilterSettings;
  records::EditSelectedSettings editSelectedSettings;

  [[nodiscard]] std::map<std::string, std::string> DumpState() const override;
  void SetPrintFlag(int flag) override { printFlag = flag; }
  [[nodiscard]] int GetPrintFlag() const override { return printFlag; }
  [[nodiscard]] std::shared_ptr<ISong> GetSong() const override { return song; }
  // As the context does: the song's document record is taken with it.
  void SetSong(std::shared_ptr<ISong> newSong) override {
    // The field is filled before the context is passed on in the next step, so GetSong already
    // answers with the new song while the document record is being taken.
    song = std::move(newSong);
    // A null song is accepted and empties the field. Nothing is taken over in that case, so
    // document values already in the context stay as they were.
    if (song) TakeSongDocument(*this, *song);
  }
  [[nodiscard]] IDisplayList& GetDisplayList() override;
  // Over the display list and page window above.
  [[nodiscard]] IScoreDisplay& GetScoreDisplay() override { return scoreDisplay_; }
  // Does nothing and keeps no count, so values a test has assigned survive when the code under
  // test loads its configuration.
  void LoadConfiguration() override {}
  [[nodiscard]] double GetZoomScale() const override { return zoomScale; }
  void SetZoomScale(std::optional<double> scale, int divisor) override;
  [[nodiscard]] records::EditState& GetEditState() override;
  [[nodiscard]] GuitarTabDefinition* GetCurrentGuitarTab() const override {
    return currentGuitarTab;
  }
  void SetCurrentGuitarTab(GuitarTabDefinition* tab) override { currentGuitarTab = tab; }
  [[nodiscard]] SymbolDefinition* GetCurrentSymbol() const override { return currentSymbol; }
  void SetCurrentSymbol(SymbolDefinition* symbol) override { currentSymbol = symbol; }
  [[nodiscard]] int GetCurrentPage() const override { return currentPage; }
  void SetCurrentPage(int page) override { currentPage = page; }
  // The const overload gives read-only access, while the one below lets the caller edit the test's
  // record in place. Both return null until a record has been set.
  [[nodiscard]] const CurrentToolProperties* GetCurrentToolProperties() const override {
    return currentToolProperties;
  }
  [[nodiscard]] CurrentToolProperties* GetCurrentToolProperties() override {
    return currentToolProperties;
  }
  [[nodiscard]] LogFont GetCurrentFont() const override { return currentFont; }
  void SetCurrentFont(const LogFont& newFont) override { currentFont = newFont; }
  [[nodiscard]] int GetDebugLevel() const override { return debugLevel; }
  void SetDebugLevel(int level) override { debugLevel = level; }
  [[nodiscard]] std::wstring GetWideText() const override { return wideText; }
  void SetWideText(std::wstring text) override { wideText = std::move(text); }
  [[nodiscard]] std::optional<int> GetListenPort() const override { return listenPort; }
  void SetListenPort(std::optional<int> port) override { listenPort = port; }
  [[nodiscard]] Tick GetTicksPerDivision() const override { return ticksPerDivision; }
  void SetTicksPerDivision(Tick ticks) override { ticksPerDivision = ticks; }
  [[nodiscard]] std::filesystem::path GetConfigFileName() const override { return configFileName; }
  [[nodiscard]] IQVBaseWindow* GetFrameWindow() override { return frameWindow; }
  void SetFrameWindow(IQVBaseWindow* frame) override { frameWindow = frame; }
  [[nodiscard]] IObjectEditors* GetObjectEditors() override { return objectEditors; }
  void SetObjectEditors(IObjectEditors* editors) override { objectEditors = editors; }
  void SetMainWindowHandle(WindowHandle handle) override { mainWindowHandle = handle; }
  [[nodiscard]] WindowHandle GetMainWindowHandle() const override { return mainWindowHandle; }
  [[nodiscard]] void* GetUserData() const override { return userData; }
  void SetUserData(void* data) override { userData = data; }
  // Both page window getters return the same pointer, so a test cannot give them different
  // windows. Unset, it comes back as null, unlike the services returned by reference.
  [[nodiscard]] IPageWindow* GetPageWindowBase() override { return pageWindow; }
  [[nodiscard]] IPageWindow* GetPageWindow() override { return pageWindow; }
  void SetPageWindow(IPageWindow* window) override { pageWindow = window; }
  [[nodiscard]] std::shared_ptr<IMusicTool> GetCurrentTool() override { return currentTool; }
  void SelectTool(int toolId) override { selectedTools.push_back(toolId); }
  [[nodiscard]] const IFont& GetFont() const override;
  [[nodiscard]] IPageSize& GetPageSize() override;
  [[nodiscard]] PageDetails& GetPageDetails() override;
  [[nodiscard]] int GetLineGap() const override { return lineGap; }
  [[nodiscard]] int GetWidthFactor() const override { return widthFactor; }
  void SetWidthFactor(int percent) override { widthFactor = percent; }
  [[nodiscard]] int GetHeadWidth() const override { return headWidth; }
  void SetHeadWidth(int width) override { headWidth = width; }
  [[nodiscard]] Layout& GetLayout() override;
  [[nodiscard]] const IPageMeasure& GetPageMeasure() override;
  // Answered by a PitchMeasure the context owns, so tests get the library's own pitch arithmetic
  // with nothing to set up.
  [[nodiscard]] const IPitchMeasure& GetPitchMeasure() const override { return pitchMeasure_; }
  [[nodiscard]] int GetTitlePosition() const override { return titlePosition; }
  [[nodiscard]] bool GetRepeatStaveTitles() const override { return repeatStaveTitles; }
  [[nodiscard]] std::optional<int> GetShortStaveTitleLength() const override {
    return shortStaveTitleLength;
  }
  // The const covers the pointer and not the record behind it, so even code holding a const
  // context can change the flags.
  [[nodiscard]] ControlFlags& GetControlFlags() const override { return *controlFlags; }
  [[nodiscard]] int GetSnap() const override { return snap; }
  void SetSnap(int mode) override { snap = mode; }
  [[nodiscard]] bool GetDivisionsMatchNote() const override { return divisionsMatchNote; }
  void SetDivisionsMatchNote(bool match) override { divisionsMatchNote = match; }
  [[nodiscard]] bool GetAdjustNoteLengths() const override { return adjustNoteLengths; }
  void SetAdjustNoteLengths(bool adjust) override { adjustNoteLengths = adjust; }
  [[nodiscard]] bool GetPlayNoteWhenDragging() const override { return playNoteWhenDragging; }
  void SetPlayNoteWhenDragging(bool play) override { playNoteWhenDragging = play; }
  [[nodiscard]] bool GetShowHandles() const override { return showHandles; }
  void SetShowHandles(bool show) override { showHandles = show; }
  [[nodiscard]] bool GetUseTriplets() const override { return useTriplets; }
  void SetUseTriplets(bool use) override { useTriplets = use; }
  [[nodiscard]] double GetDivisionFactor() const override { return divisionFactor; }
  void SetDivisionFactor(double factor) override { divisionFactor = factor; }
  [[nodiscard]] records::DisplaySettings& GetDisplaySettings() override;
  [[nodiscard]] const ResourceStrings& GetResourceStrings() const override;
  [[nodiscard]] records::AddStaveArgs* GetStaveDefaults() override { return staveDefaults; }
  [[nodiscard]] bool GetDragOnlySelectedNotes() const override { return dragOnlySelectedNotes; }
  [[nodiscard]] bool IsBulkMoving() const override { return bulkMoving; }
  void SetBulkMoving(bool moving) override { bulkMoving = moving; }
  [[nodiscard]] double GetActiveUnitsToQvUnits() const override { return activeUnitsToQvUnits; }
  void SetActiveUnitsToQvUnits(double factor) override { activeUnitsToQvUnits = factor; }
  [[nodiscard]] std::shared_ptr<IConfig> GetConfig() const override;
  [[nodiscard]] const FilterList& GetFilters() const override { return *filters; }
  [[nodiscard]] FilterList& GetFilters() override { return *filters; }
  [[nodiscard]] int GetRecordMode() const override { return recordMode; }
  void SetRecordMode(int mode) override { recordMode = mode; }
  [[nodiscard]] std::vector<std::string> GetDrumList() const override { return drumList; }
  [[nodiscard]] std::vector<std::string> GetPatchList() const override { return patchList; }
  [[nodiscard]] const RecordPatchMap& GetRecordPatchMap() const override;
  [[nodiscard]] NoteDurationNames* GetNoteDurationNames() override { return noteDurationNames; }
  [[nodiscard]] const std::vector<std::shared_ptr<SymbolDefinition>>& GetSymbolDefinitions()
      const override {
    return symbolDefinitions;
  }
  [[nodiscard]] std::vector<std::shared_ptr<SymbolDefinition>>& GetSymbolDefinitions() override {
    return symbolDefinitions;
  }
  [[nodiscard]] const std::vector<std::shared_ptr<GuitarTabDefinition>>& GetGuitarTabDefinitions()
      const override {
    return guitarTabDefinitions;
  }
  [[nodiscard]] std::vector<std::shared_ptr<GuitarTabDefinition>>& GetGuitarTabDefinitions()
      override {
    return guitarTabDefinitions;
  }
  [[nodiscard]] std::vector<std::string> GetControlChangeList() const override {
    return controlChangeList;
  }
  [[nodiscard]] LogFont GetGuitarTabFont() const override { return guitarTabFont; }
  void SetGuitarTabFont(const LogFont& newFont) override { guitarTabFont = newFont; }
  [[nodiscard]] LogFont GetDefaultFont() const override { return defaultFont; }
  void LoadFilters() override { ++loadFiltersCalls; }
  void SaveFilters() override { ++saveFiltersCalls; }
  void SetupNewDocument() override { ++setupNewDocumentCalls; }
  void SaveColours() override { ++saveColoursCalls; }
  [[nodiscard]] std::size_t GetDisplayObjectCount() const override { return displayObjectCount; }
  [[nodiscard]] int GetZoomIncrement() const override { return zoomIncrement; }
  void SetZoomIncrement(int percent) override { zoomIncrement = percent; }
  [[nodiscard]] ColorRef GetMarginColour() const override { return marginColour; }
  void SetMarginColour(ColorRef colour) override { marginColour = colour; }
  [[nodiscard]] ColorRef GetPageColour() const override { return pageColour; }
  void SetPageColour(ColorRef colour) override { pageColour = colour; }
  [[nodiscard]] ColorRef GetHandleColour() const override { return handleColour; }
  void SetHandleColour(ColorRef colour) override { handleColour = colour; }
  [[nodiscard]] ColorRef GetHighlightColour() const override { return highlightColour; }
  void SetHighlightColour(ColorRef colour) override { highlightColour = colour; }
  [[nodiscard]] ColorRef GetRulerDivisionColour() const override { return rulerDivisionColour; }
  void SetRulerDivisionColour(ColorRef colour) override { rulerDivisionColour = colour; }
  [[nodiscard]] ColorRef GetRulerTripletColour() const override { return rulerTripletColour; }
  void SetRulerTripletColour(ColorRef colour) override { rulerTripletColour = colour; }
  [[nodiscard]] ColorRef GetRulerBarColour() const override { return rulerBarColour; }
  void SetRulerBarColour(ColorRef colour) override { rulerBarColour = colour; }
  [[nodiscard]] ColorRef GetRulerMarkerColour() const override { return rulerMarkerColour; }
  void SetRulerMarkerColour(ColorRef colour) override { rulerMarkerColour = colour; }
  [[nodiscard]] bool GetDisableWarning() const override { return disableWarning; }
  [[nodiscard]] int GetEditMode() const override { return editMode; }
  // Stores the new mode and returns the one it replaced, so a caller can put it back later. With
  // editMode at 1, SetEditMode(4) returns 1 and leaves 4.
  int SetEditMode(int mode) override { return std::exchange(editMode, mode); }
  void SetFont(IFont* newFont) override { lastSetFont = newFont; }
  void SetLineGap(int gap) override { lineGap = gap; }
  void SetTitlePosition(int position) override { titlePosition = position; }
  void SetRepeatStaveTitles(bool repeat) override { repeatStaveTitles = repeat; }
  void SetShortStaveTitleLength(int length) override;
  void SetStaveDefaults(const records::AddStaveArgs& defaults) override;
  void SetDisableWarning(bool disable) override { disableWarning = disable; }
  [[nodiscard]] int GetNotePlayDevice() const override { return notePlayDevice; }
  [[nodiscard]] Tick GetCrotchetDuration() const override { return crotchetDuration; }
  void SetCrotchetDuration(Tick ticks) override { crotchetDuration = ticks; }
  [[nodiscard]] Tick GetDragNotePlayDuration() const override { return dragNotePlayDuration; }
  void SetDragNotePlayDuration(Tick ticks) override { dragNotePlayDuration = ticks; }
  void SetSongFileName(const std::filesystem::path& fileName) override { songFileName = fileName; }
  [[nodiscard]] std::filesystem::path GetSongFileName() const override { return songFileName; }
  // Takes the last component of the path and keeps the extension: songs/waltz.abc gives waltz.abc.
  // An empty path, or one ending in a separator, gives an empty result.
  [[nodiscard]] std::filesystem::path GetSongFileBaseName() const override {
    return songFileName.filename();
  }
  [[nodiscard]] std::string GetTitleText() const override { return titleText; }
  void SetProductName(const std::string& name) override { productName = name; }
  [[nodiscard]] std::string GetProductName() const override { return productName; }
  [[nodiscard]] std::string GetSongTitle() const override { return songTitle; }
  [[nodiscard]] std::string GetComposer() const override { return composer; }
  [[nodiscard]] std::string GetUserString1() const override { return userString1; }
  [[nodiscard]] std::string GetUserString2() const override { return userString2; }
  [[nodiscard]] std::string GetUserString3() const override { return userString3; }
  [[nodiscard]] std::string GetCopyright() const override { return copyright; }
  void SetSongTitle(const std::string& title) override { songTitle = title; }
  void SetComposer(const std::string& text) override { composer = text; }
  void SetUserString1(const std::string& text) override { userString1 = text; }
  void SetUserString2(const std::string& text) override { userString2 = text; }
  void SetUserString3(const std::string& text) override { userString3 = text; }
  void SetCopyright(const std::string& text) override { copyright = text; }
  [[nodiscard]] unsigned GetClipboardFormat() const override { return clipboardFormat; }
  void SetClipboardFormat(unsigned format) override { clipboardFormat = format; }
  [[nodiscard]] std::string GetActiveUnitName() const override { return activeUnitName; }
  void SetActiveUnitName(const std::string& name) override { activeUnitName = name; }
  [[nodiscard]] bool GetAbortPrint() const override { return abortPrint; }
  void SetAbortPrint(bool abort) override { abortPrint = abort; }
  [[nodiscard]] bool IsRedrawing() const override { return redrawing; }
  void SetRedrawing(bool isRedrawing) override { redrawing = isRedrawing; }
  [[nodiscard]] bool GetUseSavedLocation() const override { return useSavedLocation; }
  void SetUseSavedLocation(bool use) override { useSavedLocation = use; }
  [[nodiscard]] std::size_t GetNumFilesToDisplay() const override { return numFilesToDisplay; }
  void SetNumFilesToDisplay(std::size_t count) override { numFilesToDisplay = count; }
  [[nodiscard]] const records::PreferencesArgs& GetPreferences() const override {
    return preferences;
  }
  [[nodiscard]] records::PreferencesArgs& GetPreferences() override { return preferences; }
  [[nodiscard]] records::SelectFilterSettings GetSelectFilterSettings() const override {
    return selectFilterSettings;
  }
  void SetSelectFilterSettings(const records::SelectFilterSettings& settings) override {
    selectFilterSettings = settings;
  }
  [[nodiscard]] records::EditSelectedSettings GetEditSelectedSettings() const override {
    return editSelectedSettings;
  }
  void SetEditSelectedSettings(const records::EditSelectedSettings& settings) override {
    editSelectedSettings = settings;
  }
  [[nodiscard]] INotifier* GetNotifier() override { return notifier; }
  [[nodiscard]] IUndoManager* GetUndoManager() override { return undoManager; }
  [[nodiscard]] int GetPlayerStatus() const override { return playerStatus; }
  [[nodiscard]] io::FolderManager& GetFolderManager() override;

 private:
  // SetStaveDefaults receives a const reference, yet GetStaveDefaults must return a pointer to an
  // editable record. A record owned by the context can outlive the caller's argument.
  std::unique_ptr<records::AddStaveArgs> ownedStaveDefaults_;
  // Edits that keep beams on one system ask every context for its systems; without a layout
  // given they find none.
  RecordingNotifier emptyLayoutNotifier_;
  // Declared after emptyLayoutNotifier_ on purpose. Members are destroyed in reverse order, so the
  // notifier still exists while this layout is torn down; swapping the two would reverse that.
  std::unique_ptr<Layout> emptyLayout_;
  PitchMeasure pitchMeasure_;
  // Built while the context itself is still being constructed, before a test can assign
  // displayList or pageWindow. Both may also be replaced later, so the display has to reach them
  // through the context at the time of use. It stays the last member so that everything above it
  // is initialised first and destroyed after it.
  ScoreDisplay scoreDisplay_{*this};
};

}  // namespace qv::test
