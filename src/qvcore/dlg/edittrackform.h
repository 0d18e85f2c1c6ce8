#pragma once
// The Edit Track dialog: title, instrument, switches, channel, patch, pitch offset, velocity,
// colour and statistics. The patch edit and the instrument list follow each other (patches
// counted from 1 when one-based); OK refuses an empty title and the title of another track,
// then a channel, patch, pitch offset or velocity that MIDI cannot carry. "Color..." is the
// window layer's.

#include <array>
#include <utility>

#include "qvcore/dlg/form.h"
#include "qvcore/dlg/titlemessages.h"
#include "qvcore/dlg/valueranges.h"
#include "qvcore/records/edittrackargs.h"

namespace qv::dlg {

class EditTrackForm final : public Form {
 public:
  static constexpr int kColourSwatch = 3540;
  static constexpr int kColourButton = 3541;

  EditTrackForm(records::EditTrackArgs& args, TitleTaken taken, bool oneBasedPatches,
                bool oneBasedChannels);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  void PatchEditLeft();
  [[nodiscard]] std::optional<Refusal> CheckRanges();

  records::EditTrackArgs& args_;
  TitleTaken taken_;
  int base_;
  // The channel, patch, pitch offset and velocity edits and the values MIDI carries.
  std::array<std::pair<int, ValueRange>, 4> ranges_;
};

}  // namespace qv::dlg
