/*
 * Checks how a song files objects into its lists, finds and moves them, undoes and redoes edits,
 * reports end ticks, publishes topics and reads its settings. The tests run against the song that
 * the fixture builds, and judge a call by three things: the lists, the undo manager's state and
 * what the recording notifier received. The list tests add objects directly with AddToList. The
 * undo tests first open an operation with StartNewOperation, since undo and redo work on whole
 * operations. Where earlier events would blur a check, a test clears the notifier's records or
 * takes a count before the step it examines.
 */
#include "qvcore/model/song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/keysigdetails.h"
#include "qvcore/model/undooff.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/playmarker.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "songfixture.h"

namespace qv::test {
namespace {

// A text-list music object.
class TestText : public SimpleNote {
 public:
  using SimpleNote::SimpleNote;
  // The song files an object by this code, so an object built on a note-list class still lands in
  // the text list.
  int GetListType() const override { return static_cast<int>(ListType::Text); }
  int GetObjectClass() const override { return 336; }
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<TestText>(*this); }
};

// A stored object of the text-list kind that is no music object.
class NotAMusicObject : public IPersistable {
 public:
  // Claims the text list while implementing no more than IPersistable, so the list code alone
  // cannot tell the song that this object does not belong there.
  int GetListType() const override { return static_cast<int>(ListType::Text); }
  int GetObjectClass() const override { return 0; }
  int GetObjectType() const override { return 0; }
  std::string GetClassName() const override { return "stranger"; }
  std::string GetTypeName() const override { return "Stranger"; }
  OrderKey GetOrderKey() const override { return 0; }
  bool HasSameId(const IPersistable&) const override { return false; }
  std::uint64_t GetId() const override { return 0; }
  void SetId(std::uint64_t) override {}
  std::int64_t GetLastOpCount() const override { return -1; }
  void AnnounceDeleted() const override {}
  std::map<std::string, std::string> GetProperties() const override { return {}; }
  bool ChangedInOperation(int) const override { return false; }
};

class SongListTest : public SongTest {
 protected:
  // Varies the key type, stave and tick and leaves the other details at 0, so two keys made for
  // one stave and tick differ in their type alone.
  std::shared_ptr<KeySig> MakeKey(const std::shared_ptr<Stave>& stave, Tick tick, int type) {
    return MakeKeySig(&context, song, &notifier, &undoManager, stave, tick, KeySigDetails{type, 0},
                      0);
  }
};

// Table test of list routing. A row pairs an object with a function that reads the size of the
// list it should reach. Key signatures and clefs share one list, and so do time signatures and
// tempos.
TEST_F(SongListTest, RoutesEachObjectToTheListOfItsKind) {
  auto stave = MakeTestStave("Piano");
  struct Row {
    const char* name;
    std::shared_ptr<IPersistable> object;
    std::function<std::size_t()> size;
  };
  // The whole table is built before anything is added, so the note, key signature, clef and text
  // refer to a stave that the song does not list until the stave's own row is reached.
  const std::vector<Row> rows{
      {"note", MakeNote(0, 35, stave), [&] { return song->GetNoteList().size(); }},
      {"key signature", MakeKey(stave, 0, 8), [&] { return song->GetKeySigList().size(); }},
      {"clef", MakeClef(&context, song, &notifier, &undoManager, stave, 0, 0, 100),
       [&] { return song->GetKeySigList().size(); }},
      {"time signature",
       std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 0, 4, 4, false),
       [&] { return song->GetGlobalsList().size(); }},
      {"tempo", std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 0, 120),
       [&] { return song->GetGlobalsList().size(); }},
      {"text",
       std::make_shared<TestText>(&context, song, &notifier, &undoManager, std::weak_ptr<Track>{},
                                  stave, 0, 35),
       [&] { return song->GetTextList().size(); }},
      {"stave", stave, [&] { return song->GetStaves().size(); }},
      {"track", MakeTestTrack("Piano"), [&] { return song->GetTracks().size(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Growth is measured against the size found here, so a row does not depend on its list being
    // empty in a new song.
    const std::size_t before = row.size();
    song->AddToList(row.object);
    EXPECT_EQ(row.size(), before + 1);
    // The next check looks the object up by its id, so a listed object has to carry one other than
    // 0.
    EXPECT_NE(row.object->GetId(), 0U);
    EXPECT_EQ(song->GetObjectById(row.object->GetId()), row.object);
    EXPECT_TRUE(song->Contains(row.object));
    // Taking the object out again keeps the rows independent: the key signature and the clef, for
    // instance, use the same list, stave and tick.
    song->DetachFromList(row.object, 1);
    EXPECT_EQ(row.size(), before);
  }
}

// The two kinds treat equals differently. A second key signature on the same stave and tick takes
// the place of the first, while two notes of equal tick and pitch are both kept, as a chord may
// double a pitch.
TEST_F(SongListTest, AddingReplacesAnEqualKeySignatureButKeepsBothNotes) {
  auto stave = MakeTestStave("Piano");
  song->AddToList(MakeKey(stave, 0, 8));
  auto replacement = MakeKey(stave, 0, 10);
  song->AddToList(replacement);
  ASSERT_EQ(song->GetKeySigList().size(), 1U);
  // The cast to a reference throws if the entry is no key signature, so a wrong entry fails the
  // test here instead of being read as one.
  const auto& kept = dynamic_cast<const KeySig&>(*song->GetKeySigList().begin()->second);
  // Type 10 is the later key. Finding 8 would mean that the newcomer had been dropped rather than
  // the old one replaced.
  EXPECT_EQ(kept.GetKeySigDetails().keySigType, 10);

  song->AddToList(MakeNote(0, 35, stave));
  song->AddToList(MakeNote(0, 35, stave));
  EXPECT_EQ(song->GetNoteList().size(), 2U);
}

// Gives a stave and a note the same id to show which list is searched first, then looks up a play
// marker, which is kept in a collection of its own.
TEST_F(SongListTest, GetObjectByIdSearchesTheListsInOrder) {
  // Must be read before the test adds anything: adding hands out new ids, and the last one would
  // then no longer be a marker's.
  const ObjectId recordToId = CurrentObjectId();  // the song's markers took the last ids
  auto stave = MakeTestStave("Piano");
  song->AddToList(stave);
  auto note = MakeNote(0, 35, stave);
  // A deliberate clash. AddToList has to keep an id that is already set, or the note would get one
  // of its own and the lookup below would return the stave.
  note->SetId(stave->GetId());
  song->AddToList(note);
  // The note wins although the stave was added first, so the order of the lists decides and not
  // the order of adding.
  EXPECT_EQ(song->GetObjectById(stave->GetId()), note);

  const auto marker =
      std::dynamic_pointer_cast<PlayMarker>(song->GetPlayMarkers().FindObjectById(recordToId));
  // Stops the test here on a failed lookup or cast, because the next line dereferences the marker.
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetCharCode(), playmarkerkind::kRecordTo);
  EXPECT_EQ(song->GetObjectById(recordToId), std::static_pointer_cast<IPersistable>(marker));
  // An id well above the last one handed out belongs to no object, and the lookup answers with
  // null.
  EXPECT_EQ(song->GetObjectById(CurrentObjectId() + 1000), nullptr);
}

// Notes are matched by identity, so a twin with the same tick, pitch and stave is not contained
// until it is added itself. Staves are matched by name.
TEST_F(SongListTest, ContainsTheListedObjectItselfNotATwinWithItsKey) {
  auto stave = MakeTestStave("Piano");
  const auto listed = MakeNote(480, 35, stave);
  song->AddToList(listed);
  EXPECT_TRUE(song->Contains(listed));
  const auto twin = MakeNote(480, 35, stave);
  EXPECT_FALSE(song->Contains(twin));
  song->AddToList(twin);
  EXPECT_TRUE(song->Contains(twin));
  EXPECT_EQ(song->GetNoteList().size(), 2U);
  song->AddToList(stave);
  // A different stave object counts as contained because its name equals a listed one, letter case
  // aside.
  EXPECT_TRUE(song->Contains(MakeTestStave("PIANO")));
  // No track has been added. The listed stave of the same name must not answer for one.
  EXPECT_FALSE(song->Contains(MakeTestTrack("Piano")));
}

// The note list is ordered by a key that depends on the tick, so changing the tick of a listed
// note has to move its entry too. The test follows one note through such a move and its undo.
TEST_F(SongListTest, MovingAListedNoteRefilesItAndKeepsItSelected) {
  auto stave = MakeTestStave("Piano");
  const auto early = MakeNote(120, 35, stave);
  const auto moved = MakeNote(240, 35, stave);
  song->AddToList(early);
  song->AddToList(moved);
  song->GetSelectList().Add(moved);
  // Drops the events of the two additions. Otherwise the loop below would find Added actions that
  // have nothing to do with the move.
  notifier.ClearRecords();

  song->StartNewOperation("Shift", 1);
  moved->SetTick(0);
  // The note went from tick 240 to 0 and now precedes the one at 120. An entry left under its old
  // key would still come second.
  ASSERT_EQ(song->GetNoteList().begin()->second, moved);
  moved->SetPitch(40);
  EXPECT_TRUE(song->GetSelectList().Contains(moved));
  EXPECT_TRUE(song->Contains(moved));
  EXPECT_EQ(song->GetNoteList().size(), 2U);
  // Refiling takes the entry out and puts it back, but listeners must not see that as a deletion
  // and an addition, since the object stayed in the song throughout.
  for (const auto& event : notifier.objectEvents) {
    EXPECT_NE(event.action, ActionType::Deleted);
    EXPECT_NE(event.action, ActionType::Added);
  }
  // One undo takes back both the tick and the pitch, as both were set within the same operation.
  // The note is refiled as well, so the one at 120 comes first again.
  song->Undo();
  EXPECT_EQ(moved->GetTick(), 240);
  EXPECT_EQ(moved->GetPitch(), 35);
  EXPECT_EQ(song->GetNoteList().begin()->second, early);
}

// Moving 3/4 from tick 1920 to 960 gives it the place that 4/4 holds, and the list keeps one time
// signature there. Undo then has to do two things: return 3/4 to 1920 and bring back the displaced
// 4/4.
TEST_F(SongListTest, AGlobalMovedOntoAnotherReplacesItAndUndoBringsBothBack) {
  const auto fourFour =
      std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 960, 4, 4, false);
  const auto threeFour =
      std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 1920, 3, 4, false);
  song->AddToList(fourFour);
  song->AddToList(threeFour);
  // Reduces the globals list to tick and numerator pairs in list order. Other globals such as
  // tempos fail the cast and are passed over. For the two added here the pairs are (960, 4) and
  // (1920, 3).
  const auto listed = [&] {
    std::vector<std::pair<Tick, int>> timeSigs;
    for (const auto& [key, object] : song->GetGlobalsList())
      if (auto timeSig = std::dynamic_pointer_cast<TimeSig>(object))
        timeSigs.emplace_back(timeSig->GetTick(), timeSig->GetNumerator());
    return timeSigs;
  };
  const auto before = listed();

  song->StartNewOperation("Move Time Signature", 1);
  threeFour->SetTick(960);
  EXPECT_TRUE(song->Contains(threeFour));
  EXPECT_FALSE(song->Contains(fourFour));
  // The displaced object keeps its own values: it is taken out of the list, not overwritten with
  // those of the newcomer.
  EXPECT_EQ(fourFour->GetNumerator(), 4);

  song->Undo();
  // Compares values and order first. The two checks after it make sure that the same objects are
  // back and not copies of them.
  EXPECT_EQ(listed(), before);
  EXPECT_TRUE(song->Contains(fourFour));
  EXPECT_TRUE(song->Contains(threeFour));
}

// The object's list code names the text list, yet it is refused for not being a music object. The
// refusal is silent: nothing is listed and no event goes out.
TEST_F(SongListTest, TextListRejectsObjectsThatAreNoMusicObjects) {
  song->AddToList(std::make_shared<NotAMusicObject>());
  EXPECT_TRUE(song->GetTextList().empty());
  EXPECT_TRUE(notifier.objectEvents.empty());
}

// Detaching an object that was never added must leave no trace. A recorded deletion would let undo
// insert a text that the song never held.
TEST_F(SongListTest, DetachingAnUnknownTextAnnouncesAndRecordsNothing) {
  auto text = std::make_shared<TestText>(&context, song, &notifier, &undoManager,
                                         std::weak_ptr<Track>{}, std::weak_ptr<Stave>{}, 0, 35);
  // With an id the text looks like one that was once listed, so its absence from the list is what
  // has to stop the detach.
  text->SetId(NewObjectId());
  song->StartNewOperation("Delete", kUndoableOperation);
  // Counted after the operation is opened, so an entry made by the opening is not put down to the
  // detach.
  const auto undoCount = undoManager.GetUndo().UndoCount();
  notifier.ClearRecords();
  song->DetachFromList(text, 0);
  EXPECT_TRUE(notifier.objectEvents.empty());
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), undoCount);
}

TEST_F(SongListTest, RemovingAStaveOrTrackRebuildsTheDisplay) {
  auto stave = MakeTestStave("Piano");
  song->AddToList(stave);
  song->DetachFromList(stave, 0);
  EXPECT_TRUE(displayList.needsRebuild);
  EXPECT_TRUE(song->GetStaves().empty());

  // Lowered by hand, because the flag raised by the stave's removal would otherwise satisfy the
  // check on the track.
  displayList.needsRebuild = false;
  auto track = MakeTestTrack("Piano");
  song->AddToList(track);
  song->DetachFromList(track, 0);
  EXPECT_TRUE(displayList.needsRebuild);
}

// The second argument decides what an operation does to the history. An undoable one marks the
// song modified and gives undo its name, while a fresh start empties the history and clears the
// modified state. Both publish their name.
TEST_F(SongTest, StartNewOperationOpensAnUndoableGroupOrAFreshStart) {
  song->StartNewOperation("Add Note", kUndoableOperation);
  EXPECT_TRUE(undoManager.IsModified());
  EXPECT_EQ(undoManager.GetUndo().GetUndoName(), "Add Note");
  // Reading the last element of an empty vector is undefined, so the test stops here if nothing
  // was published.
  ASSERT_FALSE(notifier.topics.empty());
  EXPECT_EQ(notifier.topics.back(),
            std::make_pair(std::string("StartNewOperation"), std::string("Add Note")));

  song->StartNewOperation("New", kFreshStart);
  EXPECT_FALSE(undoManager.IsModified());
  EXPECT_TRUE(undoManager.GetUndo().IsUndoEmpty());
  EXPECT_EQ(notifier.topics.back().second, "New");
}

// An editor run while recording is paused (a placed object's, before it joins the song) starts
// its operation inside the pause: cancelled, it leaves the song as unedited as it was.
TEST_F(SongTest, AnOperationStartedWhileRecordingIsPausedCountsNoChange) {
  // Sets the baseline: from here on a modified state can only come from the operation below.
  undoManager.MarkSaved();
  {
    // Recording is off for as long as this guard lives, that is, to the closing brace.
    const UndoOff paused(&undoManager);
    song->StartNewOperation("Edit Tempo", kUndoableOperation);
  }
  // Checked after the pause has ended, so the operation must not have been stored up and counted
  // once recording resumed.
  EXPECT_FALSE(undoManager.IsModified());
  EXPECT_TRUE(undoManager.GetUndo().IsUndoEmpty());
}

// Follows an addition through undo and redo and checks the undo manager's state as well as the
// list.
TEST_F(SongTest, UndoAndRedoAnAddedNote) {
  song->StartNewOperation("Add Note", kUndoableOperation);
  auto note = MakeNote(0, 35);
  song->AddToList(note);
  ASSERT_EQ(song->GetNoteList().size(), 1U);

  song->Undo();
  EXPECT_TRUE(song->GetNoteList().empty());
  // Undoing the one operation brings the song back to its starting point, so it no longer counts
  // as modified.
  EXPECT_FALSE(undoManager.IsModified());
  // Recording is switched off during a replay. It has to be on again afterwards, or later edits
  // could not be undone.
  EXPECT_TRUE(undoManager.IsEnabled());
  EXPECT_FALSE(undoManager.IsUndoing());

  song->Redo();
  ASSERT_EQ(song->GetNoteList().size(), 1U);
  // Redo puts the very same object back, so pointers held from before the undo stay valid.
  EXPECT_EQ(song->GetNoteList().begin()->second, note);
  EXPECT_TRUE(undoManager.IsModified());
}

// The first change to an object within an operation records a snapshot of it, and further changes
// to that object add none. Undo therefore restores both settings in one step.
TEST_F(SongTest, UndoRestoresEveryChangeOfAnOperationAtOnce) {
  auto track = MakeTestTrack("Piano");
  song->AddToList(track);
  song->StartNewOperation("Edit Track", kUndoableOperation);
  const auto before = undoManager.GetUndo().UndoCount();
  track->SetChannel(3);
  track->SetPatch(40);
  // Two setters were called but the count rose by one. Two entries would mean a snapshot for each
  // setter.
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), before + 1);

  song->Undo();
  EXPECT_EQ(track->GetChannel(), 0);
  EXPECT_EQ(track->GetPatch(), 0);
  song->Redo();
  EXPECT_EQ(track->GetChannel(), 3);
  EXPECT_EQ(track->GetPatch(), 40);
}

// A note whose restore fails once asked to, as a damaged snapshot would.
class UnrestorableNote final : public SimpleNote {
 public:
  using SimpleNote::SimpleNote;
  // Clones as its own type, since the inherited Clone would make a plain SimpleNote. The copy also
  // takes over the flag as it stands at that moment.
  std::shared_ptr<IUndoable> Clone() const override {
    return std::make_shared<UnrestorableNote>(*this);
  }
  // The flag is read on the note being restored, so a test can let the snapshot be taken normally
  // and make the replay fail later.
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override {
    if (failing) throw std::runtime_error("the snapshot cannot be restored");
    SimpleNote::RestoreUndoData(std::move(snapshot));
  }
  bool failing = false;
};

// Adds nothing to SongTest and serves to give the replay failures a suite name of their own.
class UndoReplayFailureTest : public SongTest {};

// A replay that threw left recording off for the rest of the run, so no later edit could be
// undone.
TEST_F(UndoReplayFailureTest, AnUndoOrRedoThatThrowsLeavesRecordingOn) {
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    // Gives the second pass a new song. The undo manager is the fixture's own and carries over
    // from the first pass.
    ResetSong();
    auto note =
        std::make_shared<UnrestorableNote>(&context, song, &notifier, &undoManager,
                                           std::weak_ptr<Track>{}, std::weak_ptr<Stave>{}, 0, 35);
    // Added before the operation is opened, so the operation under test holds the move alone.
    song->AddToList(note);
    song->StartNewOperation("Move Note", kUndoableOperation);
    note->SetTick(240);
    // Redo needs something undone first. This undo has to succeed, so it comes before the flag is
    // raised.
    if (redo) song->Undo();
    note->failing = true;
    // Makes sure that recording was on before the throw. Otherwise the check after it would prove
    // nothing.
    ASSERT_TRUE(undoManager.IsEnabled());
    // The exception must reach the caller: the replay tidies up its own state but does not swallow
    // the failure.
    EXPECT_THROW(redo ? song->Redo() : song->Undo(), std::runtime_error);
    EXPECT_TRUE(undoManager.IsEnabled());
    EXPECT_FALSE(undoManager.IsUndoing());
  }
}

// With an empty history both calls do nothing. In particular they must not leave recording
// switched off or count as a change.
TEST_F(SongTest, UndoWithNothingToUndoChangesNothing) {
  song->Undo();
  song->Redo();
  EXPECT_TRUE(undoManager.IsEnabled());
  EXPECT_FALSE(undoManager.IsModified());
}

// Three calls publish two topics: setting the same track again is silent, and clearing it
// publishes an empty name.
TEST_F(SongTest, SettingTheCurrentTrackPublishesItsNameOnce) {
  auto track = MakeTestTrack("Piano");
  song->SetCurrentTrack(track);
  song->SetCurrentTrack(track);
  song->SetCurrentTrack(nullptr);
  const std::vector<std::pair<std::string, std::string>> expected{{"CurrentTrack", "Piano"},
                                                                  {"CurrentTrack", ""}};
  EXPECT_EQ(notifier.topics, expected);
  EXPECT_EQ(Song::CurrentTrack(*song), nullptr);
}

// The ticks fall back to 0 in an empty song. The first object's tick is an empty optional instead,
// because 0 is a valid position for an object.
TEST_F(SongTest, EndTicksOfAnEmptySong) {
  EXPECT_EQ(song->GetEndOfSongTick(), 0);
  EXPECT_EQ(song->GetMusicEndTick(), 0);
  EXPECT_EQ(song->GetLastUsedTick(), 0);
  EXPECT_EQ(song->GetFirstObjectTick(), std::nullopt);
  EXPECT_EQ(song->GetSelectionStartTick(), 0);
}

// The music ends at the tick of its last note, 960. The last used tick also takes in the markers,
// so one placed at 1920 moves it past the music.
TEST_F(SongTest, EndTicksFollowNotesAndMarkers) {
  song->AddToList(MakeNote(480, 35));
  song->AddToList(MakeNote(960, 35));
  EXPECT_EQ(song->GetMusicEndTick(), 960);
  EXPECT_EQ(song->GetFirstObjectTick(), 480);
  song->GetPlayMarkers().SetRecordToTick(1920);
  EXPECT_EQ(song->GetLastUsedTick(), 1920);
}

// The clef at tick 0 belongs to the stave's opening and does not count as content, which leaves
// the song without a first object. A clef at 240 is a change within the music and counts.
TEST_F(SongTest, FirstObjectTickPassesOverInitialClefs) {
  auto stave = MakeTestStave("Piano");
  song->AddToList(MakeClef(&context, song, &notifier, &undoManager, stave, 0, 0, 100));
  EXPECT_EQ(song->GetFirstObjectTick(), std::nullopt);
  song->AddToList(MakeClef(&context, song, &notifier, &undoManager, stave, 240, 1, 100));
  EXPECT_EQ(song->GetFirstObjectTick(), 240);
}

// The piano stave holds the notes at 0 and 240 and the violin stave the one at 480. Selecting by
// stave therefore picks two notes, and the marks must reach the owners of those two alone.
TEST_F(SongTest, SelectingAndMarkingByStave) {
  auto piano = MakeTestStave("Piano");
  auto violin = MakeTestStave("Violin");
  auto track = MakeTestTrack("Lead");
  song->AddToList(piano);
  song->AddToList(violin);
  song->AddToList(track);
  song->AddToList(MakeNote(0, 35, piano, track));
  // Made without a track, so marking the tracks of the selection has to cope with an object that
  // has none.
  song->AddToList(MakeNote(240, 35, piano));
  song->AddToList(MakeNote(480, 35, violin));

  song->SelectOnStave(piano);
  EXPECT_EQ(song->SelectionSize(), 2U);
  EXPECT_EQ(song->GetSelectionStartTick(), 0);

  song->MarkStavesOfSelected();
  song->MarkTracksOfSelected();
  EXPECT_TRUE(piano->saveFlag);
  // No selected note lies on the violin stave, so its flag stays down.
  EXPECT_FALSE(violin->saveFlag);
  EXPECT_TRUE(track->saveFlag);

  song->ClearSaveFlags();
  EXPECT_FALSE(piano->saveFlag);
  EXPECT_FALSE(track->saveFlag);

  song->DeselectOnStave(piano);
  EXPECT_EQ(song->SelectionSize(), 0U);
}

// Properties are text. A marker that is not placed reads -1, and a setting outside the known names
// reads as an empty string.
TEST_F(SongTest, PropertiesListMarkersAndSettings) {
  // No bar number type answers to 7, which is why the property below is empty rather than the
  // digit.
  song->GetSettings().barNumberType = 7;
  song->GetPlayMarkers().SetPlayToTick(960);
  const auto properties = song->GetProperties();
  // The crotchet length that the fixture passes to MakeSong.
  EXPECT_EQ(properties.at("crotchetDuration"), "240");
  EXPECT_EQ(properties.at("playTo"), "960");
  EXPECT_EQ(properties.at("playFrom"), "-1");
  EXPECT_EQ(properties.at("recordTo"), "-1");  // shown by the chain, never placed
  EXPECT_EQ(properties.at("barNumberType"), "");
  EXPECT_EQ(properties.at("showLeftBarLine"), "1");
  EXPECT_EQ(properties.at("staveFontSize"), "199");
  // The exact count catches a property that was added or lost without being looked up above.
  EXPECT_EQ(properties.size(), 16U);
}

// Builds settings straight from a configuration, without a song, and compares them with the
// defaults changed by what the row sets.
TEST_F(SongTest, SettingsComeFromTheConfiguration) {
  struct Row {
    const char* name;
    const char* toml;
    SongSettings expected;
  };
  // The values expected from an empty configuration. The custom bar numbers are left as a new
  // SongSettings has them.
  SongSettings defaults;
  defaults.startBarNumber = 1;
  defaults.numberFromBar = 1;
  defaults.barNumberType = 1;
  defaults.barNumberInterval = 1;
  defaults.showLeftBarLine = true;
  defaults.showRightBarLine = true;
  defaults.staveFontSize = 199;
  defaults.graceFontSize = 50;
  defaults.startPageNumber = 1;
  // Changes a copy of the defaults, so a row spells out its own differences and leaves the
  // defaults intact for the rows after it.
  auto with = [&](auto change) {
    SongSettings settings = defaults;
    change(settings);
    return settings;
  };
  // Two kinds of bad value end differently. Text that is no bar number type gives 0, not the
  // default 1, and letter case counts: "EveryN" gives 3 but "everyn" gives 0. Text where a number
  // belongs is ignored and the default stays.
  const std::vector<Row> rows{
      {"no keys", "", defaults},
      {"EveryN", "[Defaults]\nBarNumberType = \"EveryN\"\n",
       with([](SongSettings& s) { s.barNumberType = 3; })},
      {"letter case counts", "[Defaults]\nBarNumberType = \"everyn\"\n",
       with([](SongSettings& s) { s.barNumberType = 0; })},
      {"Every is no type", "[Defaults]\nBarNumberType = \"Every\"\n",
       with([](SongSettings& s) { s.barNumberType = 0; })},
      {"bar-line flags",
       "[Defaults]\nAlwaysShowLeftBarLine = false\nAlwaysShowRightBarLine = true\n",
       with([](SongSettings& s) { s.showLeftBarLine = false; })},
      {"text where a number belongs", "[Defaults]\nStartBarNumber = \"ten\"\n", defaults},
      {"numbers and text",
       "[Defaults]\nStartBarNumber = 0\nCustomBarNumbers = \"1,5\"\n[Display]\nGraceFontSize = "
       "60\n",
       with([](SongSettings& s) {
         // An explicit 0 is taken as given and not mistaken for a missing key, which would yield
         // 1.
         s.startBarNumber = 0;
         s.customBarNumbers = "1,5";
         s.graceFontSize = 60;
       })},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // One configuration object serves all rows, so loading has to replace what the row before set.
    // The bar-line row, for example, expects type 1 again after a row that ended at 0.
    LoadConfig(row.toml);
    const SongSettings settings(config);
    // Compared field by field, so a failure names the setting as well as the row.
    EXPECT_EQ(settings.startBarNumber, row.expected.startBarNumber);
    EXPECT_EQ(settings.numberFromBar, row.expected.numberFromBar);
    EXPECT_EQ(settings.barNumberType, row.expected.barNumberType);
    EXPECT_EQ(settings.barNumberInterval, row.expected.barNumberInterval);
    EXPECT_EQ(settings.customBarNumbers, row.expected.customBarNumbers);
    EXPECT_EQ(settings.showLeftBarLine, row.expected.showLeftBarLine);
    EXPECT_EQ(settings.showRightBarLine, row.expected.showRightBarLine);
    EXPECT_EQ(settings.staveFontSize, row.expected.staveFontSize);
    EXPECT_EQ(settings.graceFontSize, row.expected.graceFontSize);
    EXPECT_EQ(settings.startPageNumber, row.expected.startPageNumber);
  }
}

}  // namespace
}  // namespace qv::test
