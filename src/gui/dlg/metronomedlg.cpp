/*
 * Runs the metronome form and polls its idle rules by timer, so the controls follow changes that
 * no user action announces, such as a test note ending.
 */
#include "gui/dlg/metronomedlg.h"

#include <utility>

#include "qvcore/dlg/metronomeform.h"
#include "qvcore/dlg/metronomesounds.h"

namespace qv::dlg {
namespace {

constexpr int kEnablerPeriodMs = 100;

std::unique_ptr<IMetronomeSounds> RealUnlessGiven(std::unique_ptr<IMetronomeSounds> sounds) {
  if (sounds) return sounds;
  return std::make_unique<MetronomeSounds>();
}

}  // namespace

MetronomeDlg::MetronomeDlg(wxWindow* parent, records::MetronomeArgs& args, IQVContext* context,
                           std::vector<play::MidiDeviceInfo> devices,
                           records::DeviceChoices& choices,
                           std::unique_ptr<IMetronomeSounds> sounds)
    : FormDialog(parent, std::make_unique<MetronomeForm>(args, context, std::move(devices), choices,
                                                         RealUnlessGiven(std::move(sounds)))),
      enablers_(this) {
  // Ticks start during construction, before Prepare has opened the form, so they are ignored until
  // the dialog is shown.
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    if (IsShown()) RunIdleRules();
  });
  enablers_.Start(kEnablerPeriodMs);
}

// Stops the ticks before the base destructor releases the form they work on.
MetronomeDlg::~MetronomeDlg() { enablers_.Stop(); }

}  // namespace qv::dlg
