#pragma once
// The Paste Special and MIDI Filters dialog: which object kinds, MIDI event kinds and
// controllers a filter set lets through. It edits a copy of the filter sets and hands the
// copy back on OK; Cancel leaves the caller's sets as they were. Opened on one set, or on
// the Default set (7) with every set but Default selectable. Bits 12 and 16 to 24 have no
// control and leave the dialog as they came in.

#include <string>
#include <vector>

#include "qvcore/dlg/form.h"
#include "qvcore/foundation/filterlist.h"

namespace qv::dlg {

class PasteSpecialForm final : public Form {
 public:
  static constexpr int kUseCurrentTrack = 3481;
  static constexpr int kTracks = 3482;
  static constexpr int kAdvanced = 3483;
  static constexpr int kUseCurrentStave = 3485;
  static constexpr int kStaves = 3486;
  static constexpr int kMidiEvents = 3487;
  static constexpr int kNoteOnOff = 3498;
  static constexpr int kAfterTouch = 3501;
  static constexpr int kDefeatControlChanges = 3504;
  static constexpr int kControllers = 3509;
  static constexpr int kRestore = 3510;
  static constexpr int kOn = 3511;
  static constexpr int kAllOn = 3512;
  static constexpr int kAllOff = 3513;
  static constexpr int kFirstSet = 3515;  // "Input"; the set radios follow in set order
  // The titles of the two groups the basic form hides.
  static constexpr const char* kEventsGroup = "MIDI Events";
  static constexpr const char* kControllersGroup = "Control Changes";

  // names: controller n is entry n (at most 128 are shown). filters must hold the sets shown.
  PasteSpecialForm(std::vector<std::string> names, FilterList& filters, FilterList::Type set,
                   const std::string& caption);
  [[nodiscard]] static const DialogTable& Controls();

  void OnControl(int id, ControlEvent event) override;
  // Whether the advanced groups are shown.
  [[nodiscard]] bool IsAdvanced() const { return toBasic_; }
  [[nodiscard]] FilterList::Type CurrentSet() const { return current_; }

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;

 private:
  [[nodiscard]] Filter& Current() { return copy_[current_]; }
  void SwitchForm();
  void LoadControls();
  void ReadControls();
  void Summary();
  void EnablingRule();
  void MidiEventsRule();
  void ControllerRule();
  void SummaryWithAfterTouch();
  void PairRule(int clicked);
  void ShowSelectedController(bool overrideFirst);
  void SetControllerOn();
  void SetAllControllers(bool on);
  void Restore();
  void SwitchSet(int radio);
  [[nodiscard]] int SelectedController() const;

  std::vector<std::string> names_;
  FilterList& filters_;
  FilterList copy_;
  FilterList::Type current_;
  bool fixedSet_;
  bool toBasic_ = true;  // the next switch shows the basic form (so the dialog opens in it)
};

}  // namespace qv::dlg
