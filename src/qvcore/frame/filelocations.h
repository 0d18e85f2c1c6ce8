#pragma once
// Settings > Show Directories and Show Statistics: where the program's folders and support
// files are (a missing file says "<file not found>", one that could not be located "<not
// set>"), and the song's object counts, each track's lowest and highest pitch, the selection,
// the display list, the undo and redo lists and the last object id. Nothing is changed.
// Window thread only.

#include <gsl/pointers>
#include <string>

#include "qvcore/records/listboxargs.h"

namespace qv {

class IInformationDialogs;
class IQVContext;

class FileLocations {
 public:
  // Nothing is owned.
  FileLocations(gsl::not_null<IQVContext*> context, gsl::not_null<IInformationDialogs*> dialogs);

  void CMShowDirectories();
  void CMShowStatistics();

  [[nodiscard]] records::ListBoxArgs DirectoryLines();
  // Empty without a song.
  [[nodiscard]] records::ListBoxArgs StatisticsLines();
  // A MIDI pitch as its number, or spelt without key as letter, accidental name and octave
  // (60 is C4).
  [[nodiscard]] static std::string PitchText(int midiPitch, bool asMidiNumber);

 private:
  gsl::not_null<IQVContext*> context_;
  gsl::not_null<IInformationDialogs*> dialogs_;
};

}  // namespace qv
