#pragma once
// The Edit menu's undo, redo and selection commands: undo and redo with one rebuild of the
// page, select all, select by criteria, clear, align lyrics, and editing the selected notes
// or lyrics through their dialogs. Window thread only.

#include <optional>
#include <string>

#include "qvcore/frame/editcommandservices.h"

namespace qv::records {
struct EditSelectedDlgArgs;
struct SelectArgs;
struct SelectedLyricsArgs;
}  // namespace qv::records

namespace qv {

class CommandRouter;
struct SelectCriteria;

class UndoCommands {
 public:
  // The dialogs of these commands; each answers true for OK.
  class IDialogs {
   public:
    virtual ~IDialogs() = default;
    virtual bool RunSelect(records::SelectArgs& args) = 0;
    // Pitches are named in the key type (1..15, 8 without sharps or flats).
    virtual bool RunEditSelected(records::EditSelectedDlgArgs& args, int keyType) = 0;
    // The record shows the selected lyrics' shared values; "[multiple]" leaves a value alone.
    virtual bool RunEditSelectedLyrics(records::SelectedLyricsArgs& args) = 0;
  };

  // Without dialogs the dialog commands do nothing.
  UndoCommands(EditCommandServices services, IDialogs* dialogs);

  // Sets the handlers of the command table's names these commands answer.
  void Register(CommandRouter& router);

  void CMUndo();
  void CMRedo();
  void CMSelectAll();
  void CMAlignSelectedLyrics();
  void CMClear();
  void CMSelect();
  void CMEditSelected();
  void CMEditSelectedLyrics();

  // The Select dialog's answers as criteria; a message names the first text that is not
  // understood. Empty boxes bound nothing: every tick, every pitch.
  [[nodiscard]] std::optional<SelectCriteria> MakeCriteria(const records::SelectArgs& args,
                                                           std::string& error) const;
  // A fresh record of the Select dialog over the remembered values.
  [[nodiscard]] records::SelectArgs MakeSelectArgs() const;
  // A fresh record of the Edit Selected dialog over the selection's common values.
  [[nodiscard]] records::EditSelectedDlgArgs MakeEditSelectedArgs() const;

 private:
  // Undo or redo with display updates off until it is done, then one rebuild.
  template <typename Operation>
  void RunUndoStep(Operation operation);
  void ApplyEditSelected(const records::EditSelectedDlgArgs& args);

  EditCommandServices services_;
  IDialogs* dialogs_;
};

}  // namespace qv
