/*
 * Drives the list palettes for tracks, staves, chords and symbols from song or context data to the
 * lines shown, and from a chosen line to the prototype given to the tool. FillList builds the
 * lines, and ListedTracks or ListedStaves then gives the objects behind them in the same order.
 * OnChoose takes the text of a line, makes its palette current and selects the note tool.
 */
#include "qvcore/palettes/listpalettecontroller.h"

#include <gtest/gtest.h>

#include "palettefixture.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/symboldefinition.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/symbols/guitartab.h"
#include "qvcore/symbols/symbol.h"

namespace qv::test {
namespace {

class ListPalettes : public ::testing::Test, public PaletteFixture {
 protected:
  // Of the attributes, the tests vary editability, which shows as the E in front of a track line.
  void AddTrack(const std::string& name, bool editable) {
    ObjectAttributes attributes;
    attributes.isEditable = editable;
    song->GetTracks().push_back(MakeTrack(&context, song, &notifier, &undo, name, 0, 0, "",
                                          0xff000000, 0, 64, attributes, 0));
  }
  void AddStave(const std::string& name, bool visible) {
    song->GetStaves().push_back(std::make_shared<Stave>(&context, song, &notifier, &undo, 0, 4, 4,
                                                        name, false, false, 0, 0, visible, true,
                                                        false, false));
  }
};

TEST_F(ListPalettes, TrackLinesSortByFlagsThenName) {
  AddTrack("Bass", true);
  AddTrack("Drums", false);
  AddTrack("alto", true);
  const auto lines = Make<ListPaletteController>(PaletteKind::Track).FillList();
  // Editable tracks come first although a space sorts before E in plain byte order, so the flags
  // are not compared as text. Within one group case is ignored: alto precedes Bass.
  EXPECT_EQ(lines, (std::vector<std::string>{"EVP\talto", "EVP\tBass", " VP\tDrums"}));
}

TEST_F(ListPalettes, StaveLinesKeepTheSongOrder) {
  AddStave("Flute", true);
  AddStave("Cello", false);
  auto& staves = Make<ListPaletteController>(PaletteKind::Stave);
  // The V follows the visible argument; a missing flag leaves a space, so the columns stay
  // aligned. Flute stays ahead of Cello, where sorting by name would swap them.
  EXPECT_EQ(staves.FillList(), (std::vector<std::string>{"VP \tFlute", " P \tCello"}));
  EXPECT_EQ(staves.ListedStaves(), song->GetStaves());
}

// Real files often hold two tracks of one name: each line stands for its own track.
TEST_F(ListPalettes, TracksOfOneNameKeepTheirOwnLines) {
  AddTrack("Piano", true);
  AddTrack("Bass", true);
  AddTrack("Piano", true);
  AddTrack("piano", false);
  auto& tracks = Make<ListPaletteController>(PaletteKind::Track);
  const auto& songTracks = song->GetTracks();
  EXPECT_EQ(tracks.FillList(),
            (std::vector<std::string>{"EVP\tBass", "EVP\tPiano", "EVP\tPiano", " VP\tpiano"}));
  // Equal names keep the song order, so the two Piano lines map to song tracks 0 and 2. Looking a
  // track up by its name could not tell them apart.
  EXPECT_EQ(tracks.ListedTracks(),
            (TrackList{songTracks[1], songTracks[0], songTracks[2], songTracks[3]}));
}

TEST_F(ListPalettes, ChoosingAMissingChordStillBuildsItsPrototype) {
  context.guitarTabDefinitions.push_back(std::make_shared<GuitarTabDefinition>("G", "G", "", ""));
  context.guitarTabDefinitions.push_back(std::make_shared<GuitarTabDefinition>("Am", "Am", "", ""));
  auto& chords = Make<ListPaletteController>(PaletteKind::GuitarTab);
  EXPECT_EQ(chords.FillList(), (std::vector<std::string>{"Am", "G"}));
  chords.OnChoose("G");
  // The list is sorted, but the definitions in the context are not: G is the second line and still
  // entry 0.
  EXPECT_EQ(context.GetCurrentGuitarTab(), context.guitarTabDefinitions[0].get());
  chords.OnChoose("Cmaj9");
  // With no matching definition the current chord becomes null, yet the prototype still carries
  // the chosen name.
  EXPECT_EQ(context.GetCurrentGuitarTab(), nullptr);
  auto tab = std::dynamic_pointer_cast<GuitarTab>(tool->prototypes.back());
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetTabName(), "Cmaj9");
  EXPECT_EQ(frame.current, &chords);
  EXPECT_EQ(context.selectedTools.back(), kNoteTool);
}

TEST_F(ListPalettes, AnotherPaletteClearsTheChoice) {
  auto& symbols = Make<ListPaletteController>(PaletteKind::Symbol);
  int cleared = 0;
  symbols.SetClearChoice([&cleared] { ++cleared; });
  symbols.OnChoose("Coda");
  EXPECT_EQ(std::dynamic_pointer_cast<Symbol>(tool->prototypes.back())->GetSymbolName(), "Coda");
  // Leaving the note tool reaches the palette through the notifier and the relay. A count of
  // exactly one also shows that OnChoose did not run the callback itself.
  context.SelectTool(kPointerTool);
  EXPECT_EQ(cleared, 1);
}

}  // namespace
}  // namespace qv::test
