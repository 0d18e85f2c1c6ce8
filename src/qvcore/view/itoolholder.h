#pragma once
// What holds the editing tools' state: the context, which answers the tool manager's current
// tool and the note-entry choices of the view half. The code at or above the view reaches them
// through it, so the context's own interface names no view class. Window thread only.

#include <memory>

namespace qv {

class CurrentToolProperties;
class IMusicTool;
class IQVContext;

class IToolHolder {
 public:
  virtual ~IToolHolder() = default;

  // Empty when no tool is chosen.
  [[nodiscard]] virtual std::shared_ptr<IMusicTool> GetCurrentTool() = 0;
  // Null before the view half has set them.
  [[nodiscard]] virtual const CurrentToolProperties* GetCurrentToolProperties() const = 0;
  [[nodiscard]] virtual CurrentToolProperties* GetCurrentToolProperties() = 0;
};

// What the context holds; each throws std::bad_cast where the context holds no tools.
[[nodiscard]] std::shared_ptr<IMusicTool> CurrentToolOf(IQVContext& context);
[[nodiscard]] CurrentToolProperties* ToolPropertiesOf(IQVContext& context);
[[nodiscard]] const CurrentToolProperties* ToolPropertiesOf(const IQVContext& context);

}  // namespace qv
