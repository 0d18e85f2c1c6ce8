// An object editor closed with OK and nothing changed leaves the song and the undo history as
// they were: Edit > Undo offers nothing new.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editcommandsfixture.h"
#include "qvcore/display/font.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/playmarker.h"
#include "qvcore/symbols/text.h"

namespace qv::test {
namespace {

// Puts the objects to edit straight into the song instead of running a command for each; the tests
// then clear the undo history before an editor opens.
class UnchangedEditTest : public EditCommandsTest {
 protected:
  ObjectEditCommands& Edits() { return commands->GetEditCommands().GetObjectEdits(); }
  template <typename Object, typename... Args>
  std::shared_ptr<Object> Add(Args&&... args) {
    // The four leading arguments are the same for the symbols built here, so a caller passes only
    // what follows them. The song and the caller share the object.
    auto object = std::make_shared<Object>(&context, song, &notifier, &undoManager,
                                           std::forward<Args>(args)...);
    song->AddToList(object);
    return object;
  }
  // Clefs sit in the same list as key signatures, so the cast picks them out. Returns the first
  // clef met on the stave, or null when there is none.
  std::shared_ptr<Clef> ClefOf(const std::shared_ptr<Stave>& stave) const {
    for (const auto& element : bl::StaveListUtils::ObjectsOnStave(song->GetKeySigList(), stave)) {
      if (auto clef = std::dynamic_pointer_cast<Clef>(element.second)) return clef;
    }
    return nullptr;
  }
};

TEST_F(UnchangedEditTest, AnOkThatChangesNothingRecordsNoUndoStep) {
  const auto note = AddNote(240, 38);
  const auto keySig = Add<KeySig>(staves[0], 0, KeySigDetails{7, 0}, 0);
  const auto ornament = Add<Ornament>(tracks[0], staves[0], 0, 40, 220, 0, Links{},
                                      static_cast<int>(ObjectType::Ornament));
  const auto marker = Add<PlayMarker>(0, 0, static_cast<int>(ObjectType::PlayMarker));
  const auto lyric =
      Add<Lyric>(tracks[0], staves[0], 0, 30, 0, std::string("la"), SharedFont(LogFont{}), 0);
  const auto text = Add<Text>(tracks[0], geom::Point<int>{100, 200}, -2, std::string("Allegro"),
                              SharedFont(LogFont{}), 1);
  struct Row {
    const char* editor;
    std::function<bool()> edit;
  };
  // The lambdas capture by reference and run only in the loop below, so the clef is looked up when
  // its row runs. The note and accidental rows share one note, which works because each row has to
  // leave it unchanged.
  const Row rows[] = {
      {"Edit Note", [&] { return Edits().EditNote(note); }},
      {"Edit Accidental", [&] { return Edits().EditAccidental(note); }},
      {"Edit Clef", [&] { return Edits().EditClef(ClefOf(staves[0])); }},
      {"Edit Key Signature", [&] { return Edits().EditKeySig(keySig); }},
      {"Edit Ornament", [&] { return Edits().EditOrnament(ornament); }},
      {"Edit Marker", [&] { return Edits().EditPlayMarker(marker); }},
      {"Edit Lyric", [&] { return Edits().EditLyric(lyric); }},
      {"Edit Text", [&] { return Edits().EditText(text); }},
      {"Edit Stave", [&] { return Edits().EditStave(staves[1]); }},
      {"Edit Track", [&] { return Edits().EditTrack(tracks[1]); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.editor);
    // Each row starts from an empty history, so a step found afterwards can only come from this
    // row's editor.
    undoManager.GetUndo().ClearUndo();
    const State before = Snapshot();
    // The count runs on over the rows, hence the comparison with its earlier value. Without it an
    // editor that returned before opening its dialog would pass, since it changes nothing either.
    const int opened = dialogs.dialogsRun;
    (void)row.edit();
    EXPECT_EQ(dialogs.dialogsRun, opened + 1) << "the dialog did not open";
    EXPECT_FALSE(undoManager.GetUndo().CanUndo())
        << "Edit > Undo offers \"" << undoManager.GetUndo().GetUndoName() << "\"";
    ExpectSame(Snapshot(), before, "an unchanged dialog changed the song");
    EXPECT_EQ(Shown(), std::vector<std::string>{});
  }
}

// F major: an F sharp with its sign, then a plain F that reads it and sounds 66.
TEST_F(UnchangedEditTest, EditNoteShowsTheKeyANoteSoundsAndAnUnchangedOkKeepsIt) {
  (void)Add<KeySig>(staves[0], 0, KeySigDetails{7, 0}, 0);
  NoteFields sharp;
  sharp.track = tracks[0];
  sharp.stave = staves[0];
  // Step 38 is the F above middle C (step 35): it sounds 65 as a natural and 66 with the sharp.
  sharp.pitch = 38;
  sharp.duration = 120;
  sharp.velocity = 64;
  sharp.showAccidental = true;
  sharp.attributes.accidental = accidental::kSharp;
  (void)AddNoteOf(context, song, std::move(sharp));
  const auto plain = AddNote(120, 38, 120);
  // Stops here if the plain note has not taken over the sharp: at 65 the checks below would say
  // nothing about an inherited sign.
  ASSERT_EQ(plain->GetMidiPitch(), 66);
  undoManager.GetUndo().ClearUndo();
  (void)Edits().EditNote(plain);
  EXPECT_EQ(dialogs.shownNote.midiPitch, 66) << "the MIDI field shows what the note sounds";
  EXPECT_FALSE(undoManager.GetUndo().CanUndo());
  EXPECT_EQ(plain->GetMidiPitch(), 66);
}

}  // namespace
}  // namespace qv::test
