#pragma once
// A display list for tests: keeps the rebuild flag and records what the model asked of it.

#include <cstddef>
#include <vector>

#include "qvcore/display/idisplaylist.h"

namespace qv::test {

class FakeDisplayList final : public IDisplayList {
 public:
  bool needsRebuild = false;
  int flushes = 0;
  DisplayObjects objects;
  std::vector<const MusicObjectImpl*> clearedObjects;
  std::vector<geom::Rect<int>> selectRects;

  void SetNeedsRebuild(bool rebuild) override { needsRebuild = rebuild; }
  [[nodiscard]] bool NeedsRebuild() const override { return needsRebuild; }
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
};

}  // namespace qv::test
