#pragma once
// Adding an untitled stave at the end of the score (its clef chosen by the command or the
// stave palette) and deleting the stave that holds the insertion marker or the one the stave
// palette chose; each is one undo step. Window thread only.

#include <memory>

#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/editcommandservices.h"

namespace qv {

class CommandRouter;
class Stave;

class AddStaveCommands {
 public:
  explicit AddStaveCommands(EditCommandServices services);

  void Register(CommandRouter& router);

  // The clef kind of a stave added by the command.
  [[nodiscard]] static int ClefKindOfCommand(int id);

  // Nothing while the player plays.
  void AddStave(int id) { AddStaveWithClef(ClefKindOfCommand(id)); }
  void AddStaveWithClef(int clefKind);
  void CMAddStave() { AddStave(kAddTrebleStave); }
  // 1 while the player plays (nothing done), else 0.
  int EvDeleteStave();
  // The same for a given stave: the stave palette's Delete.
  int DeleteStave(const std::shared_ptr<Stave>& stave);

 private:
  static constexpr int kAddTrebleStave = cmd::AddTrebleStave;

  EditCommandServices services_;
};

}  // namespace qv
