#pragma once
// The "Clef" dialog's record: the clef's display size in percent.

namespace qv::dlg {

struct ClefArgs {
  int percent = 100;
};

}  // namespace qv::dlg
