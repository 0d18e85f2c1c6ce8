#pragma once
// What the "Tuplet" dialog edits: the number shown, the span it stands for (both as decimal
// texts) and whether it is drawn.

#include <string>

namespace qv::records {

struct TupletArgs {
  std::string notes;
  std::string span;
  bool visible = true;

  bool operator==(const TupletArgs&) const = default;
};

}  // namespace qv::records
