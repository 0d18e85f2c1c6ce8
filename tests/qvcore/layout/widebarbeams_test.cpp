// A bar of very short notes, every one with its sharp, too wide for the line, between two bars
// that fit, printed headless after Auto Layout: the bar is broken across systems as it is
// before, every beam stays on one system, and no note of the bar is left without a beam where
// the break cuts a beat. The pages go to the test pictures as PNG.

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/listutils.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"
#include "support/picturefolder.h"
#include "support/printedscore.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

constexpr Tick kBeamsCrotchet = 240;
constexpr int kBeamsDpi = 110;
constexpr int kBeamsMiddleC = 35;
// The notes of the wide bar: hemidemisemiquavers.
constexpr Tick kShortest = kBeamsCrotchet / 16;

struct WideBeatCase {
  const char* name;
  int numerator;
  int denominator;
  int notes;
};

// Meters whose beat, as Auto Layout beams it, is wider than half a line, so the break cuts a
// beam; with 101 notes the latest place that fits would leave one note of a beam alone.
constexpr WideBeatCase kBeatCases[] = {
    {"semibreves", 2, 1, 128},
    {"semibreves where one note would stand alone", 2, 1, 101},
    {"dotted minims", 6, 4, 96},
};

class WideBarBeams : public ::testing::TestWithParam<WideBeatCase> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }

  WideBarBeams() : song(score.Context().GetSong()), tune(score.Context(), song, "Piano") {
    auto& context = score.Context();
    context.SetHeadWidth(static_cast<int>(context.GetLineGap() * 1.3));
  }

  // A whole-bar note, the bar of short notes climbing in semitones, each sharp and natural
  // signed, a whole-bar note.
  void Write(const WideBeatCase& row) {
    tune.AddTimeSig(row.numerator, row.denominator);
    bar = row.numerator * 4 * kBeamsCrotchet / row.denominator;
    song->StartNewOperation("write", kUndoableOperation);
    tune.AddNote(0, kBeamsMiddleC, bar);
    for (int i = 0; i < row.notes; ++i) {
      NoteFields fields = tune.FieldsOf(bar + i * kShortest, kBeamsMiddleC + i / 2 % 7, kShortest,
                                        i % 2 == 0 ? accidental::kSharp : accidental::kNatural);
      fields.showAccidental = true;
      tune.Add(std::move(fields));
    }
    tune.AddNote(2 * bar, kBeamsMiddleC, bar);
    auto& context = score.Context();
    song->AddToList(std::make_shared<EndOfSong>(&context, song, context.GetNotifier(),
                                                context.GetUndoManager(), 3 * bar));
  }

  void PrintAfterAutoLayout(const std::string& picture) {
    song->StartNewOperation("Auto Layout", kUndoableOperation);
    score.AutoLayout();
    EXPECT_EQ(score.CountPages(), 1);
    score.PrintOnImages(kBeamsDpi);
    const auto image = score.PrintPageImage(1, kBeamsDpi);
    EXPECT_TRUE(image->WritePng(Pictures() / picture).has_value());
    score.BuildCountedPage(1);
  }

  PrintedScore score;
  std::shared_ptr<ISong> song;
  OneStaveSong tune;
  Tick bar = 0;
};

TEST_P(WideBarBeams, ABeamCutByTheBreakIsBeamedOnEitherSystem) {
  const WideBeatCase& row = GetParam();
  Write(row);
  PrintAfterAutoLayout(
      fmt::format("wide_beat_{}_{}_{}.png", row.numerator, row.denominator, row.notes));
  const Layout& layout = score.Context().GetLayout();
  const auto& rulers = layout.GetRulers();
  ASSERT_GE(rulers.size(), 3U);
  EXPECT_EQ(rulers.front()->GetEndTick(), bar) << "the first bar keeps its own system";
  EXPECT_GT(rulers[1]->GetEndTick(), bar) << "the wide bar is not broken";
  EXPECT_LT(rulers[1]->GetEndTick(), 2 * bar) << "the wide bar is not broken";
  const auto& notes = song->GetNoteList();
  const auto end = notes.lower_bound(FirstOrderKeyAt(2 * bar));
  for (auto it = notes.lower_bound(FirstOrderKeyAt(bar)); it != end; ++it) {
    const auto note = std::dynamic_pointer_cast<Note>(it->second);
    if (!note) continue;
    const auto beam = std::dynamic_pointer_cast<Beam>(note->GetBeam());
    EXPECT_TRUE(beam) << "a note left alone at " << note->GetTick();
    if (!beam) continue;
    const auto system = layout.GetRulerFromTick(note->GetTick());
    for (const auto& other : beam->GetNotes()) {
      const auto sharing = std::dynamic_pointer_cast<Note>(other.lock());
      ASSERT_TRUE(sharing);
      EXPECT_EQ(layout.GetRulerFromTick(sharing->GetTick()), system)
          << "the beam of " << note->GetTick() << " runs to " << sharing->GetTick();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Meters, WideBarBeams, ::testing::ValuesIn(kBeatCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace qv::test
