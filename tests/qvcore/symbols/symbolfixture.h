#pragma once
// A song with one track and treble stave (its clef and C major key signature at tick 0), a
// real undo manager, configuration and layout with one hand-made system, a recording renderer
// and notifier, for the tests of the score symbols. Line gap 10; the system's top is at 100,
// so the first stave's middle line is at 140.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/stavecreation.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/fakepagewindow.h"
#include "support/fakesong.h"
#include "support/recordingnotifier.h"
#include "support/recordingrenderer.h"

namespace qv::test {

class SymbolFixture : public ::testing::Test {
 protected:
  static constexpr int kGap = 10;
  static constexpr int kRulerTop = 100;
  static constexpr int kMiddleLine = 140;  // top + gap x (space above 2 + 2)
  // Marks of the system at tick 0 and the divisions after them.
  static constexpr int kClefX = 100;
  static constexpr int kKeySigX = 150;
  static constexpr int kTimeSigX = 220;
  static constexpr int kFirstNoteX = 260;

  SymbolFixture() {
    flags.doNotSaveConfig = true;
    context.controlFlags = &flags;
    context.notifier = &notifier;
    context.undoManager = &undo;
    context.config = config;
    context.displayList = &displayList;
    context.displaySettings = &displaySettings;
    context.pageWindow = &pageWindow;
    context.layout = &layout;
    context.lineGap = kGap;
    undo.Enable(true);
    song = FakeSong::Make(&context, &notifier, &undo);
    context.song = song;
    stave = AddStave("Treble", 0);
  }

  // A stave with its clef and key signature filed in the song; its band starts `offset`
  // below the system's top.
  std::shared_ptr<Stave> AddStave(const std::string& name, int clefType, int offset = 0) {
    const auto number = static_cast<std::int32_t>(song->GetStaves().size());
    auto [newStave, clef, keySig] =
        MakeStave(&context, song, &notifier, &undo, clefType, 2, 2, name, false, false, 0, number,
                  true, true, false, false);
    newStave->SetScreenOffset(offset);
    song->GetStaves().push_back(newStave);
    song->AddToList(clef);
    song->AddToList(keySig);
    return newStave;
  }

  // One system over every stave, showing ticks 0..1920: clef, key and time signature marks
  // at tick 0, then divisions every 480 ticks 100 units apart.
  std::shared_ptr<Ruler> BuildPage() {
    auto ruler = Ruler::Make(&context, &notifier, kRulerTop, kRulerTop + 400,
                             song->GetStaves().front(), song->GetStaves().back());
    ruler->AddRuleMark({kClefX, 0, RuleMarkType::Clef});
    ruler->AddRuleMark({kKeySigX, 0, RuleMarkType::KeySig});
    ruler->AddRuleMark({kTimeSigX, 0, RuleMarkType::TimeSig});
    for (int i = 0; i <= 4; ++i) {
      ruler->AddRuleMark({kFirstNoteX + 100 * i, 480 * i, RuleMarkType::Division});
    }
    ruler->SetStartTick(0);
    ruler->SetEndTick(1920);
    layout.AddRuler(ruler);
    return ruler;
  }

  // A drop at the tick on the stave at the display position.
  CursorPos DropAt(Tick tick, const std::shared_ptr<Stave>& onStave, int pitch = 35,
                   geom::Point<int> pt = {300, kMiddleLine}) {
    return CursorPos(pt, pt, pt,
                     CursorLocation(tick, layout.GetRulerFromTick(tick), onStave, pitch));
  }

  [[nodiscard]] std::string UndoName() const { return undo.GetUndo().GetUndoName(); }
  [[nodiscard]] std::uint64_t UndoCount() const { return undo.GetUndo().UndoCount(); }

  RecordingNotifier notifier;
  FakeContext context;
  UndoManager undo{&context};
  std::shared_ptr<Config> config = std::make_shared<Config>(&notifier);
  ControlFlags flags{&context, config.get(), &bl::KeySigUtils::KeySigIndexFromName};
  records::DisplaySettings displaySettings;
  FakeDisplayList displayList;
  FakePageWindow pageWindow;
  Layout layout{&context, &notifier};
  RecordingRenderer renderer;
  std::shared_ptr<FakeSong> song;
  std::shared_ptr<Stave> stave;
};

}  // namespace qv::test
