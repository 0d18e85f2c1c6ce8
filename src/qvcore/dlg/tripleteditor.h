#pragma once
// The editor of a tuplet: the number shown, its span and whether it is drawn. It works
// while the player plays.

#include "qvcore/dlg/editorbase.h"

namespace qv::dlg {

class TripletEditor final : public EditorBase {
 public:
  using EditorBase::EditorBase;
  bool Edit(const std::shared_ptr<MusicObjectImpl>& object) override;
};

}  // namespace qv::dlg
