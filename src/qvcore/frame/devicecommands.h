#pragma once
// The metronome and MIDI device commands of the main frame: the metronome settings and its
// output, the device of each role, and resetting the open devices. The dialogs come through
// IDeviceDialogs; the device lists are asked afresh on every command. Window thread only.

#include <gsl/pointers>
#include <vector>

#include "qvcore/frame/busycursor.h"
#include "qvcore/playback/mididevicelists.h"

namespace qv {

class CommandRouter;
class IDeviceDialogs;
class IFrameHost;
class IQVContext;

class DeviceCommands {
 public:
  // Nothing is owned. Without dialogs the two dialog commands do nothing.
  DeviceCommands(gsl::not_null<IQVContext*> context, gsl::not_null<IFrameHost*> host,
                 IDeviceDialogs* dialogs);

  // Sets CMMetronome, CMMidiDevices and CMResetDevices.
  void Register(CommandRouter& router);

  void CMMetronome();
  void CMMidiDevices();
  void CMResetDevices();

  // The output devices, empty when the system has none (the mapper alone opens nothing).
  [[nodiscard]] static std::vector<play::MidiDeviceInfo> OutputDevices();
  [[nodiscard]] static std::vector<play::MidiDeviceInfo> InputDevices();
  // The number of the first device named text; -1 (as stored) when none is.
  [[nodiscard]] static unsigned DeviceNumber(const std::vector<play::MidiDeviceInfo>& devices,
                                             const std::string& text);
  // The song's first time signature's numerator; 4 without one.
  [[nodiscard]] int BeatsPerBar() const;

 private:
  void ShowNoDevices(int textNumber) const;
  // The wait cursor for the life of the result.
  [[nodiscard]] BusyCursor Busy() const;

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<IFrameHost*> host_;
  IDeviceDialogs* dialogs_;
};

}  // namespace qv
