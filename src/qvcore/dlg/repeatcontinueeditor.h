#pragma once
// The editor of a repeat region's continuation: the same dialog and steps as the region's.

#include "qvcore/dlg/repeatregioneditor.h"

namespace qv::dlg {

class RepeatContinueEditor final : public RepeatRegionEditor {
 public:
  using RepeatRegionEditor::RepeatRegionEditor;
};

}  // namespace qv::dlg
