#pragma once
// The editor of a control change: position, track, controller (by name) and value.

#include "qvcore/dlg/editorbase.h"

namespace qv::dlg {

class EventEditor final : public EditorBase {
 public:
  using EditorBase::EditorBase;
  bool Edit(const std::shared_ptr<MusicObjectImpl>& object) override;
};

}  // namespace qv::dlg
