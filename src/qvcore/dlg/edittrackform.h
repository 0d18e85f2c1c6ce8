#pragma once
// The Edit Track dialog: title, instrument, switches, channel, patch, pitch offset, velocity,
// colour and statistics. The patch edit and the instrument list follow each other (patches
// counted from 1 when one-based); OK refuses an empty title and the title of another track.
// "Color..." is the window layer's.

#include "qvcore/dlg/edittrackargs.h"
#include "qvcore/dlg/form.h"
#include "qvcore/dlg/titlemessages.h"

namespace qv::dlg {

class EditTrackForm final : public Form {
 public:
  static constexpr int kColourSwatch = 3540;
  static constexpr int kColourButton = 3541;

  EditTrackForm(EditTrackArgs& args, TitleTaken taken, bool oneBasedPatches);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  void PatchEditLeft();

  EditTrackArgs& args_;
  TitleTaken taken_;
  int base_;
};

}  // namespace qv::dlg
