#pragma once
// Notes in a song with a configuration, for the tests of beams, ties, slurs, tuplets and the
// timing operations that rewire them. Links are made by the real classes.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "notefixture.h"
#include "qvcore/foundation/config.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/tie.h"

namespace qv::test {

class LinkFixture : public NoteFixture {
 protected:
  using Properties = std::map<std::string, std::string>;

  LinkFixture() {
    context.config = sharedConfig;
    context.lineGap = 10;
  }

  // A note of the song's track and stave; tick, pitch (35 = middle C) and duration.
  std::shared_ptr<Note> At(Tick tick, int pitch = 35, Tick duration = 120) {
    return AddNote(tick, pitch, duration, 96);
  }

  std::shared_ptr<ITie> TieOf(const std::shared_ptr<Note>& from, const std::shared_ptr<Note>& to) {
    EXPECT_TRUE(ConnectorAttacher(*from).AddTie(to, [](int) { return true; }));
    return from->GetTieRight();
  }

  std::shared_ptr<Beam> BeamOf(const std::vector<std::shared_ptr<Note>>& notes, int orientation) {
    for (const auto& note : notes) note->SetOrientation(static_cast<Orientation>(orientation));
    for (std::size_t i = 1; i < notes.size(); ++i) {
      EXPECT_TRUE(ConnectorAttacher(*notes[0]).AddBeam(notes[i], true, [](int code) {
        ADD_FAILURE() << "beam refused: " << code;
        return false;
      }));
    }
    return std::dynamic_pointer_cast<Beam>(notes[0]->GetBeam());
  }

  void Select(const std::shared_ptr<MusicObjectImpl>& object) {
    song->GetSelectList().Add(std::static_pointer_cast<ISelectable>(object));
  }

  // The property lists of the objects, to compare before an edit and after its undo.
  template <typename... Objects>
  static std::vector<Properties> PropertiesOf(const Objects&... objects) {
    return {objects->GetProperties()...};
  }

  void StartEdit() { song->StartNewOperation("edit", kUndoableOperation); }

  std::shared_ptr<Config> sharedConfig = std::make_shared<Config>(&notifier);
};

}  // namespace qv::test
