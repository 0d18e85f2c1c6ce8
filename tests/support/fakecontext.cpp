/*
 * Gives tests a context whose getters hand out the services set on it beforehand. Most getters
 * pass their pointer through Require, so a forgotten service stops the test with an exception
 * naming it. The layout is the exception: an empty one is built when none is set.
 */
#include "support/fakecontext.h"

#include <stdexcept>

#include "qvcore/context/statefactory.h"
#include "qvcore/foundation/filterlist.h"
#include "qvcore/layout/layout.h"

namespace qv::test {
namespace {

template <typename T>
T& Require(T* service, const char* name) {
  if (service == nullptr) {
    throw std::logic_error(std::string("fake context: ") + name + " not set");
  }
  return *service;
}

}  // namespace

FakeContext::FakeContext() : filters(std::make_shared<FilterList>()) {}
FakeContext::~FakeContext() = default;

std::map<std::string, std::string> FakeContext::DumpState() const {
  return {{"configFileName", configFileName.string()}};
}

// No scale leaves the zoom as it was; a scale of 150 with divisor 100 gives 1.5.
void FakeContext::SetZoomScale(std::optional<double> scale, int divisor) {
  if (scale) zoomScale = *scale / divisor;
}

std::shared_ptr<IConfig> FakeContext::GetConfig() const {
  if (!config) ThrowConfigBeforeInit();
  return config;
}

// Zero clears the length instead of storing 0.
void FakeContext::SetShortStaveTitleLength(int length) {
  shortStaveTitleLength = length == 0 ? std::nullopt : std::optional<int>(length);
}

// Keeps its own copy, so staveDefaults outlives the caller's argument; the next call frees that
// copy.
void FakeContext::SetStaveDefaults(const records::AddStaveArgs& defaults) {
  ownedStaveDefaults_ = std::make_unique<records::AddStaveArgs>(defaults);
  staveDefaults = ownedStaveDefaults_.get();
}

IDisplayList& FakeContext::GetDisplayList() { return Require(displayList, "display list"); }
records::DisplaySettings& FakeContext::GetDisplaySettings() {
  return Require(displaySettings, "display settings");
}
io::FolderManager& FakeContext::GetFolderManager() {
  return Require(folderManager, "folder manager");
}
const IFont& FakeContext::GetFont() const { return Require(font, "font"); }
Layout& FakeContext::GetLayout() {
  if (layout != nullptr) return *layout;
  // Built on first use and kept, so later calls return the same object while no layout is set.
  if (!emptyLayout_) emptyLayout_ = std::make_unique<Layout>(this, &emptyLayoutNotifier_);
  return *emptyLayout_;
}
const IPageMeasure& FakeContext::GetPageMeasure() { return GetLayout(); }
PageDetails& FakeContext::GetPageDetails() { return Require(pageDetails, "page details"); }
IPageSize& FakeContext::GetPageSize() { return Require(pageSize, "page size"); }
const RecordPatchMap& FakeContext::GetRecordPatchMap() const {
  return Require(recordPatchMap, "record patch map");
}
const ResourceStrings& FakeContext::GetResourceStrings() const {
  return Require(resourceStrings, "resource strings");
}
// Needs the state factory, so that is the name a failure reports.
records::EditState& FakeContext::GetEditState() {
  return Require(stateFactory, "state factory").GetEditState();
}

}  // namespace qv::test
