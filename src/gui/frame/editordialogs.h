#pragma once
// The single-object editors' dialogs as the window layer runs them: each property dialog
// modal over the frame, the warning dialog and a box for a refused value.

#include <wx/window.h>

#include <gsl/pointers>
#include <string>

#include "qvcore/dlg/ieditordialogs.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::gui {

class EditorDialogs final : public dlg::IEditorDialogs {
 public:
  // Nothing is owned; the frame is the dialogs' parent.
  EditorDialogs(gsl::not_null<wxWindow*> frame, gsl::not_null<IQVContext*> context)
      : frame_(frame), context_(context) {}

  bool RunChannelPressure(records::ChannelPressureArgs& args) override;
  bool RunMidiEvent(records::MidiEventArgs& args) override;
  bool RunPitchWheel(records::PitchWheelArgs& args) override;
  bool RunSysEx(records::SysExArgs& args) override;
  bool RunMultiBarRest(records::MultiBarRestArgs& args) override;
  bool RunRepeatRegion(records::RepeatRegionArgs& args) override;
  bool RunTempo(records::TempoArgs& args) override;
  bool RunTimeSig(records::TimeSigArgs& args) override;
  bool RunTuplet(records::TupletArgs& args) override;
  bool RunCustomSpace(records::CustomSpaceArgs& args) override;
  void ShowWarning(const std::string& text, const std::function<bool()>& isOn,
                   const std::function<void(bool)>& setOn) override;
  void ShowRefusal(const std::string& text) override;

 private:
  [[nodiscard]] std::string Title() const;

  gsl::not_null<wxWindow*> frame_;
  gsl::not_null<IQVContext*> context_;
};

}  // namespace qv::gui
