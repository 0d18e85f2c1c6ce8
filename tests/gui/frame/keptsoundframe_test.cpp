// The main window's Copy, Paste and Record on a stave in F major whose bar writes an F sharp and
// then a plain F that reads it (both play 66): the plain F pasted alone into an empty bar still
// plays 66, a B natural played into the stave plays 71, every earlier note plays as before, and
// undo gives the song back, each compared by the keys the player sends.
#include <gtest/gtest.h>
#include <wx/event.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "gui/frame/framecommandlayer.h"
#include "gui/frame/qvframewindow.h"
#include "gui/palettes/playwindow.h"
#include "gui/view/pagewindow.h"
#include "platform/midi/fakemidisystem.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/palettes/playwindowcontroller.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/services/idisplaylist.h"
#include "support/runningframe.h"
#include "support/soundingnotes.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

constexpr std::int32_t kFMajor = 7;
constexpr int kF4 = 38;  // steps: 35 is middle C
constexpr std::uint32_t kBNatural = 71;

class KeptSoundFrameTest : public RunningFrameTest {
 protected:
  void SetUp() override {
    system =
        std::make_shared<midi::FakeMidiSystem>(std::vector<midi::OutputCapabilities>{{"Synth", 2}},
                                               std::vector<midi::InputCapabilities>{{"Keys"}});
    Start();
    WrittenSong written(*context, context->GetSong());
    const Tick quaver = context->GetCrotchetDuration() / 2;
    const auto track = written.AddTrack("Soprano", 0);
    stave = written.AddStave("Soprano", WrittenSong::kTrebleClef);
    written.AddKeySig(stave, 0, kFMajor);
    (void)written.AddNote(track, stave, 2 * quaver, kF4, quaver, accidental::kSharp);
    plainF = written.AddNote(track, stave, 3 * quaver, kF4, quaver);
    // An A in bar 5 keeps the take running until Stop.
    (void)written.AddNote(track, stave, 32 * quaver, kF4 + 2, quaver);
    context->GetUndoManager()->GetUndo().ClearUndo();
    context->GetDisplayList().SetNeedsRebuild(true);
    Settle();
  }

  void Run(int command) { frame->GetCommandLayer()->GetCommands().Run(command); }
  std::vector<SoundingNote> Sounding() { return SoundingNotesOf(*context, context->GetSong()); }
  IPlayWindowModel& Model() { return frame->GetPlayWindow().GetModel(); }

  // The keys of the notes that sound now beside the earlier ones, each of which sounds as before.
  std::vector<int> KeysAddedTo(const std::vector<SoundingNote>& before) {
    const std::vector<SoundingNote> now = Sounding();
    EXPECT_TRUE(std::ranges::includes(now, before)) << "every earlier note plays as it did";
    std::vector<SoundingNote> added;
    std::ranges::set_difference(now, before, std::back_inserter(added));
    std::vector<int> keys;
    for (const SoundingNote& note : added) keys.push_back(note.key);
    return keys;
  }

  std::shared_ptr<Stave> stave;
  std::shared_ptr<Note> plainF;
};

TEST_F(KeptSoundFrameTest, APastedPlainNoteAndARecordedKeyPlayWhatTheyPlayed) {
  const std::vector<SoundingNote> before = Sounding();
  ASSERT_EQ(KeysAddedTo({}), (std::vector<int>{66, 66, 69}));

  auto& song = *context->GetSong();
  song.GetSelectList().DeselectAll();
  song.GetSelectList().Add(plainF);
  Run(cmd::Copy);
  const Tick emptyBar =
      bl::TimeSigUtils::TickForBar(song.GetGlobalsList(), 2, context->GetCrotchetDuration(), 4, 4);
  frame->GetPageWindow().SetMarkerPosBP(emptyBar, 72, stave, true);
  Run(cmd::Paste);
  EXPECT_EQ(KeysAddedTo(before), (std::vector<int>{66}))
      << "the pasted F plays the F sharp it read";
  Run(cmd::Undo);
  EXPECT_EQ(Sounding(), before);

  Run(cmd::Record);
  ASSERT_TRUE(RunUntil([&] { return Model().IsRecording(); }));
  // The player reports the count-in's end on each tick until the input runs: one still queued
  // after Stop would start a new take, so those pass first.
  Settle();
  system->InjectInput(0, 0x90U | (kBNatural << 8U) | (100U << 16U), 0);
  system->InjectInput(0, 0x80U | (kBNatural << 8U), 250);
  wxCommandEvent stop(wxEVT_BUTTON, kStopButton);  // the player bar's Stop
  frame->GetPlayWindow().ProcessWindowEvent(stop);
  ASSERT_TRUE(
      RunUntil([&] { return !Model().IsRecording() && Sounding().size() > before.size(); }));
  EXPECT_EQ(KeysAddedTo(before), (std::vector<int>{71})) << "the key played, not the key's B flat";
  Run(cmd::Undo);
  EXPECT_EQ(Sounding(), before);
}

}  // namespace
}  // namespace qv::test
