#pragma once
// The main frame window as the model sees it: the warnings it shows and the editors it opens
// on the model's behalf. Each editor applies its result with undo.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qv::dlg {
struct EndOfSongArgs;
}  // namespace qv::dlg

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

class IQVBaseWindow {
 public:
  // Whether the user may switch a warning off.
  enum class CanDisableWarning : std::int32_t {
    Yes = 0,  // asked with the warning dialog and its "Don't show me this message again" box
    No = 1,   // a plain message box, always shown
  };
  // True while the warning is switched on.
  using WarningGetter = std::function<bool()>;
  // Called with false when the user asks not to see the warning again.
  using WarningSetter = std::function<void(bool)>;

  virtual ~IQVBaseWindow() = default;

  // Shows a warning under the window's caption: true to go on, false when the user cancelled.
  // A warning switched off answers true at once; No always answers true.
  virtual bool ShowWarning(const std::string& text, CanDisableWarning choice,
                           const WarningGetter& isOn, const WarningSetter& setOn) = 0;

  // Opens the Edit Stave dialog and applies its result with undo; false when cancelled.
  virtual bool EditStave(const std::shared_ptr<Stave>& stave) = 0;
  // Opens the stave-title dialog; false when cancelled.
  virtual bool EditStaveTitles(const std::shared_ptr<Stave>& stave) = 0;
  // Runs the editor of the object's type (time signatures, tempo changes, events, tuplets,
  // regions, custom spaces): whether
  // it changed the object; empty when the type has no editor.
  virtual std::optional<bool> EditObject(const std::shared_ptr<MusicObjectImpl>& object) = 0;
  // The "Edit Key Signature" dialog: 1 for OK; 0 at once while the player is playing.
  virtual int EditKeySig(const std::shared_ptr<KeySig>& keySig) = 0;
  // The "Clef" dialog's display size, kept in 10..200; false when cancelled.
  virtual bool EditClef(const std::shared_ptr<Clef>& clef) = 0;
  // The ornament dialog (offset, stave, track); nothing while the player is playing.
  virtual void EditOrnament(const std::shared_ptr<Ornament>& ornament) = 0;
  // The "Marker Position" dialog, the symbol editor and the guitar-tab editor, each applying
  // its result as one undo step: true for OK. Without a window layer nothing is shown and
  // the answer is false (cancel).
  virtual bool EditPlayMarker(const std::shared_ptr<PlayMarker>& /*marker*/) { return false; }
  virtual bool EditSymbol(const std::shared_ptr<Symbol>& /*symbol*/) { return false; }
  virtual bool EditGuitarTab(const std::shared_ptr<GuitarTab>& /*tab*/) { return false; }
  // The modal "End of Song Marker" dialog over the arguments: 1 for OK. Without a window
  // layer nothing is shown and the answer is 0 (cancel).
  virtual int RunEndOfSongDlg(dlg::EndOfSongArgs& /*args*/) { return 0; }
  // The "Edit Lyric" and "Edit Text" dialogs, applied with undo: whether they changed the
  // object. Without a window layer nothing is shown and nothing changes.
  virtual bool EditLyric(const std::shared_ptr<Lyric>& /*lyric*/) { return false; }
  virtual bool EditText(const std::shared_ptr<Text>& /*text*/) { return false; }
  // The "Edit Note" and "Edit Accidental" dialogs of a note and the "Edit Track" dialog,
  // applied with undo: whether they changed it. Without a window layer nothing changes.
  virtual bool EditNote(const std::shared_ptr<Note>& /*note*/) { return false; }
  virtual bool EditAccidental(const std::shared_ptr<Note>& /*note*/) { return false; }
  virtual bool EditTrack(const std::shared_ptr<Track>& /*track*/) { return false; }
  // Queues a menu command to the frame window, as if its menu item had been chosen.
  virtual void PostCommand(int command) = 0;
};

}  // namespace qv
