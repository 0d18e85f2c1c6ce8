#pragma once
// The editors' dialogs answered by script: each run records the record it was shown, lets the
// test change it and answers OK or Cancel.

#include <functional>
#include <string>
#include <vector>

#include "qvcore/dlg/ieditordialogs.h"

namespace qv::test {

class ScriptedEditorDialogs : public dlg::IEditorDialogs {
 public:
  bool RunChannelPressure(dlg::ChannelPressureArgs& args) override {
    return Answer(args, pressure);
  }
  bool RunMidiEvent(dlg::MidiEventArgs& args) override { return Answer(args, event); }
  bool RunPitchWheel(dlg::PitchWheelArgs& args) override { return Answer(args, wheel); }
  bool RunSysEx(dlg::SysExArgs& args) override { return Answer(args, sysEx); }
  bool RunMultiBarRest(dlg::MultiBarRestArgs& args) override { return Answer(args, rest); }
  bool RunRepeatRegion(dlg::RepeatRegionArgs& args) override { return Answer(args, region); }
  bool RunTempo(dlg::TempoArgs& args) override { return Answer(args, tempo); }
  bool RunTimeSig(dlg::TimeSigArgs& args) override { return Answer(args, timeSig); }
  bool RunTuplet(dlg::TupletArgs& args) override { return Answer(args, tuplet); }
  bool RunCustomSpace(dlg::CustomSpaceArgs& args) override { return Answer(args, space); }
  void ShowWarning(const std::string& text, const std::function<bool()>& isOn,
                   const std::function<void(bool)>& setOn) override {
    if (!isOn()) return;
    warnings.push_back(text);
    if (tickDontShowAgain) setOn(false);
  }
  void ShowRefusal(const std::string& text) override { refusals.push_back(text); }

  template <typename Args>
  bool Answer(Args& args, const std::function<void(Args&)>& edit) {
    ++dialogsRun;
    if (edit) edit(args);
    return answer;
  }

  bool answer = true;
  bool tickDontShowAgain = false;
  int dialogsRun = 0;
  std::vector<std::string> warnings;
  std::vector<std::string> refusals;
  std::function<void(dlg::ChannelPressureArgs&)> pressure;
  std::function<void(dlg::MidiEventArgs&)> event;
  std::function<void(dlg::PitchWheelArgs&)> wheel;
  std::function<void(dlg::SysExArgs&)> sysEx;
  std::function<void(dlg::MultiBarRestArgs&)> rest;
  std::function<void(dlg::RepeatRegionArgs&)> region;
  std::function<void(dlg::TempoArgs&)> tempo;
  std::function<void(dlg::TimeSigArgs&)> timeSig;
  std::function<void(dlg::TupletArgs&)> tuplet;
  std::function<void(dlg::CustomSpaceArgs&)> space;
};

}  // namespace qv::test
