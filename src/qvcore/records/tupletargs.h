#pragma once
// What the "Tuplet" dialog edits: the number shown, the span it stands for (both as decimal
// texts) and whether it is drawn.

#include <string>

namespace qv::dlg {

struct TupletArgs {
  std::string notes;
  std::string span;
  bool visible = true;

  bool operator==(const TupletArgs&) const = default;
};

}  // namespace qv::dlg
