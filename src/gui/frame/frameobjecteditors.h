#pragma once
// The object editors of the main window: each runs its dialog modally over the frame through
// the frame's object edits (or the editor of the object's type) and applies the result with
// undo. Made once the frame's commands exist. Window thread only.

#include <wx/window.h>

#include <gsl/pointers>

#include "gui/frame/editordialogs.h"
#include "gui/frame/objecteditdialogs.h"
#include "qvcore/services/iobjecteditors.h"

namespace qv {
class INotifier;
class IQVContext;
class ObjectEditCommands;
}  // namespace qv

namespace qv::gui {

class FrameObjectEditors final : public IObjectEditors {
 public:
  // Nothing is owned; all outlive the editors. Hands the edits their dialogs.
  FrameObjectEditors(gsl::not_null<wxWindow*> frame, gsl::not_null<IQVContext*> context,
                     gsl::not_null<INotifier*> notifier, ObjectEditCommands& edits);

  bool EditStave(const std::shared_ptr<Stave>& stave) override;
  bool EditStaveTitles(const std::shared_ptr<Stave>& stave) override;
  std::optional<bool> EditObject(const std::shared_ptr<MusicObjectImpl>& object) override;
  int EditKeySig(const std::shared_ptr<KeySig>& keySig) override;
  bool EditClef(const std::shared_ptr<Clef>& clef) override;
  void EditOrnament(const std::shared_ptr<Ornament>& ornament) override;
  bool EditPlayMarker(const std::shared_ptr<PlayMarker>& marker) override;
  bool EditSymbol(const std::shared_ptr<Symbol>& symbol) override;
  bool EditGuitarTab(const std::shared_ptr<GuitarTab>& tab) override;
  int RunEndOfSongDlg(records::EndOfSongArgs& args) override;
  bool EditLyric(const std::shared_ptr<Lyric>& lyric) override;
  bool EditText(const std::shared_ptr<Text>& text) override;
  bool EditNote(const std::shared_ptr<Note>& note) override;
  bool EditAccidental(const std::shared_ptr<Note>& note) override;
  bool EditTrack(const std::shared_ptr<Track>& track) override;

 private:
  gsl::not_null<wxWindow*> frame_;
  gsl::not_null<IQVContext*> context_;
  gsl::not_null<INotifier*> notifier_;
  ObjectEditCommands& edits_;
  ObjectEditDialogs objectEditDialogs_;
  EditorDialogs editorDialogs_;
};

}  // namespace qv::gui
