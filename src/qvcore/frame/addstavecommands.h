#pragma once
// Adding an untitled stave at the end of the score (its clef chosen by the command) and
// deleting the stave that holds the insertion marker; each is one undo step. Window thread
// only.

#include "qvcore/frame/editcommandservices.h"

namespace qv {

class CommandRouter;

class AddStaveCommands {
 public:
  explicit AddStaveCommands(EditCommandServices services);

  void Register(CommandRouter& router);

  // The clef kind of a stave added by the command.
  [[nodiscard]] static int ClefKindOfCommand(int id);

  // Nothing while the player plays.
  void AddStave(int id);
  void CMAddStave() { AddStave(kAddTrebleStave); }
  // 1 while the player plays (nothing done), else 0.
  int EvDeleteStave();

 private:
  static constexpr int kAddTrebleStave = 357;

  EditCommandServices services_;
};

}  // namespace qv
