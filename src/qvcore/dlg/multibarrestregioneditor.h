#pragma once
// The editor of a multi-bar rest: the number of bars shown, then the warning that it only
// prints on a single stave.

#include "qvcore/dlg/editorbase.h"

namespace qv::dlg {

class MultiBarRestRegionEditor final : public EditorBase {
 public:
  using EditorBase::EditorBase;
  bool Edit(const std::shared_ptr<MusicObjectImpl>& object) override;
};

}  // namespace qv::dlg
