// A command that fails or is stopped half-way is put back whole without first keeping what the
// notes of its half-done edit sound: keeping would walk a song in no state the user made, and
// a walk that fails there used to leave the half-done edit in the song.
#include <gtest/gtest.h>
#include <signal.h>

#include <boost/signals2/connection.hpp>
#include <functional>
#include <stdexcept>

#include "editcommandsfixture.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/runningoperation.h"

namespace qv::test {
namespace {

constexpr int kStepOfD = 36;

class PutBackTest : public EditCommandsTest {};

// A D sharp written at the start of the bar makes the plain D later in it read D sharp: keeping
// what that D sounded would give it a natural of its own. Here that change fails.
TEST_F(PutBackTest, ACommandPutBackLeavesTheSongAsBeforeWithoutKeepingItsSounds) {
  const struct {
    const char* name;
    std::function<void()> end;
  } rows[] = {
      {"failed", [] { throw std::runtime_error("the disk is full"); }},
      {"stopped by a signal", [] { throw StoppedBySignal(SIGTERM, "Write"); }},
  };
  const auto plain = AddNote(480, kStepOfD);
  undoManager.GetUndo().ClearUndo();
  const boost::signals2::scoped_connection keeping =
      notifier.Subscribe([&](ActionType action, const IPersistable* object) {
        if (action == ActionType::Changed && object == plain.get() &&
            plain->GetAccidental() != accidental::kFromKey) {
          throw std::runtime_error("the plain D was given an accidental");
        }
      });
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const State before = Snapshot();
    const auto entries = undoManager.GetUndo().UndoCount();
    EXPECT_FALSE(commands->GetActionGuard().Run("Write", [&] {
      song->StartNewOperation("Write", kUndoableOperation);
      const auto sharp = AddNote(0, kStepOfD);
      sharp->SetPitchAndAccidental({kStepOfD, accidental::kSharp});
      row.end();
    }));
    ExpectSame(Snapshot(), before, "the half-done command was left in the song");
    EXPECT_EQ(undoManager.GetUndo().UndoCount(), entries);
    EXPECT_EQ(plain->GetAccidental(), accidental::kFromKey);
  }
}

}  // namespace
}  // namespace qv::test
