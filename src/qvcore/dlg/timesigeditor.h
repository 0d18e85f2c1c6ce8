#pragma once
// The editor of a time signature: numerator and denominator, each kept in 1..32.

#include "qvcore/dlg/editorbase.h"

namespace qv::dlg {

class TimeSigEditor final : public EditorBase {
 public:
  using EditorBase::EditorBase;
  bool Edit(const std::shared_ptr<MusicObjectImpl>& object) override;
};

}  // namespace qv::dlg
