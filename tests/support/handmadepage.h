#pragma once
// A hand-made page for tests: a real song with two staves (treble above bass, line gap 10) and a
// real layout whose rulers and marks the tests add by hand.
//
// Stave geometry with gap 10 (spaceAbove 4, spaceBelow 4): each band is 120 high; the upper
// stave's middle line lies 60 below the ruler top, the lower stave's (offset 120) 180 below.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/config.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/symbols/clef.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/recordingnotifier.h"

namespace qv::test {

inline constexpr int kTrebleKind = 0;
inline constexpr int kBassKind = 1;

// Marks of a system showing ticks [0, 1920), two bars of 960: the opening bar line, clef, key
// and time signature, four divisions, the pad and bar line at 960 followed by a clef change,
// a key signature and the first division, four divisions and the closing pad and bar line.
inline std::vector<RuleMark> TwoBarMarks() {
  using T = RuleMarkType;
  return {{90, 0, T::Bar},           {100, 0, T::Clef},        {130, 0, T::KeySig},
          {160, 0, T::TimeSig},      {200, 0, T::Division},    {300, 240, T::Division},
          {400, 480, T::Division},   {500, 720, T::Division},  {600, 960, T::Pad},
          {620, 960, T::Bar},        {640, 960, T::Clef},      {660, 960, T::KeySig},
          {700, 960, T::Division},   {800, 1200, T::Division}, {900, 1440, T::Division},
          {1000, 1680, T::Division}, {1080, 1920, T::Pad},     {1100, 1920, T::Bar}};
}

class PageTest : public ::testing::Test {
 protected:
  PageTest() : config(nullptr), undoManager(&context), layout(&context, &notifier) {
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.layout = &layout;
    context.lineGap = 10;
    song = MakeSong(&context, &notifier, &undoManager, config, 240);
    context.song = song;
    upper = AddStave("Upper", 0, 0, kTrebleKind);
    lower = AddStave("Lower", 1, 120, kBassKind);
    notifier.ClearRecords();
  }
  ~PageTest() override { context.song.reset(); }

  std::shared_ptr<Stave> MakeStave(const std::string& name, int number) {
    return std::make_shared<Stave>(&context, song, &notifier, &undoManager, 0, 4, 4, name, false,
                                   false, 0, number, true, true, false, false);
  }
  std::shared_ptr<Stave> AddStave(const std::string& name, int number, int offset, int clefKind) {
    auto stave = MakeStave(name, number);
    song->AddToList(stave);
    stave->SetScreenOffset(offset);
    AddClef(stave, 0, clefKind);
    return stave;
  }
  void AddClef(const std::shared_ptr<Stave>& stave, Tick tick, int kind) {
    song->AddToList(
        std::make_shared<Clef>(&context, song, &notifier, &undoManager, stave, tick, kind, 100));
  }
  // A ruler over the given staves (both staves by default) with the given marks.
  std::shared_ptr<Ruler> MakeRuler(int top, int bottom, Tick start, Tick end,
                                   const std::vector<RuleMark>& marks = {},
                                   std::shared_ptr<Stave> first = nullptr,
                                   std::shared_ptr<Stave> last = nullptr) {
    auto ruler =
        Ruler::Make(&context, &notifier, top, bottom, first ? first : upper, last ? last : lower);
    ruler->SetStartTick(start);
    ruler->SetEndTick(end);
    for (const auto& mark : marks) ruler->AddRuleMark(mark);
    return ruler;
  }
  // The first system of the page: ticks [0, 1920), top 100, bottom 340.
  std::shared_ptr<Ruler> AddFirstSystem() {
    auto ruler = MakeRuler(100, 340, 0, 1920, TwoBarMarks());
    layout.AddRuler(ruler);
    return ruler;
  }
  int CurrentRulerNotices() const {
    int count = 0;
    for (const auto& [topic, value] : notifier.topics) {
      if (topic == "Current.Ruler") {
        EXPECT_EQ(value, "");
        ++count;
      }
    }
    return count;
  }

  FakeContext context;
  RecordingNotifier notifier;
  FakeDisplayList displayList;
  Config config;
  UndoManager undoManager;
  Layout layout;
  std::shared_ptr<Song> song;
  std::shared_ptr<Stave> upper;
  std::shared_ptr<Stave> lower;
};

}  // namespace qv::test
