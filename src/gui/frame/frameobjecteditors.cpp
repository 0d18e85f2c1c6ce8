/*
 * Offers the main window's object editors behind one interface. Most calls pass straight to the
 * shared object edits, which open their dialogs through the objectEditDialogs_ member given to
 * them in the constructor. EditObject instead picks an editor by the object's type and gives it
 * editorDialogs_, and the end-of-song dialog is run directly. Apart from the two dialog sets, the
 * class holds pointers and a reference to things it does not own.
 */
#include "gui/frame/frameobjecteditors.h"

#include "gui/dlg/endofsongdlg.h"
#include "qvcore/dlg/editorfactory.h"
#include "qvcore/frame/objecteditcommands.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/symbols/ornament.h"

namespace qv::gui {

FrameObjectEditors::FrameObjectEditors(gsl::not_null<wxWindow*> frame,
                                       gsl::not_null<IQVContext*> context,
                                       gsl::not_null<INotifier*> notifier,
                                       ObjectEditCommands& edits)
    : frame_(frame),
      context_(context),
      notifier_(notifier),
      edits_(edits),
      objectEditDialogs_(frame, context),
      editorDialogs_(frame, context) {
  // The edits receive the address of a member, so these dialogs last just as long as this object.
  // It is done in the body, once the member has been built.
  edits_.SetDialogs(&objectEditDialogs_);
}

bool FrameObjectEditors::EditStave(const std::shared_ptr<Stave>& stave) {
  return edits_.EditStave(stave);
}
bool FrameObjectEditors::EditStaveTitles(const std::shared_ptr<Stave>& stave) {
  return edits_.EditStaveTitles(stave);
}
// The answer has three cases: no value when the object is null or the factory has no editor for
// its type, otherwise the editor's own true or false. A caller must not read no value as a
// cancelled edit.
std::optional<bool> FrameObjectEditors::EditObject(const std::shared_ptr<MusicObjectImpl>& object) {
  if (!object) return std::nullopt;
  // The factory and the editor live for this one call, and both work on this object's dialogs,
  // context and notifier.
  const dlg::EditorFactory factory(&editorDialogs_, context_, notifier_);
  const auto editor = factory.Create(object->GetObjectType());
  if (!editor) return std::nullopt;
  return editor->Edit(object);
}
int FrameObjectEditors::EditKeySig(const std::shared_ptr<KeySig>& keySig) {
  // The interface wants a dialog code here, so true becomes kDialogOk and false becomes 0.
  return edits_.EditKeySig(keySig) ? kDialogOk : 0;
}
bool FrameObjectEditors::EditClef(const std::shared_ptr<Clef>& clef) {
  return edits_.EditClef(clef);
}
// The interface returns nothing for ornaments, so whether the edit was made is dropped on purpose.
void FrameObjectEditors::EditOrnament(const std::shared_ptr<Ornament>& ornament) {
  (void)edits_.EditOrnament(ornament);
}
bool FrameObjectEditors::EditPlayMarker(const std::shared_ptr<PlayMarker>& marker) {
  return edits_.EditPlayMarker(marker);
}
bool FrameObjectEditors::EditSymbol(const std::shared_ptr<Symbol>& symbol) {
  return edits_.EditSymbol(symbol);
}
bool FrameObjectEditors::EditGuitarTab(const std::shared_ptr<GuitarTab>& tab) {
  return edits_.EditGuitarTab(tab);
}
// Returns the dialog's raw code, not a comparison with kDialogOk, so the caller can tell its
// endings apart. The object edits take no part.
int FrameObjectEditors::RunEndOfSongDlg(records::EndOfSongArgs& args) {
  dlg::EndOfSongDlg dialog(frame_, args);
  return dialog.Run();
}
bool FrameObjectEditors::EditLyric(const std::shared_ptr<Lyric>& lyric) {
  return edits_.EditLyric(lyric);
}
bool FrameObjectEditors::EditText(const std::shared_ptr<Text>& text) {
  return edits_.EditText(text);
}
bool FrameObjectEditors::EditNote(const std::shared_ptr<Note>& note) {
  return edits_.EditNote(note);
}
bool FrameObjectEditors::EditAccidental(const std::shared_ptr<Note>& note) {
  return edits_.EditAccidental(note);
}
bool FrameObjectEditors::EditTrack(const std::shared_ptr<Track>& track) {
  return edits_.EditTrack(track);
}

}  // namespace qv::gui
