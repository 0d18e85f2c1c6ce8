/*
 * Replaces drawing and selecting with bookkeeping that a test can read. Among its methods, only
 * AddObjects and Flush change the stored objects that GetObjectCount counts; adding or removing by
 * id is merely logged and leaves that count alone.
 */
#pragma once
// A display list for tests: keeps the rebuild flag and records what the model asked of it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qvcore/services/idisplaylist.h"

namespace qv::test {

class FakeDisplayList final : public IDisplayList {
 public:
  bool needsRebuild = false;
  int flushes = 0;
  DisplayObjects objects;
  // These are bare addresses that keep nothing alive. Compare them with objects the test still
  // holds.
  std::vector<const MusicObjectImpl*> clearedObjects;
  std::vector<geom::Rect<int>> selectRects;
  std::vector<ObjectId> addedIds;
  std::vector<ObjectId> clearedIds;
  std::vector<ObjectId> refreshedIds;
  // The three id operations in the order they came: "add 7", "refresh 7", "remove 7".
  std::vector<std::string> idCalls;
  std::vector<const MusicObjectImpl*> shownObjects;
  int paints = 0;

  void SetNeedsRebuild(bool rebuild) override { needsRebuild = rebuild; }
  [[nodiscard]] bool NeedsRebuild() const override { return needsRebuild; }
  // Empties the stored objects but keeps the logs and the rebuild flag, so a test can still see
  // what was asked before the flush.
  void Flush() override {
    objects.clear();
    ++flushes;
  }
  [[nodiscard]] std::size_t GetObjectCount() const override { return objects.size(); }
  void AddObjects(const DisplayObjects& added) override {
    objects.insert(objects.end(), added.begin(), added.end());
  }
  void ClearObjectFromDisplay(const std::shared_ptr<MusicObjectImpl>& object) override {
    clearedObjects.push_back(object.get());
  }
  void SelectObjectsInRect(const geom::Rect<int>& rect) override { selectRects.push_back(rect); }
  void AddObjectToDisplay(ObjectId id) override {
    addedIds.push_back(id);
    idCalls.push_back("add " + std::to_string(id));
  }
  // Unlike the overload taking an object, this one also writes to idCalls, so only removals by id
  // can be ordered against adds and refreshes.
  void ClearObjectFromDisplay(ObjectId id) override {
    clearedIds.push_back(id);
    idCalls.push_back("remove " + std::to_string(id));
  }
  void RefreshObject(ObjectId id) override {
    refreshedIds.push_back(id);
    idCalls.push_back("refresh " + std::to_string(id));
  }
  void ShowObjectOnDisplay(const std::shared_ptr<MusicObjectImpl>& object) override {
    shownObjects.push_back(object.get());
  }
  void ShowObjects(gdi::DeviceContext&, const geom::Rect<int>&) override { ++paints; }
  void ShowObjects(gdi::DeviceContext&) override { ++paints; }
};

}  // namespace qv::test
