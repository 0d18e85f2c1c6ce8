#pragma once
// The "Edit Selected Notes" dialog's record: the remembered settings, then its fifteen
// drop-down lists, each showing the selection's common value or "[multiple]".

#include <array>
#include <cstddef>

#include "qvcore/records/combodata.h"
#include "qvcore/records/editselectedsettings.h"

namespace qv::records {

struct EditSelectedDlgArgs {
  enum Box : std::size_t {
    Duration,
    Patch,
    Track,
    Stave,
    Drum,
    Accent,
    Channel,
    Beat,
    Velocity,
    Octave,
    Midi,
    Note,
    Horizontal,
    PlayStart,
    DurationOffset,
    kBoxCount
  };

  records::EditSelectedSettings settings;
  std::array<ComboData, kBoxCount> boxes;
};

}  // namespace qv::records
