#pragma once
// The one table that turns the program's command ids into the toolkit's ids and back. The
// toolkit reserves 4999..5999 for its own ids (5006 is its Exit, 5100 its OK) and takes menu
// ids only below 32767, so program ids in those ranges travel moved into ranges no program id
// uses; all others are the same number.

namespace qv::gui {

// What FromWxId answers for one of the toolkit's own ids (its OK, Cancel, Exit...).
inline constexpr int kNoProgramId = 0;

[[nodiscard]] int ToWxId(int programId);
[[nodiscard]] int FromWxId(int wxId);

}  // namespace qv::gui
