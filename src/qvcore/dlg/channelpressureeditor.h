#pragma once
// The editor of a channel-pressure event: position, track and pressure.

#include "qvcore/dlg/editorbase.h"

namespace qv::dlg {

class ChannelPressureEditor final : public EditorBase {
 public:
  using EditorBase::EditorBase;
  bool Edit(const std::shared_ptr<MusicObjectImpl>& object) override;
};

}  // namespace qv::dlg
