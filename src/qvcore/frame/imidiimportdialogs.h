#pragma once
// The dialog of the MIDI import command. The window layer implements it; tests script the
// answers.

#include "qvcore/records/midifilepreferencesargs.h"

namespace qv {

class IMidiImportDialogs {
 public:
  virtual ~IMidiImportDialogs() = default;
  // The MIDI File Preferences dialog over the record; true for OK.
  virtual bool RunMidiFilePreferences(records::MidiFilePreferencesArgs& args) = 0;
};

}  // namespace qv
