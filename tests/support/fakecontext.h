#pragma once
// A context for tests. Every service is a public pointer or value the test sets; asking for a
// service returned by reference that was never set throws std::logic_error naming it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qvcore/context/iqvcontext.h"

namespace qv::test {

class FakeContext final : public IQVContext {
 public:
  double activeUnitsToQvUnits = 1.0;
  bool adjustNoteLengths = false;
  bool useTriplets = false;
  bool dragOnlySelectedNotes = false;
  std::shared_ptr<IConfig> config;
  std::filesystem::path configFileName;
  ControlFlags* controlFlags = nullptr;
  Tick crotchetDuration = 240;
  int currentPage = 0;
  IDisplayList* displayList = nullptr;
  DisplaySettings* displaySettings = nullptr;
  const FilterSets* filters = nullptr;
  io::FolderManager* folderManager = nullptr;
  const IFont* font = nullptr;
  IQVBaseWindow* frameWindow = nullptr;
  std::uint32_t highlightColour = 0xff0000ff;
  Layout* layout = nullptr;
  int lineGap = 50;
  INotifier* notifier = nullptr;
  IUndoManager* undoManager = nullptr;
  PageDetails* pageDetails = nullptr;
  IPageSize* pageSize = nullptr;
  IPageWindow* pageWindow = nullptr;
  int playerStatus = 2;  // stopped
  const RecordPatchMap* recordPatchMap = nullptr;
  const ResourceStrings* resourceStrings = nullptr;
  std::optional<int> shortStaveTitleLength;
  std::shared_ptr<ISong> song;
  std::string titleText = "Quavermint Solo";
  StateFactory* stateFactory = nullptr;
  double divisionFactor = 1.0;
  bool divisionsMatchNote = false;
  bool showHandles = false;
  int snap = 0;

  [[nodiscard]] double ActiveUnitsToQvUnits() const override { return activeUnitsToQvUnits; }
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> DumpState() const override;
  [[nodiscard]] bool GetAdjustNoteLengths() const override { return adjustNoteLengths; }
  [[nodiscard]] bool GetUseTriplets() const override { return useTriplets; }
  [[nodiscard]] bool GetDragOnlySelectedNotes() const override { return dragOnlySelectedNotes; }
  [[nodiscard]] std::shared_ptr<IConfig> GetConfig() const override;
  [[nodiscard]] std::filesystem::path GetConfigFileName() const override {
    return configFileName;
  }
  [[nodiscard]] ControlFlags* GetControlFlags() const override { return controlFlags; }
  [[nodiscard]] Tick GetCrotchetDuration() const override { return crotchetDuration; }
  [[nodiscard]] int GetCurrentPage() const override { return currentPage; }
  void SetCurrentPage(int page) override { currentPage = page; }
  [[nodiscard]] IDisplayList& GetDisplayList() override;
  [[nodiscard]] DisplaySettings& GetDisplaySettings() override;
  [[nodiscard]] const FilterSets& GetFilters() const override;
  [[nodiscard]] io::FolderManager& GetFolderManager() override;
  [[nodiscard]] const IFont& GetFont() const override;
  [[nodiscard]] IQVBaseWindow* GetFrameWindow() override { return frameWindow; }
  [[nodiscard]] std::uint32_t GetHighlightColour() const override { return highlightColour; }
  [[nodiscard]] Layout& GetLayout() override;
  [[nodiscard]] int GetLineGap() const override { return lineGap; }
  [[nodiscard]] INotifier* GetNotifier() override { return notifier; }
  [[nodiscard]] IUndoManager* GetUndoManager() override { return undoManager; }
  [[nodiscard]] PageDetails& GetPageDetails() override;
  [[nodiscard]] IPageSize& GetPageSize() override;
  [[nodiscard]] IPageWindow* GetPageWindow() override { return pageWindow; }
  [[nodiscard]] int GetPlayerStatus() const override { return playerStatus; }
  [[nodiscard]] const RecordPatchMap& GetRecordPatchMap() const override;
  [[nodiscard]] const ResourceStrings& GetResourceStrings() const override;
  [[nodiscard]] std::optional<int> GetShortStaveTitleLength() const override {
    return shortStaveTitleLength;
  }
  [[nodiscard]] std::shared_ptr<ISong> GetSong() const override { return song; }
  void SetSong(std::shared_ptr<ISong> newSong) override { song = std::move(newSong); }
  [[nodiscard]] std::string GetTitleText() const override { return titleText; }
  [[nodiscard]] StateFactory& GetStateFactory() override;
  void SetDivisionFactor(double factor) override { divisionFactor = factor; }
  void SetDivisionsMatchNote(bool match) override { divisionsMatchNote = match; }
  void SetShowHandles(bool show) override { showHandles = show; }
  void SetSnap(int mode) override { snap = mode; }
};

}  // namespace qv::test
