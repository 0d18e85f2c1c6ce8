#pragma once
// The editors the model opens on a music object, stave or track when the user asks to edit
// it (a double click, a menu command): each runs its dialog over the main window and applies
// the result with undo. The window layer supplies them once the main window is set up; the
// context hands them out (null before that). Window thread only.

#include <memory>
#include <optional>

namespace qv::records {
struct EndOfSongArgs;
}  // namespace qv::records

namespace qv {

class Clef;
class GuitarTab;
class KeySig;
class Lyric;
class MusicObjectImpl;
class Note;
class Ornament;
class PlayMarker;
class Stave;
class Text;
class Symbol;
class Track;

class IObjectEditors {
 public:
  virtual ~IObjectEditors() = default;

  // Opens the Edit Stave dialog and applies its result with undo; false when cancelled.
  virtual bool EditStave(const std::shared_ptr<Stave>& stave) = 0;
  // Opens the stave-title dialog; false when cancelled.
  virtual bool EditStaveTitles(const std::shared_ptr<Stave>& stave) = 0;
  // Runs the editor of the object's type (time signatures, tempo changes, events, tuplets,
  // regions, custom spaces): whether it changed the object; empty when the type has no
  // editor.
  virtual std::optional<bool> EditObject(const std::shared_ptr<MusicObjectImpl>& object) = 0;
  // The "Edit Key Signature" dialog: 1 for OK; 0 at once while the player is playing.
  virtual int EditKeySig(const std::shared_ptr<KeySig>& keySig) = 0;
  // The "Clef" dialog's display size, kept in 10..200; false when cancelled.
  virtual bool EditClef(const std::shared_ptr<Clef>& clef) = 0;
  // The ornament dialog (offset, stave, track); nothing while the player is playing.
  virtual void EditOrnament(const std::shared_ptr<Ornament>& ornament) = 0;
  // The "Marker Position" dialog, the symbol editor and the guitar-tab editor, each applying
  // its result as one undo step: true for OK. An editor set that does not offer one answers
  // false (cancel).
  virtual bool EditPlayMarker(const std::shared_ptr<PlayMarker>& /*marker*/) { return false; }
  virtual bool EditSymbol(const std::shared_ptr<Symbol>& /*symbol*/) { return false; }
  virtual bool EditGuitarTab(const std::shared_ptr<GuitarTab>& /*tab*/) { return false; }
  // The modal "End of Song Marker" dialog over the arguments: 1 for OK, 0 for cancel (also
  // where it is not offered).
  virtual int RunEndOfSongDlg(records::EndOfSongArgs& /*args*/) { return 0; }
  // The "Edit Lyric" and "Edit Text" dialogs, applied with undo: whether they changed the
  // object. Where they are not offered nothing changes.
  virtual bool EditLyric(const std::shared_ptr<Lyric>& /*lyric*/) { return false; }
  virtual bool EditText(const std::shared_ptr<Text>& /*text*/) { return false; }
  // The "Edit Note" and "Edit Accidental" dialogs of a note and the "Edit Track" dialog,
  // applied with undo: whether they changed it. Where they are not offered nothing changes.
  virtual bool EditNote(const std::shared_ptr<Note>& /*note*/) { return false; }
  virtual bool EditAccidental(const std::shared_ptr<Note>& /*note*/) { return false; }
  virtual bool EditTrack(const std::shared_ptr<Track>& /*track*/) { return false; }
};

}  // namespace qv
