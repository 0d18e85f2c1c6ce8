/*
 * Checks the grabbers that hand a song's objects to playback one at a time, from the whole song,
 * one stave, one track or the selection. A caller passes the last object back in and stops at the
 * first empty result, as Drain does. The grabber itself remembers how far it has read, so a second
 * pass over the same one goes on from there instead of starting again. The later tests rely on
 * that place: after a peek, after a window has ended, and after the list was edited.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "playbackfixture.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/playback/selectlistgetevents.h"
#include "qvcore/playback/tracklisteventgrabber.h"
#include "qvcore/playback/tracklistgeteventsonstave.h"
#include "qvcore/playback/tracklistgeteventsontrack.h"

namespace qv::test {
namespace {

class GrabberTest : public PlaybackFixture {
 protected:
  // In list order the song holds Piano 0, Piano 240, Hidden 240, Piano 480, Bass 480, the
  // controller at 720 and Piano 960. Tests that pick objects by index or count them depend on
  // these seven and their order.
  GrabberTest() {
    piano = AddTrack("Piano", 0, 0);
    hidden = AddTrack("Hidden", 1, 0, 100, false);
    bass = AddTrack("Bass", 2, 0);
    upper = AddStave("Upper", 0);
    lower = AddStave("Lower", 1);
    for (const Tick tick : {0, 240, 480}) AddNote(piano, upper, {.tick = tick});
    AddNote(hidden, upper, {.tick = 240});
    AddNote(bass, lower, {.tick = 480});
    AddController(piano, upper, 720, 255, {64, 127});
    AddNote(piano, upper, {.tick = 960});
  }

  // Every object the grabber gives, as "tick track", until the first empty result.
  static std::vector<std::string> Drain(TrackListEventGrabber& grabber, Tick start, Tick end) {
    std::vector<std::string> taken;
    TrackListEventGrabber::Object previous;
    while (auto object = grabber.GetEvents(previous, start, end)) {
      taken.push_back(std::to_string(object->GetTick()) + " " + object->GetTrack()->GetName());
      previous = object;
    }
    return taken;
  }

  std::shared_ptr<Track> piano, hidden, bass;
  std::shared_ptr<Stave> upper, lower;
};

TEST_F(GrabberTest, EachGrabberGivesItsObjectsInTickOrderWithinTheWindow) {
  const OrderedObjectList* notes = &song->GetNoteList();
  struct Row {
    const char* name;
    // A function rather than a finished grabber, so each row starts with a new one at the head of
    // the list.
    std::function<std::shared_ptr<TrackListEventGrabber>()> make;
    Tick start;
    Tick end;
    std::vector<std::string> expected;
  };
  const auto whole = [&] { return std::make_shared<TrackListEventGrabber>(notes); };
  const std::vector<Row> rows{
      {"whole song, no end, hidden track skipped",
       whole,
       0,
       0,
       {"0 Piano", "240 Piano", "480 Piano", "480 Bass", "720 Piano", "960 Piano"}},
      {"whole song, end exclusive",
       whole,
       240,
       960,
       {"240 Piano", "480 Piano", "480 Bass", "720 Piano"}},
      {"whole song, end one tick later",
       whole,
       240,
       961,
       {"240 Piano", "480 Piano", "480 Bass", "720 Piano", "960 Piano"}},
      {"end before start means no end", whole, 700, 10, {"720 Piano", "960 Piano"}},
      {"stave",
       [&] { return std::make_shared<TrackListGetEventsOnStave>(notes, upper); },
       0,
       0,
       {"0 Piano", "240 Piano", "480 Piano", "720 Piano", "960 Piano"}},
      {"no stave",
       [&] { return std::make_shared<TrackListGetEventsOnStave>(notes, nullptr); },
       0,
       0,
       {}},
      {"hidden track asked for by name",
       [&] { return std::make_shared<TrackListGetEventsOnTrack>(notes, hidden); },
       0,
       0,
       {"240 Hidden"}},
      {"track after its last object",
       [&] { return std::make_shared<TrackListGetEventsOnTrack>(notes, bass); },
       481,
       0,
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto grabber = row.make();
    EXPECT_EQ(Drain(*grabber, row.start, row.end), row.expected);
  }
}

TEST_F(GrabberTest, PeekKeepsTheObjectForTheNextCall) {
  TrackListEventGrabber grabber(&song->GetNoteList());
  // From tick 200 the note at 0 is skipped and Piano 240 is found.
  const auto first = grabber.Peek(nullptr, 200, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(grabber.Peek(nullptr, 200, 0), first);
  // A peeked object comes back whatever the window asked for now.
  EXPECT_EQ(grabber.GetEvents(nullptr, 5000, 6000), first);
  EXPECT_EQ(first->GetTick(), 240);
  // Hidden 240 comes next in the list but its track is not visible, so the read goes on to 480.
  EXPECT_EQ(grabber.GetEvents(first, 200, 0)->GetTick(), 480);
}

TEST_F(GrabberTest, TheObjectThatEndsTheWindowIsPassedOver) {
  TrackListEventGrabber grabber(&song->GetNoteList());
  // Piano 480 ends this window: it is taken from the list but not returned, so it appears in
  // neither result.
  EXPECT_EQ(Drain(grabber, 0, 480), (std::vector<std::string>{"0 Piano", "240 Piano"}));
  // The walk went past the object at the end; asking with no end goes on after it.
  EXPECT_EQ(Drain(grabber, 0, 0), (std::vector<std::string>{"480 Bass", "720 Piano", "960 Piano"}));
}

// A play reads the list part by part; an edit in between may erase the very element the
// grabber would read next.
TEST_F(GrabberTest, AListChangedBetweenReadsIsReadOnAfterTheLastElementPassed) {
  auto& notes = song->GetNoteList();
  TrackListEventGrabber grabber(&notes);
  const auto first = grabber.GetEvents(nullptr, 0, 0);
  ASSERT_EQ(first->GetTick(), 0);
  // Holds on to the erased elements, so the objects outlive their removal from the list and can be
  // counted: two at 240 and two at 480.
  std::vector<std::shared_ptr<IPersistable>> erased;
  for (auto it = notes.begin(); it != notes.end();) {
    const auto* object = dynamic_cast<const MusicObjectImpl*>(it->second.get());
    if (object != nullptr && object->GetTick() > 0 && object->GetTick() < 720) {
      erased.push_back(it->second);
      // Erasing makes the iterator invalid, so the loop goes on from the one erase returns and
      // steps forward only when nothing was removed.
      it = notes.erase(it);
    } else {
      ++it;
    }
  }
  ASSERT_EQ(erased.size(), 4U);
  EXPECT_EQ(Drain(grabber, 0, 0), (std::vector<std::string>{"720 Piano", "960 Piano"}));
}

TEST_F(GrabberTest, SelectionGivesItsPlayableObjectsInSelectionOrder) {
  auto& selection = song->GetSelectList();
  const auto& notes = song->GetNoteList();
  std::vector<std::shared_ptr<MusicObjectImpl>> objects;
  for (const auto& [key, element] : notes) {
    // An element that is not a music object would stay as a null entry, which keeps the indexes
    // equal to positions in the list.
    objects.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(element));
  }
  selection.Add(objects.at(4));  // 480 Bass
  selection.Add(bass);           // a track: not a music object
  selection.Add(objects.at(1));  // 240 Piano
  SelectListGetEvents grabber(&notes, &selection);
  // The first tick is the lowest one selected, 240, although the object at 480 was selected first.
  // Draining with a window of 1000 to 2000 still gives both, so the selection is not cut by the
  // window.
  EXPECT_EQ(grabber.GetFirstTick(), 240);
  EXPECT_EQ(Drain(grabber, 1000, 2000), (std::vector<std::string>{"480 Bass", "240 Piano"}));

  selection.DeselectAll();
  // An empty selection gives 0 as its first tick, the same value as a selection starting at tick
  // 0; only the empty result of GetEvents tells them apart.
  SelectListGetEvents empty(&notes, &selection);
  EXPECT_EQ(empty.GetFirstTick(), 0);
  EXPECT_FALSE(empty.GetEvents(nullptr, 0, 0));
}

}  // namespace
}  // namespace qv::test
