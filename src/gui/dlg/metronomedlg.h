#pragma once
// The Metronome Configuration dialog (resource 4024). Construct with the parent window, the
// record, the context, the output devices and the device choice; Run() answers 1 for OK. The
// clicks it plays stop when it closes; destroying it waits for a test note still playing.

#include <wx/timer.h>

#include <memory>
#include <vector>

#include "gui/dlg/formdialog.h"
#include "qvcore/dlg/imetronomesounds.h"
#include "qvcore/playback/mididevicelists.h"
#include "qvcore/records/metronomeargs.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::dlg {

class MetronomeDlg final : public gui::FormDialog {
 public:
  // sounds: the test notes and clicks; the real ones when empty.
  MetronomeDlg(wxWindow* parent, records::MetronomeArgs& args, IQVContext* context,
               std::vector<play::MidiDeviceInfo> devices, records::DeviceChoices& choices,
               std::unique_ptr<IMetronomeSounds> sounds = nullptr);
  ~MetronomeDlg() override;

 private:
  wxTimer enablers_;  // the idle rules: a test note ends on its own thread
};

}  // namespace qv::dlg
