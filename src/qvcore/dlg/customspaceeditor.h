#pragma once
// The editor of a custom space: factor, bar, relative width, what it applies to and its
// stave ("[all]" for every stave).

#include "qvcore/dlg/editorbase.h"

namespace qv::dlg {

class CustomSpaceEditor final : public EditorBase {
 public:
  using EditorBase::EditorBase;
  bool Edit(const std::shared_ptr<MusicObjectImpl>& object) override;
};

}  // namespace qv::dlg
