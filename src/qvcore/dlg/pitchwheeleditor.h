#pragma once
// The editor of a pitch-wheel event: position, track and its two data bytes.

#include "qvcore/dlg/editorbase.h"

namespace qv::dlg {

class PitchWheelEditor final : public EditorBase {
 public:
  using EditorBase::EditorBase;
  bool Edit(const std::shared_ptr<MusicObjectImpl>& object) override;
};

}  // namespace qv::dlg
