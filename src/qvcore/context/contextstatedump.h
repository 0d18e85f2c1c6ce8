#pragma once
// The context's whole state as key and value texts, for the JSON score export: one entry per
// field of the context and of the records it owns, keyed by field name.

#include <array>
#include <map>
#include <string>

namespace qv {

class CurrentToolProperties;
class QVContext;

// The texts of the editing tool's seven properties, in the order of the keys
// "currentTool_noteType", "currentTool_dot", "currentTool_orientation", "currentTool_accent",
// "currentTool_accidental", "currentTool_headType" and "currentTool_timeSig".
using ToolPropertyTexts = std::array<std::string, 7>;
// Given by the view layer, which holds the texts of the tool's properties.
using ToolPropertyTextsOf = ToolPropertyTexts (*)(const CurrentToolProperties&);

class ContextStateDump {
 public:
  // Throws std::logic_error before start-up made the control flags, display settings, stave
  // defaults, font and folders. Null objects held by pointer read "<unknown>", and so do the
  // editing tool's properties until the view layer gave the context their texts.
  [[nodiscard]] static std::map<std::string, std::string> Dump(const QVContext& context);
};

}  // namespace qv
