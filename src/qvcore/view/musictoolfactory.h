#pragma once
// The editing tools by id: the sixteen-name table (row i has id i), which rows name a tool
// class, and the factory that makes a tool by id.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "qvcore/view/imusictool.h"

namespace qv {

class INotifier;
class IQVContext;

// The tool ids; a plain int travels between the tool bar, menus, palettes and the manager.
using MusicToolType = int;
inline constexpr MusicToolType kPointerTool = 1;
inline constexpr MusicToolType kNoteTool = 2;
inline constexpr int kMusicToolCount = 16;

using MusicToolMaker = std::shared_ptr<IMusicTool> (*)(int id, IQVContext* context,
                                                       INotifier* notifier,
                                                       const ShowWarningFunction& showWarning);

struct MusicToolRow {
  MusicToolType id;
  std::string_view name;
  bool hasClass;         // false for "Invalid" and "Player": the factory makes nothing
  MusicToolMaker maker;  // null exactly when hasClass is false
};

// The tool of the table's class for ids 1 to 14; any other id gives an empty pointer.
[[nodiscard]] std::shared_ptr<IMusicTool> MakeMusicTool(int id, IQVContext* context,
                                                        INotifier* notifier,
                                                        const ShowWarningFunction& showWarning);
// The table's name for 0 to 15; empty otherwise.
[[nodiscard]] std::string MusicToolName(int id);
// The first id whose name equals the text exactly (case-sensitive); 0 when none does.
[[nodiscard]] MusicToolType MusicToolTypeFromName(const std::string& name);

}  // namespace qv
