/*
 * Stands in for the user in editor tests. A test sets the lambda for one kind of dialog and, if
 * needed, the answer; the editor then calls the matching Run method, which passes its record
 * through Answer. Warnings and refusals are collected as texts for the test to inspect.
 */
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
  bool RunChannelPressure(records::ChannelPressureArgs& args) override {
    return Answer(args, pressure);
  }
  bool RunMidiEvent(records::MidiEventArgs& args) override { return Answer(args, event); }
  bool RunPitchWheel(records::PitchWheelArgs& args) override { return Answer(args, wheel); }
  bool RunSysEx(records::SysExArgs& args) override { return Answer(args, sysEx); }
  bool RunMultiBarRest(records::MultiBarRestArgs& args) override { return Answer(args, rest); }
  bool RunRepeatRegion(records::RepeatRegionArgs& args) override { return Answer(args, region); }
  bool RunTempo(records::TempoArgs& args) override { return Answer(args, tempo); }
  bool RunTimeSig(records::TimeSigArgs& args) override { return Answer(args, timeSig); }
  bool RunTuplet(records::TupletArgs& args) override { return Answer(args, tuplet); }
  bool RunCustomSpace(records::CustomSpaceArgs& args) override { return Answer(args, space); }
  // The setting is asked first, so a warning switched off leaves no text behind. Ticking the box
  // takes effect from the next warning on, as this one is already recorded.
  void ShowWarning(const std::string& text, const std::function<bool()>& isOn,
                   const std::function<void(bool)>& setOn) override {
    if (!isOn()) return;
    warnings.push_back(text);
    if (tickDontShowAgain) setOn(false);
  }
  void ShowRefusal(const std::string& text) override { refusals.push_back(text); }

  // The lambda runs even when the answer is Cancel, so a test can see the record and check that
  // its changes are dropped. An empty lambda leaves the record untouched, which is OK on an
  // unchanged dialog.
  template <typename Args>
  bool Answer(Args& args, const std::function<void(Args&)>& edit) {
    ++dialogsRun;
    if (edit) edit(args);
    return answer;
  }

  bool answer = true;
  bool tickDontShowAgain = false;
  // Counts cancelled dialogs too, but not warnings or refusals.
  int dialogsRun = 0;
  std::vector<std::string> warnings;
  std::vector<std::string> refusals;
  std::function<void(records::ChannelPressureArgs&)> pressure;
  std::function<void(records::MidiEventArgs&)> event;
  std::function<void(records::PitchWheelArgs&)> wheel;
  std::function<void(records::SysExArgs&)> sysEx;
  std::function<void(records::MultiBarRestArgs&)> rest;
  std::function<void(records::RepeatRegionArgs&)> region;
  std::function<void(records::TempoArgs&)> tempo;
  std::function<void(records::TimeSigArgs&)> timeSig;
  std::function<void(records::TupletArgs&)> tuplet;
  std::function<void(records::CustomSpaceArgs&)> space;
};

}  // namespace qv::test
