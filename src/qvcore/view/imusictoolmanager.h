#pragma once
// The tool manager as the context reaches it: the current editing tool and the choice of
// another. Window thread only.

#include <memory>

namespace qv {

class IMusicTool;

class IMusicToolManager {
 public:
  virtual ~IMusicToolManager() = default;

  // Empty when no tool is chosen.
  [[nodiscard]] virtual std::shared_ptr<IMusicTool> GetCurrentTool() const = 0;
  // Makes the tool with that id current (1 is the pointer tool).
  virtual void SelectTool(int toolId) = 0;
};

}  // namespace qv
