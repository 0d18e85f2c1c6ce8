#pragma once
// Deleting a stave with everything on it, and applying the Edit Stave dialog's values to a
// stave. Made on the spot for one call; the caller opens the undo operation. Window thread
// only.

#include <gsl/pointers>
#include <memory>

namespace qv::records {
struct AddStaveArgs;
}  // namespace qv::records

namespace qv {

class INotifier;
class IQVContext;
class ISong;
class IUndoManager;
class Stave;

class StaveCommands {
 public:
  // The notifier's keyed signal of a changed stave list.
  static constexpr int kStaveListChanged = 0;

  StaveCommands(gsl::not_null<IQVContext*> context, std::shared_ptr<ISong> song,
                gsl::not_null<INotifier*> notifier, gsl::not_null<IUndoManager*> undoManager);

  // Moves the marker off the stave, then takes the stave, its clefs and key signatures and
  // its notes out of the song and renumbers the rest.
  bool DeleteStave(const std::shared_ptr<Stave>& stave);
  // Each value that differs is set with undo; an unticked "Visible" moves the marker off.
  bool ApplyStaveSettings(const records::AddStaveArgs& args, const std::shared_ptr<Stave>& stave);

  // The clef type of the dialog's clef choice: 1..6 as they are, any other 0.
  [[nodiscard]] static int ClefTypeOfIndex(int index);

 private:
  // The marker goes to the given stave, keeping its tick, ruler and pitch.
  void MoveMarkerTo(const std::shared_ptr<Stave>& stave);
  [[nodiscard]] bool MarkerIsOn(const std::shared_ptr<Stave>& stave) const;
  void ApplyClef(int clefType, const std::shared_ptr<Stave>& stave);

  gsl::not_null<IQVContext*> context_;
  std::shared_ptr<ISong> song_;
  gsl::not_null<INotifier*> notifier_;
  gsl::not_null<IUndoManager*> undoManager_;
};

}  // namespace qv
