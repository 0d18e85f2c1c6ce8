#pragma once
// The context every subsystem reaches: the song, the objects that show it, the editing state,
// the settings records, the support-file data, the configuration, the notifier, the undo
// manager, the windows and the player status. Implemented by qv::QVContext; handed to every
// receiver as a plain pointer that is never null and never owned. The layout, the folders and the
// editing tools, asked for only at or above their own folders, it hands out through interfaces
// of those folders (ILayoutHolder, io::IFolderHolder, IToolHolder).
//
// Window thread only, except GetPlayerStatus, which any thread may read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "qvcore/foundation/logfont.h"
#include "qvcore/foundation/types.h"
#include "qvcore/records/editselectedsettings.h"
#include "qvcore/records/screencolours.h"
#include "qvcore/records/selectfiltersettings.h"

namespace qv {

namespace records {
struct AddStaveArgs;
struct DisplaySettings;
struct EditState;
struct PreferencesArgs;
struct RecordPatch;
}  // namespace records

class ControlFlags;
class FilterList;
class GuitarTabDefinition;
class IConfig;
class IDisplayList;
class IFont;
class INotifier;
class IObjectEditors;
class IPageMeasure;
class IPageSize;
class IPageWindow;
class IPitchMeasure;
class IQVBaseWindow;
class IScoreDisplay;
class ISong;
class IUndoManager;
class NoteDurationNames;
class PageDetails;
class ResourceStrings;
class SymbolDefinition;

// 129 entries indexed by patch number 0..128.
using RecordPatchMap = std::vector<records::RecordPatch>;
// The toolkit's handle of the main window; null until the frame window stores it.
using WindowHandle = void*;

// What GetConfig throws before the configuration exists.
[[noreturn]] inline void ThrowConfigBeforeInit() {
  throw std::runtime_error(
      "internal error: attempted to access config structure before initialisation");
}

class IQVContext {
 public:
  virtual ~IQVContext() = default;

  // Every field as key and value text.
  [[nodiscard]] virtual std::map<std::string, std::string> DumpState() const = 0;
  // 0 nothing, 1 MIDI data, 2 all.
  virtual void SetPrintFlag(int flag) = 0;
  [[nodiscard]] virtual int GetPrintFlag() const = 0;
  // Empty before the first song is made.
  [[nodiscard]] virtual std::shared_ptr<ISong> GetSong() const = 0;
  // The previous song is released; nobody is notified.
  virtual void SetSong(std::shared_ptr<ISong> song) = 0;
  [[nodiscard]] virtual IDisplayList& GetDisplayList() = 0;
  // The shown score as the model sees it: over the display list and the page window.
  [[nodiscard]] virtual IScoreDisplay& GetScoreDisplay() = 0;
  // Migrates and loads the configuration file and makes fresh control flags.
  virtual void LoadConfiguration() = 0;
  [[nodiscard]] virtual double GetZoomScale() const = 0;
  // scale / divisor clamped to the display settings' zoom limits; "Zoom.Scale" on a change.
  // An empty scale does nothing.
  virtual void SetZoomScale(std::optional<double> scale, int divisor) = 0;
  // The positions the editing tools track and the insertion marker's position.
  [[nodiscard]] virtual records::EditState& GetEditState() = 0;
  // Both point into the definition lists below, or are null.
  [[nodiscard]] virtual GuitarTabDefinition* GetCurrentGuitarTab() const = 0;
  virtual void SetCurrentGuitarTab(GuitarTabDefinition* tab) = 0;
  [[nodiscard]] virtual SymbolDefinition* GetCurrentSymbol() const = 0;
  virtual void SetCurrentSymbol(SymbolDefinition* symbol) = 0;
  [[nodiscard]] virtual int GetCurrentPage() const = 0;
  virtual void SetCurrentPage(int page) = 0;
  [[nodiscard]] virtual LogFont GetCurrentFont() const = 0;
  virtual void SetCurrentFont(const LogFont& font) = 0;
  [[nodiscard]] virtual int GetDebugLevel() const = 0;
  virtual void SetDebugLevel(int level) = 0;
  [[nodiscard]] virtual std::wstring GetWideText() const = 0;
  virtual void SetWideText(std::wstring text) = 0;
  // The TCP port remote commands arrive on; empty when not listening.
  [[nodiscard]] virtual std::optional<int> GetListenPort() const = 0;
  virtual void SetListenPort(std::optional<int> port) = 0;
  [[nodiscard]] virtual Tick GetTicksPerDivision() const = 0;
  // "Context.TicksPerDivision" with the decimal count on a change.
  virtual void SetTicksPerDivision(Tick ticks) = 0;
  [[nodiscard]] virtual std::filesystem::path GetConfigFileName() const = 0;
  // Null before the main window is made.
  [[nodiscard]] virtual IQVBaseWindow* GetFrameWindow() = 0;
  virtual void SetFrameWindow(IQVBaseWindow* frame) = 0;
  // The editors of objects, staves and tracks; null before the main window has set them up.
  [[nodiscard]] virtual IObjectEditors* GetObjectEditors() = 0;
  virtual void SetObjectEditors(IObjectEditors* editors) = 0;
  virtual void SetMainWindowHandle(WindowHandle handle) = 0;
  [[nodiscard]] virtual WindowHandle GetMainWindowHandle() const = 0;
  [[nodiscard]] virtual void* GetUserData() const = 0;
  virtual void SetUserData(void* data) = 0;
  // The page window as the score reader asks it for device sizes; null before it is made.
  [[nodiscard]] virtual IPageWindow* GetPageWindowBase() = 0;
  // Null before the page window is made.
  [[nodiscard]] virtual IPageWindow* GetPageWindow() = 0;
  virtual void SetPageWindow(IPageWindow* window) = 0;
  // The tool manager makes the tool with that id current (1 is the pointer tool).
  virtual void SelectTool(int toolId) = 0;
  [[nodiscard]] virtual const IFont& GetFont() const = 0;
  [[nodiscard]] virtual IPageSize& GetPageSize() = 0;
  [[nodiscard]] virtual PageDetails& GetPageDetails() = 0;
  // Distance between two stave lines in page units.
  [[nodiscard]] virtual int GetLineGap() const = 0;
  // Horizontal spacing in percent.
  [[nodiscard]] virtual int GetWidthFactor() const = 0;
  virtual void SetWidthFactor(int percent) = 0;
  [[nodiscard]] virtual int GetHeadWidth() const = 0;
  virtual void SetHeadWidth(int width) = 0;
  // The layout, as the music objects ask it for the places of their ticks and pitches.
  [[nodiscard]] virtual const IPageMeasure& GetPageMeasure() = 0;
  // What the objects' written pitches sound and where a click on a stave places them.
  [[nodiscard]] virtual const IPitchMeasure& GetPitchMeasure() const = 0;
  // 0 above, 1 below, 2 left, 3 disabled.
  [[nodiscard]] virtual int GetTitlePosition() const = 0;
  [[nodiscard]] virtual bool GetRepeatStaveTitles() const = 0;
  // How many characters of a stave title later pages show; empty for the whole title.
  [[nodiscard]] virtual std::optional<int> GetShortStaveTitleLength() const = 0;
  // The defaults before the configuration was loaded.
  [[nodiscard]] virtual ControlFlags& GetControlFlags() const = 0;
  // 0 off, 1 on.
  [[nodiscard]] virtual int GetSnap() const = 0;
  // Each of the following setters stores and publishes its "Context.*" topic only when the
  // value changes; bools publish "true" or "false".
  virtual void SetSnap(int mode) = 0;  // publishes "true" for 1, "false" for anything else
  [[nodiscard]] virtual bool GetDivisionsMatchNote() const = 0;
  virtual void SetDivisionsMatchNote(bool match) = 0;
  [[nodiscard]] virtual bool GetAdjustNoteLengths() const = 0;
  virtual void SetAdjustNoteLengths(bool adjust) = 0;
  [[nodiscard]] virtual bool GetPlayNoteWhenDragging() const = 0;
  virtual void SetPlayNoteWhenDragging(bool play) = 0;
  [[nodiscard]] virtual bool GetShowHandles() const = 0;
  virtual void SetShowHandles(bool show) = 0;
  [[nodiscard]] virtual bool GetUseTriplets() const = 0;
  virtual void SetUseTriplets(bool use) = 0;
  [[nodiscard]] virtual double GetDivisionFactor() const = 0;
  // Published with six decimals ("0.500000"); a NaN changes nothing.
  virtual void SetDivisionFactor(double factor) = 0;
  [[nodiscard]] virtual records::DisplaySettings& GetDisplaySettings() = 0;
  [[nodiscard]] virtual const ResourceStrings& GetResourceStrings() const = 0;
  // Null before start-up made it.
  [[nodiscard]] virtual records::AddStaveArgs* GetStaveDefaults() = 0;
  [[nodiscard]] virtual bool GetDragOnlySelectedNotes() const = 0;
  [[nodiscard]] virtual bool IsBulkMoving() const = 0;
  virtual void SetBulkMoving(bool moving) = 0;
  // The factor from the units shown in the dialogs to page units.
  [[nodiscard]] virtual double GetActiveUnitsToQvUnits() const = 0;
  virtual void SetActiveUnitsToQvUnits(double factor) = 0;
  // Throws std::runtime_error before the configuration store exists (ThrowConfigBeforeInit).
  [[nodiscard]] virtual std::shared_ptr<IConfig> GetConfig() const = 0;
  // The list callers change in place; empty until the filters are loaded.
  [[nodiscard]] virtual const FilterList& GetFilters() const = 0;
  [[nodiscard]] virtual FilterList& GetFilters() = 0;
  [[nodiscard]] virtual int GetRecordMode() const = 0;
  virtual void SetRecordMode(int mode) = 0;
  [[nodiscard]] virtual std::vector<std::string> GetDrumList() const = 0;
  [[nodiscard]] virtual std::vector<std::string> GetPatchList() const = 0;
  // Callers that keep the map take a copy.
  [[nodiscard]] virtual const RecordPatchMap& GetRecordPatchMap() const = 0;
  [[nodiscard]] virtual NoteDurationNames* GetNoteDurationNames() = 0;
  [[nodiscard]] virtual const std::vector<std::shared_ptr<SymbolDefinition>>& GetSymbolDefinitions()
      const = 0;
  [[nodiscard]] virtual std::vector<std::shared_ptr<SymbolDefinition>>& GetSymbolDefinitions() = 0;
  [[nodiscard]] virtual const std::vector<std::shared_ptr<GuitarTabDefinition>>&
  GetGuitarTabDefinitions() const = 0;
  [[nodiscard]] virtual std::vector<std::shared_ptr<GuitarTabDefinition>>&
  GetGuitarTabDefinitions() = 0;
  [[nodiscard]] virtual std::vector<std::string> GetControlChangeList() const = 0;
  [[nodiscard]] virtual LogFont GetGuitarTabFont() const = 0;
  virtual void SetGuitarTabFont(const LogFont& font) = 0;
  [[nodiscard]] virtual LogFont GetDefaultFont() const = 0;
  // Reads the eight filter sets; a set that cannot be read is logged and gets the defaults.
  virtual void LoadFilters() = 0;
  virtual void SaveFilters() = 0;
  // A fresh empty song and the document settings of a new score.
  virtual void SetupNewDocument() = 0;
  virtual void SaveColours() = 0;
  [[nodiscard]] virtual std::size_t GetDisplayObjectCount() const = 0;
  // Zoom step in percent.
  [[nodiscard]] virtual int GetZoomIncrement() const = 0;
  virtual void SetZoomIncrement(int percent) = 0;
  // Screen colours as GDI colour words 0x00BBGGRR.
  [[nodiscard]] virtual ColorRef GetMarginColour() const = 0;
  virtual void SetMarginColour(ColorRef colour) = 0;
  [[nodiscard]] virtual ColorRef GetPageColour() const = 0;
  virtual void SetPageColour(ColorRef colour) = 0;
  [[nodiscard]] virtual ColorRef GetHandleColour() const = 0;
  virtual void SetHandleColour(ColorRef colour) = 0;
  // Selection and drag highlights.
  [[nodiscard]] virtual ColorRef GetHighlightColour() const = 0;
  virtual void SetHighlightColour(ColorRef colour) = 0;
  [[nodiscard]] virtual ColorRef GetRulerDivisionColour() const = 0;
  virtual void SetRulerDivisionColour(ColorRef colour) = 0;
  [[nodiscard]] virtual ColorRef GetRulerTripletColour() const = 0;
  virtual void SetRulerTripletColour(ColorRef colour) = 0;
  [[nodiscard]] virtual ColorRef GetRulerBarColour() const = 0;
  virtual void SetRulerBarColour(ColorRef colour) = 0;
  [[nodiscard]] virtual ColorRef GetRulerMarkerColour() const = 0;
  virtual void SetRulerMarkerColour(ColorRef colour) = 0;
  [[nodiscard]] virtual bool GetDisableWarning() const = 0;
  // 0 null, 1 current, 2 selected.
  [[nodiscard]] virtual int GetEditMode() const = 0;
  // Returns the mode held before.
  virtual int SetEditMode(int mode) = 0;
  // Replaces the stave font by a copy of the given one's description.
  virtual void SetFont(IFont* font) = 0;
  // A property notification (line gap) on a change.
  virtual void SetLineGap(int lineGap) = 0;
  // The following three write their "Layout.*" key on a change and notify nobody.
  virtual void SetTitlePosition(int position) = 0;
  virtual void SetRepeatStaveTitles(bool repeat) = 0;
  virtual void SetShortStaveTitleLength(int length) = 0;  // 0: the whole title
  // Replaces the stave defaults by a new copy.
  virtual void SetStaveDefaults(const records::AddStaveArgs& defaults) = 0;
  virtual void SetDisableWarning(bool disable) = 0;
  // The player device when all MIDI output goes there, else the note-player device.
  [[nodiscard]] virtual int GetNotePlayDevice() const = 0;
  // Ticks per crotchet ("Limits.CrotchetDuration", default 240).
  [[nodiscard]] virtual Tick GetCrotchetDuration() const = 0;
  virtual void SetCrotchetDuration(Tick ticks) = 0;
  [[nodiscard]] virtual Tick GetDragNotePlayDuration() const = 0;
  virtual void SetDragNotePlayDuration(Tick ticks) = 0;
  // An empty path leaves the song unnamed.
  virtual void SetSongFileName(const std::filesystem::path& fileName) = 0;
  [[nodiscard]] virtual std::filesystem::path GetSongFileName() const = 0;
  // The text after the last "\" or "/" of the song file name.
  [[nodiscard]] virtual std::filesystem::path GetSongFileBaseName() const = 0;
  // The product name, " - " and the song's file name shortened to 25 characters.
  [[nodiscard]] virtual std::string GetTitleText() const = 0;
  virtual void SetProductName(const std::string& name) = 0;
  [[nodiscard]] virtual std::string GetProductName() const = 0;
  [[nodiscard]] virtual std::string GetSongTitle() const = 0;
  [[nodiscard]] virtual std::string GetComposer() const = 0;
  [[nodiscard]] virtual std::string GetUserString1() const = 0;
  [[nodiscard]] virtual std::string GetUserString2() const = 0;
  [[nodiscard]] virtual std::string GetUserString3() const = 0;
  [[nodiscard]] virtual std::string GetCopyright() const = 0;
  virtual void SetSongTitle(const std::string& title) = 0;
  virtual void SetComposer(const std::string& composer) = 0;
  virtual void SetUserString1(const std::string& text) = 0;
  virtual void SetUserString2(const std::string& text) = 0;
  virtual void SetUserString3(const std::string& text) = 0;
  virtual void SetCopyright(const std::string& text) = 0;
  [[nodiscard]] virtual unsigned GetClipboardFormat() const = 0;
  virtual void SetClipboardFormat(unsigned format) = 0;
  [[nodiscard]] virtual std::string GetActiveUnitName() const = 0;
  virtual void SetActiveUnitName(const std::string& name) = 0;
  [[nodiscard]] virtual bool GetAbortPrint() const = 0;
  virtual void SetAbortPrint(bool abort) = 0;
  [[nodiscard]] virtual bool IsRedrawing() const = 0;
  virtual void SetRedrawing(bool redrawing) = 0;
  [[nodiscard]] virtual bool GetUseSavedLocation() const = 0;
  virtual void SetUseSavedLocation(bool use) = 0;
  [[nodiscard]] virtual std::size_t GetNumFilesToDisplay() const = 0;
  virtual void SetNumFilesToDisplay(std::size_t count) = 0;
  [[nodiscard]] virtual const records::PreferencesArgs& GetPreferences() const = 0;
  [[nodiscard]] virtual records::PreferencesArgs& GetPreferences() = 0;
  // The last values of the Select and Edit Selected dialogs, handed out and taken as copies.
  [[nodiscard]] virtual records::SelectFilterSettings GetSelectFilterSettings() const = 0;
  virtual void SetSelectFilterSettings(const records::SelectFilterSettings& settings) = 0;
  [[nodiscard]] virtual records::EditSelectedSettings GetEditSelectedSettings() const = 0;
  virtual void SetEditSelectedSettings(const records::EditSelectedSettings& settings) = 0;
  [[nodiscard]] virtual INotifier* GetNotifier() = 0;
  [[nodiscard]] virtual IUndoManager* GetUndoManager() = 0;
  // 0 playing, 1 paused, 2 stopped; safe to read from any thread.
  [[nodiscard]] virtual int GetPlayerStatus() const = 0;

  // The former name of GetActiveUnitsToQvUnits.
  [[nodiscard]] double ActiveUnitsToQvUnits() const { return GetActiveUnitsToQvUnits(); }
};

}  // namespace qv
