#include "support/fakecontext.h"

#include <stdexcept>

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

std::vector<std::pair<std::string, std::string>> FakeContext::DumpState() const {
  return {{"configFileName", configFileName.string()}};
}

std::shared_ptr<IConfig> FakeContext::GetConfig() const {
  if (!config) {
    throw std::logic_error(
        "internal error: attempted to access config structure before initialisation");
  }
  return config;
}

IDisplayList& FakeContext::GetDisplayList() { return Require(displayList, "display list"); }
DisplaySettings& FakeContext::GetDisplaySettings() {
  return Require(displaySettings, "display settings");
}
const FilterSets& FakeContext::GetFilters() const { return Require(filters, "filters"); }
io::FolderManager& FakeContext::GetFolderManager() {
  return Require(folderManager, "folder manager");
}
const IFont& FakeContext::GetFont() const { return Require(font, "font"); }
Layout& FakeContext::GetLayout() { return Require(layout, "layout"); }
PageDetails& FakeContext::GetPageDetails() { return Require(pageDetails, "page details"); }
IPageSize& FakeContext::GetPageSize() { return Require(pageSize, "page size"); }
const RecordPatchMap& FakeContext::GetRecordPatchMap() const {
  return Require(recordPatchMap, "record patch map");
}
const ResourceStrings& FakeContext::GetResourceStrings() const {
  return Require(resourceStrings, "resource strings");
}
StateFactory& FakeContext::GetStateFactory() { return Require(stateFactory, "state factory"); }

}  // namespace qv::test
