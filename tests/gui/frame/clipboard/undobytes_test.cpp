// Undo of a command gives back the song byte for byte as a save writes it: every command of
// the table, run in the real main window over a MIDI file as opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "paths/testpaths.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/records/editstate.h"
#include "support/modalanswers.h"
#include "support/runningframe.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

fs::path Bach(const std::string& name) {
  return test::TestDataDir() / "midi" / "tonejs-midi" / "bach" / name;
}

// Where two saves first differ, and how many bytes differ.
std::string Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  const auto first = std::ranges::mismatch(a, b).in1 - a.begin();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) differing += a[i] != b[i];
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
         ", first difference at byte " + std::to_string(first) + ", " + std::to_string(differing) +
         " bytes differ";
}

class UndoBytesTest : public test::RunningFrameTest {
 protected:
  bool Run(int command) { return frame->GetCommandLayer()->GetCommands().Run(command); }
  ISong& Song() { return *context->GetSong(); }
  // The song as File > Save writes it.
  std::vector<std::uint8_t> Saved() {
    QV2FileWriter writer(context.get(), "Quavermint Solo");
    return writer.SaveBytes(context->GetSong().get(), 0, io::qvw::kSave, true, nullptr)
        .value_or(std::vector<std::uint8_t>{});
  }
  // The notes from the `from`th to the one before the `to`th, in the order of the note list.
  void SelectNotes(std::size_t from, std::size_t to) {
    Song().GetSelectList().DeselectAll();
    std::size_t index = 0;
    for (const auto& [key, object] : Song().GetNoteList()) {
      auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object);
      if (!music || music->GetObjectType() != static_cast<int>(ObjectType::Note)) continue;
      if (index >= from && index < to) Song().GetSelectList().Add(music);
      ++index;
    }
  }
  void SetMarker(Tick tick) { context->GetEditState().markerPosition.tick = tick; }

  test::ModalAnswers answers;
};

TEST_F(UndoBytesTest, UndoOfEveryCommandGivesBackTheSongAsSaved) {
  const struct {
    const char* name;
    int command;
    std::function<void()> prepare;
  } rows[] = {
      {"Clear", cmd::Clear, [this] { SelectNotes(10, 60); }},
      {"Cut", cmd::Cut, [this] { SelectNotes(10, 60); }},
      {"Paste", cmd::Paste,
       [this] {
         SelectNotes(0, 40);
         Run(cmd::Copy);
         SetMarker(3 * context->GetCrotchetDuration());
       }},
      {"Merge", cmd::Merge,
       [this] {
         SetMarker(0);
         platform.openAnswers.push_back(Bach("bach_847.mid"));
       }},
  };
  Start(Bach("bach_846.mid"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.prepare();
    const auto before = Saved();
    ASSERT_TRUE(Run(row.command));
    Settle();
    ASSERT_NE(Saved(), before) << "the command changed nothing";
    ASSERT_TRUE(Run(cmd::Undo));
    Settle();
    const auto undone = Saved();
    EXPECT_TRUE(undone == before) << Difference(before, undone);
  }
}

}  // namespace
}  // namespace qv
