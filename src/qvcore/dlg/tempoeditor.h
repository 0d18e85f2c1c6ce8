#pragma once
// The editor of a tempo change: position and crotchets per minute. A tempo not chosen yet
// (0) takes Defaults.Tempo as one undo step before the dialog opens.

#include "qvcore/dlg/editorbase.h"

namespace qv::dlg {

class TempoEditor final : public EditorBase {
 public:
  using EditorBase::EditorBase;
  bool Edit(const std::shared_ptr<MusicObjectImpl>& object) override;
};

}  // namespace qv::dlg
