#pragma once
// The settings of a stave as the Edit Stave dialog shows them; the context keeps one record as
// the defaults of new staves.

#include <memory>
#include <optional>
#include <string>

namespace qv::records {

struct AddStaveArgs {
  std::string staveTitle;
  int clefTypeIndex = 0;
  bool visible = false;
  bool printable = false;
  bool hideClef = false;
  bool hideLines = false;
  bool join = false;
  bool brace = false;
  int braceTypeIndex = 0;
  bool selected = false;
  std::optional<bool> selectNotes;
  int spaceAbove = 0;  // line gaps
  int spaceBelow = 0;
  int notes = 0;

  bool operator==(const AddStaveArgs&) const = default;
};

// An empty record: no title, every number 0, every switch off.
[[nodiscard]] inline std::unique_ptr<AddStaveArgs> MakeStaveDefaults() {
  return std::make_unique<AddStaveArgs>();
}

}  // namespace qv::records
