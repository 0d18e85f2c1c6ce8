/*
 * Checks tracks and the lists that hold them: lookup and default names, which track is current
 * after a removal, undo of a deletion, the setters, selection, colours and patch translation.
 * Tests that need a song's track list fill it through the fixture and then act on the song or on
 * the track itself. Googletest builds a new fixture for each test, so tracks, selection and undo
 * entries do not carry over from one to the next.
 */
#include "qvcore/model/track.h"

#include <gtest/gtest.h>

#include "qvcore/model/tracklistutils.h"
#include "qvcore/records/recordpatch.h"
#include "songfixture.h"

namespace qv::test {
namespace {

using namespace bl::TrackListUtils;

class TrackTest : public SongTest {
 protected:
  // Returns the same object that was put into the song, so tests can compare pointers with what
  // the song hands back.
  std::shared_ptr<Track> AddTrack(const std::string& name) {
    auto track = MakeTestTrack(name);
    song->AddToList(track);
    return track;
  }
};

TEST_F(TrackTest, NamesAreFoundIgnoringCaseButContainedExactly) {
  AddTrack("Piano");
  EXPECT_NE(FindByName(song->GetTracks(), "PIANO"), nullptr);
  EXPECT_FALSE(ContainsName(song->GetTracks(), "PIANO"));
  EXPECT_TRUE(ContainsName(song->GetTracks(), "Piano"));
  // Ignoring case does not mean matching a prefix: the whole name has to agree.
  EXPECT_EQ(FindByName(song->GetTracks(), "Pian"), nullptr);
}

// With an empty base the name is "Untitled Track" and the count starts at the given number: 0 and
// 1 are taken, so 2 is the first free one.
TEST_F(TrackTest, DefaultNamesSkipTakenNumbers) {
  AddTrack("Untitled Track 0");
  AddTrack("Untitled Track 1");
  struct Row {
    const char* name;
    std::string base;
    int first;
    std::string expected;
  };
  const std::vector<Row> rows{
      {"empty base counts past taken names", "", 0, "Untitled Track 2"},
      {"given base and number", "Piano", 3, "Piano 3"},
      {"negative numbers", "Bass", -1, "Bass -1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MakeDefaultName(song->GetTracks(), row.base, row.first), row.expected);
  }
}

TEST_F(TrackTest, RemovingTheCurrentTrackMakesTheFirstRemainingOneCurrent) {
  auto piano = AddTrack("Piano");
  auto bass = AddTrack("Bass");
  song->SetCurrentTrack(bass);
  // Opens the undo group that the removals below are recorded in.
  song->StartNewOperation("Delete Track", kUndoableOperation);
  song->DetachFromList(bass, 0);  // the undo entry still holds the track
  EXPECT_EQ(Song::CurrentTrack(*song), piano);
  song->DetachFromList(piano, 0);
  // With no track left to take over, the current track is null.
  EXPECT_EQ(Song::CurrentTrack(*song), nullptr);
}

TEST_F(TrackTest, RemovingAnotherTrackKeepsTheCurrentOne) {
  auto piano = AddTrack("Piano");
  auto bass = AddTrack("Bass");
  song->SetCurrentTrack(bass);
  song->DetachFromList(piano, 0);
  EXPECT_EQ(Song::CurrentTrack(*song), bass);
}

TEST_F(TrackTest, RemovingWithNoCurrentTrackMakesTheFirstCurrent) {
  auto piano = AddTrack("Piano");
  auto bass = AddTrack("Bass");
  auto drums = AddTrack("Drums");
  // No track was made current here, yet removing the middle one still leaves the front track as
  // the current one.
  song->DetachFromList(bass, 0);
  EXPECT_EQ(Song::CurrentTrack(*song), piano);
  (void)drums;
}

TEST_F(TrackTest, DeletedTrackComesBackWithUndo) {
  auto piano = AddTrack("Piano");
  // The operation has to be opened before the track is detached, as Undo takes back what was
  // recorded since its marker.
  song->StartNewOperation("Delete Track", kUndoableOperation);
  song->DetachFromList(piano, 0);
  ASSERT_TRUE(song->GetTracks().empty());
  song->Undo();
  ASSERT_EQ(song->GetTracks().size(), 1U);
  // Undo puts back the very same object, not a copy, so pointers held elsewhere still refer to the
  // track in the song.
  EXPECT_EQ(song->GetTracks().front(), piano);
}

TEST_F(TrackTest, SettersOfANonEditableTrackDoNothingButTheFlagSetters) {
  auto track = AddTrack("Piano");
  track->SetEditable(false);
  // Drops what adding the track and SetEditable reported, so that the checks below see only the
  // events of the setters under test.
  notifier.ClearRecords();
  track->SetChannel(5);
  track->SetName("Organ");
  EXPECT_EQ(track->GetChannel(), 0);
  EXPECT_EQ(track->GetName(), "Piano");
  EXPECT_TRUE(notifier.objectEvents.empty());

  track->SetHidden(true);
  track->SetPrintable(false);
  EXPECT_FALSE(track->IsVisible());
  EXPECT_FALSE(track->IsPrintable());
  // The refused SetChannel and SetName sent nothing, so the two entries are one for each flag
  // setter.
  EXPECT_EQ(notifier.Actions(),
            (std::vector<ActionType>{ActionType::Changed, ActionType::Changed}));
}

TEST_F(TrackTest, PropertiesOfANewTrack) {
  auto track = MakeTestTrack("Piano");
  const auto properties = track->GetProperties();
  EXPECT_EQ(properties.size(), 18U);
  // Values are text. This one is 2^64 - 1, the largest unsigned 64-bit number, and the colour
  // below is 0xff000000 written as a signed 32-bit number.
  EXPECT_EQ(properties.at("lastOpCount"), "18446744073709551615");
  EXPECT_EQ(properties.at("colour"), "-16777216");
  EXPECT_EQ(properties.at("isVisible"), "true");
  EXPECT_EQ(properties.at("accidental"), "None");
  EXPECT_EQ(properties.at("velocityToPlay"), "64");
}

TEST_F(TrackTest, SelectsAndDeselectsItsOwnObjects) {
  auto piano = AddTrack("Piano");
  auto bass = AddTrack("Bass");
  song->AddToList(MakeNote(0, 35, nullptr, piano));
  song->AddToList(MakeNote(240, 35, nullptr, piano));
  song->AddToList(MakeNote(0, 30, nullptr, bass));
  piano->SelectAttached();
  EXPECT_EQ(song->SelectionSize(), 2U);
  bass->SelectAttached();
  piano->DeselectNote();
  // What remains is the single bass note; both piano notes are out of the selection, although the
  // method's name is singular.
  EXPECT_EQ(song->SelectionSize(), 1U);
}

TEST_F(TrackTest, PrintedColoursAreBlack) {
  auto track = MakeTestTrack("Piano");
  track->SetColour(0xff3366cc);
  EXPECT_EQ(track->GetColour(graphics::OutputDeviceType::Printer), kOpaqueBlack);
  EXPECT_EQ(track->GetColour(graphics::OutputDeviceType::Metafile), kOpaqueBlack);
  // Asked last, to show that the black given to the other devices did not overwrite the stored
  // colour.
  EXPECT_EQ(track->GetColour(graphics::OutputDeviceType::Display), 0xff3366ccU);
}

TEST_F(TrackTest, TranslatePatchReadsTheRecordPatchMap) {
  RecordPatchMap map(129);
  map[5].patch = 42;
  // The context keeps only a pointer, so the map has to outlive both TranslatePatch calls.
  context.recordPatchMap = &map;
  auto track = MakeTrack(&context, song, &notifier, &undoManager, "Piano", 0, 5, "", kOpaqueBlack,
                         0, 64, ObjectAttributes{}, 0);
  track->TranslatePatch();
  EXPECT_EQ(track->GetPatch(), 42);
  // Patch 200 lies past the last index of the map, 128, and is kept as it is instead of being
  // looked up.
  auto outside = MakeTrack(&context, song, &notifier, &undoManager, "Organ", 0, 200, "",
                           kOpaqueBlack, 0, 64, ObjectAttributes{}, 0);
  outside->TranslatePatch();
  EXPECT_EQ(outside->GetPatch(), 200);
}

TEST_F(TrackTest, FilterFirstAndRemoveAll) {
  auto piano = AddTrack("Piano");
  auto bass = AddTrack("Bass");
  auto drums = AddTrack("Drums");
  EXPECT_EQ(First(song->GetTracks()), piano);
  EXPECT_EQ(First(TrackList{}), nullptr);
  // The comparison goes by character codes, so "Bass" and "Drums" come before "E" and "Piano" does
  // not; the result keeps the order of the song's list.
  const auto named = Filter(song->GetTracks(), [](const auto& t) { return t->GetName() < "E"; });
  EXPECT_EQ(named, (TrackList{bass, drums}));
  // A copy, so RemoveAll leaves the song's own list alone. The tracks to remove are given in a
  // different order from the list's.
  TrackList tracks = song->GetTracks();
  RemoveAll(tracks, {drums, piano});
  EXPECT_EQ(tracks, (TrackList{bass}));
}

}  // namespace
}  // namespace qv::test
