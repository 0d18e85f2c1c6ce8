#pragma once
// The MIDI File Preferences dialog: how the staves of a MIDI file read later are made. Plain
// transfer; nothing is checked.

#include "qvcore/dlg/form.h"
#include "qvcore/records/midifilepreferencesargs.h"

namespace qv::dlg {

class MidiFilePreferencesForm final : public Form {
 public:
  explicit MidiFilePreferencesForm(records::MidiFilePreferencesArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::MidiFilePreferencesArgs& args_;
};

}  // namespace qv::dlg
