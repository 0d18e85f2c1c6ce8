#pragma once
// What the single-object editors ask of the window layer: each property dialog run modally
// over its record (true for OK, the record then holds the user's values), the warning
// dialog, and a box for a value the editor refuses. Tests script it. Window thread only.

#include <functional>
#include <string>

#include "qvcore/records/channelpressureargs.h"
#include "qvcore/records/customspaceargs.h"
#include "qvcore/records/midieventargs.h"
#include "qvcore/records/multibarrestargs.h"
#include "qvcore/records/pitchwheelargs.h"
#include "qvcore/records/repeatregionargs.h"
#include "qvcore/records/sysexargs.h"
#include "qvcore/records/tempoargs.h"
#include "qvcore/records/timesigargs.h"
#include "qvcore/records/tupletargs.h"

namespace qv::dlg {

class IEditorDialogs {
 public:
  virtual ~IEditorDialogs() = default;

  virtual bool RunChannelPressure(records::ChannelPressureArgs& args) = 0;
  virtual bool RunMidiEvent(records::MidiEventArgs& args) = 0;
  virtual bool RunPitchWheel(records::PitchWheelArgs& args) = 0;
  virtual bool RunSysEx(records::SysExArgs& args) = 0;
  virtual bool RunMultiBarRest(records::MultiBarRestArgs& args) = 0;
  virtual bool RunRepeatRegion(records::RepeatRegionArgs& args) = 0;
  virtual bool RunTempo(records::TempoArgs& args) = 0;
  virtual bool RunTimeSig(records::TimeSigArgs& args) = 0;
  virtual bool RunTuplet(records::TupletArgs& args) = 0;
  virtual bool RunCustomSpace(records::CustomSpaceArgs& args) = 0;
  // The warning dialog under the frame's caption; isOn false skips it, setOn(false) is
  // called when its "Don't show me this message again" box is ticked.
  virtual void ShowWarning(const std::string& text, const std::function<bool()>& isOn,
                           const std::function<void(bool)>& setOn) = 0;
  // A plain box: why the values of a dialog were not applied.
  virtual void ShowRefusal(const std::string& text) = 0;
};

}  // namespace qv::dlg
