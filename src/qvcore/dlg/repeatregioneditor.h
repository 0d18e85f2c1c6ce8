#pragma once
// The editor of a repeat region (and, through RepeatContinueEditor, of its continuation): the
// number shown over it. The dialog always opens with "1" chosen.

#include "qvcore/dlg/editorbase.h"

namespace qv::dlg {

class RepeatRegionEditor : public EditorBase {
 public:
  using EditorBase::EditorBase;
  bool Edit(const std::shared_ptr<MusicObjectImpl>& object) override;
};

}  // namespace qv::dlg
