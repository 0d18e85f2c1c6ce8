#pragma once
// The Display Preferences dialog: line thicknesses and spaces, drawing switches, the MIDI
// events shown and the song's bar numbering, most controls with a tooltip. The edits beside
// "Every", "Custom" and "Single" are enabled only while their choice is made. The frame
// limits the numbers to their ranges after OK.

#include "qvcore/dlg/form.h"
#include "qvcore/records/displaypreferencesargs.h"

namespace qv::dlg {

class DisplayPreferencesForm final : public Form {
 public:
  static constexpr int kMidiEvents = 3618;
  static constexpr int kAllEvents = 3617;
  static constexpr int kSingleEvent = 3616;
  static constexpr int kEventNumber = 3615;
  static constexpr int kEvery = 3623;
  static constexpr int kInterval = 3622;
  static constexpr int kCustom = 3635;
  static constexpr int kCustomText = 3636;
  static constexpr int kTabMatrix = 3270;

  explicit DisplayPreferencesForm(records::DisplayPreferencesArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;

 private:
  void UpdateEnabling();
  void TabMatrixTip();

  records::DisplayPreferencesArgs& args_;
  bool tipsAdded_ = false;
};

}  // namespace qv::dlg
