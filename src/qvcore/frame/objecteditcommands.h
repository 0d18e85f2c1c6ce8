#pragma once
// The edits of single objects the frame opens on the model's behalf, each over its dialog:
// notes, accidentals, clefs, key signatures, lyrics, play markers, ornaments and symbols,
// guitar tabs, texts, staves, stave titles and tracks. Every text of a dialog is converted
// and checked before the undo operation opens, so a refused value leaves the song and the
// undo list as they were. Window thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/logfont.h"
#include "qvcore/foundation/types.h"
#include "qvcore/frame/editcommandservices.h"
#include "qvcore/notes/aftertouch.h"

namespace qv::records {
struct AccidentArgs;
struct AddStaveArgs;
struct ClefArgs;
struct EditNoteArgs;
struct EditTrackArgs;
struct KeySigArgs;
struct LyricArgs;
struct MarkerArgs;
struct OrnamentArgs;
struct StaveTitleArgs;
struct TabArgs;
struct TextArgs;
}  // namespace qv::records

namespace qv {

class Clef;
class GuitarTab;
class KeySig;
class Lyric;
class MusicObjectImpl;
class Note;
class PlayMarker;
class Stave;
class Symbol;
class Text;
class Track;

class ObjectEditCommands {
 public:
  // Each dialog runs modally over the frame: true for OK, the record then holds the values.
  class IDialogs {
   public:
    virtual ~IDialogs() = default;
    virtual bool RunClef(records::ClefArgs& args) = 0;
    // The "Edit Stave" dialog over the stave.
    virtual bool RunEditStave(records::AddStaveArgs& args, const std::shared_ptr<Stave>& stave) = 0;
    // keyType: the key in force at the note; linked: the note has a tie, slur, tuplet or beam.
    virtual bool RunEditNote(records::EditNoteArgs& args, int keyType, bool linked,
                             bool beamed) = 0;
    virtual bool RunAccidental(records::AccidentArgs& args) = 0;
    virtual bool RunKeySig(records::KeySigArgs& args) = 0;
    virtual bool RunLyric(records::LyricArgs& args, LogFont& font) = 0;
    virtual bool RunMarker(records::MarkerArgs& args) = 0;
    virtual bool RunOrnament(records::OrnamentArgs& args, const std::string& caption) = 0;
    virtual bool RunTab(records::TabArgs& args) = 0;
    virtual bool RunText(records::TextArgs& args, LogFont& font) = 0;
    virtual bool RunStaveTitles(records::StaveTitleArgs& args,
                                const std::shared_ptr<Stave>& stave) = 0;
    virtual bool RunEditTrack(records::EditTrackArgs& args, const std::shared_ptr<Track>& track,
                              std::uint32_t& colour) = 0;
  };

  static constexpr int kLowestClefPercent = 10;
  static constexpr int kHighestClefPercent = 200;

  // Without dialogs every edit answers false.
  ObjectEditCommands(EditCommandServices services, IDialogs* dialogs);
  void SetDialogs(IDialogs* dialogs) { dialogs_ = dialogs; }

  // Each answers true when the object was changed; false after Cancel, a refused value, or
  // while the player plays (clefs and play markers are edited then too).
  bool EditNote(const std::shared_ptr<Note>& note);
  bool EditAccidental(const std::shared_ptr<Note>& note);
  // The display size kept in 10..200.
  bool EditClef(const std::shared_ptr<Clef>& clef);
  bool EditKeySig(const std::shared_ptr<KeySig>& keySig);
  // An empty text deletes the lyric, or with "Apply to entire line" its whole line.
  bool EditLyric(const std::shared_ptr<Lyric>& lyric);
  bool EditPlayMarker(const std::shared_ptr<PlayMarker>& marker);
  // Rests are ornaments too: their dialog is captioned "Edit Rest".
  bool EditOrnament(const std::shared_ptr<MusicObjectImpl>& ornament);
  bool EditSymbol(const std::shared_ptr<Symbol>& symbol);
  bool EditGuitarTab(const std::shared_ptr<GuitarTab>& tab);
  // An empty text deletes the text.
  bool EditText(const std::shared_ptr<Text>& text);
  // The operation "Edit Stave" opens before the dialog and stays, also when it is cancelled.
  bool EditStave(const std::shared_ptr<Stave>& stave);
  bool EditStaveTitles(const std::shared_ptr<Stave>& stave);
  bool EditTrack(const std::shared_ptr<Track>& track);

  // The Edit Stave record of a stave over the stave defaults.
  [[nodiscard]] records::AddStaveArgs MakeStaveArgs(const std::shared_ptr<Stave>& stave) const;
  // The note editor's aftertouch text: "%04lX:%02X " for each point, in order.
  [[nodiscard]] static std::string AfterTouchText(const AfterTouchList& points);
  // The Edit Note record of a note.
  [[nodiscard]] records::EditNoteArgs MakeNoteArgs(const Note& note) const;

 private:
  bool EditPlaced(const std::shared_ptr<MusicObjectImpl>& object, const std::string& caption,
                  const std::string& undoName);
  [[nodiscard]] Expected<Tick> PositionTick(const std::string& text) const;
  [[nodiscard]] std::string PositionText(Tick tick) const;
  // An offset typed in the active units, in internal units (not rounded).
  [[nodiscard]] Expected<double> OffsetInUnits(const std::string& text) const;
  [[nodiscard]] std::string OffsetText(double internal) const;
  bool Refuse(const Error& error) const;
  void StartOperation(const std::string& name) const;
  void Announce(int action, const MusicObjectImpl& object) const;

  EditCommandServices services_;
  IDialogs* dialogs_;
};

}  // namespace qv
