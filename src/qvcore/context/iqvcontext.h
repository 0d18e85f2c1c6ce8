#pragma once
// The context every subsystem reaches: the song, the settings records, the display list, the
// layout, the page details, the undo manager, the configuration, the notifier, the folders,
// the windows and the string resources. Implemented by qv::QVContext; window thread only.
//
// Operations are added here as the subsystems that use them are built.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"

namespace qv {

namespace io {
class FolderManager;
}  // namespace io

class ControlFlags;
class FilterSets;
class IConfig;
class IDisplayList;
class IFont;
class INotifier;
class IPageSize;
class IPageWindow;
class IQVBaseWindow;
class ISong;
class IUndoManager;
class Layout;
class PageDetails;
class ResourceStrings;
class StateFactory;
struct DisplaySettings;
struct RecordPatch;

// 129 entries indexed by patch number 0..128.
using RecordPatchMap = std::vector<RecordPatch>;

class IQVContext {
 public:
  virtual ~IQVContext() = default;

  // The factor from the units shown in the dialogs to page units.
  [[nodiscard]] virtual double ActiveUnitsToQvUnits() const = 0;
  // The context's fields as key and value texts.
  [[nodiscard]] virtual std::vector<std::pair<std::string, std::string>> DumpState() const = 0;
  [[nodiscard]] virtual bool GetAdjustNoteLengths() const = 0;
  [[nodiscard]] virtual bool GetUseTriplets() const = 0;
  [[nodiscard]] virtual bool GetDragOnlySelectedNotes() const = 0;
  // Throws before the configuration store exists.
  [[nodiscard]] virtual std::shared_ptr<IConfig> GetConfig() const = 0;
  [[nodiscard]] virtual std::filesystem::path GetConfigFileName() const = 0;
  // Null before the configuration was loaded.
  [[nodiscard]] virtual ControlFlags* GetControlFlags() const = 0;
  // Ticks per crotchet ("Limits.CrotchetDuration", default 240).
  [[nodiscard]] virtual Tick GetCrotchetDuration() const = 0;
  [[nodiscard]] virtual int GetCurrentPage() const = 0;
  virtual void SetCurrentPage(int page) = 0;
  [[nodiscard]] virtual IDisplayList& GetDisplayList() = 0;
  [[nodiscard]] virtual DisplaySettings& GetDisplaySettings() = 0;
  // The filter sets by name: "FileIn", "FileOut", "Merge", "Paste", "PasteSpecial", "Play",
  // "Record", "Default".
  [[nodiscard]] virtual const FilterSets& GetFilters() const = 0;
  [[nodiscard]] virtual io::FolderManager& GetFolderManager() = 0;
  [[nodiscard]] virtual const IFont& GetFont() const = 0;
  // Null before the main window is made.
  [[nodiscard]] virtual IQVBaseWindow* GetFrameWindow() = 0;
  // ARGB colour of selection and drag highlights.
  [[nodiscard]] virtual std::uint32_t GetHighlightColour() const = 0;
  [[nodiscard]] virtual Layout& GetLayout() = 0;
  // Distance between two stave lines in page units.
  [[nodiscard]] virtual int GetLineGap() const = 0;
  [[nodiscard]] virtual INotifier* GetNotifier() = 0;
  [[nodiscard]] virtual IUndoManager* GetUndoManager() = 0;
  [[nodiscard]] virtual PageDetails& GetPageDetails() = 0;
  [[nodiscard]] virtual IPageSize& GetPageSize() = 0;
  // Null before the page window is made.
  [[nodiscard]] virtual IPageWindow* GetPageWindow() = 0;
  // 0 playing, 1 paused, 2 stopped.
  [[nodiscard]] virtual int GetPlayerStatus() const = 0;
  // Callers that keep the map take a copy.
  [[nodiscard]] virtual const RecordPatchMap& GetRecordPatchMap() const = 0;
  [[nodiscard]] virtual const ResourceStrings& GetResourceStrings() const = 0;
  [[nodiscard]] virtual std::optional<int> GetShortStaveTitleLength() const = 0;
  [[nodiscard]] virtual std::shared_ptr<ISong> GetSong() const = 0;
  virtual void SetSong(std::shared_ptr<ISong> song) = 0;
  // The product name, " - " and the song's file name shortened to 25 characters.
  [[nodiscard]] virtual std::string GetTitleText() const = 0;
  [[nodiscard]] virtual StateFactory& GetStateFactory() = 0;
  // Each setter notifies its topic only when the value changes.
  virtual void SetDivisionFactor(double factor) = 0;
  virtual void SetDivisionsMatchNote(bool match) = 0;
  virtual void SetShowHandles(bool show) = 0;
  virtual void SetSnap(int mode) = 0;
};

}  // namespace qv
