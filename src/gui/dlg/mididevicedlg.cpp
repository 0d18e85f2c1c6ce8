#include "gui/dlg/mididevicedlg.h"

#include <memory>

#include "qvcore/dlg/mididevicesform.h"

namespace qv::dlg {

// The form keeps the address of the box service, which is made before any box is shown.
MidiDeviceDlg::MidiDeviceDlg(wxWindow* parent, records::MidiDeviceArgs& args,
                             const midi::IMidiSystem& system)
    : FormDialog(parent, std::make_unique<MidiDevicesForm>(args, system, &messageBox_)),
      messageBox_(this) {}

}  // namespace qv::dlg
