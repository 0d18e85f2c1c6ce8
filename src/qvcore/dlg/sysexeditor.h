#pragma once
// The editor of a system-exclusive message: position, track and the message bytes.

#include "qvcore/dlg/editorbase.h"

namespace qv::dlg {

class SysExEditor final : public EditorBase {
 public:
  using EditorBase::EditorBase;
  bool Edit(const std::shared_ptr<MusicObjectImpl>& object) override;
};

}  // namespace qv::dlg
