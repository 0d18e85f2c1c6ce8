// The song's part of a page build: the current page's globals, each visible track's objects on
// shown staves, then the play markers, appended to the display list.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qvcore/display/displaylist.h"
#include "qvcore/display/songdisplay.h"
#include "qvcore/events/event.h"
#include "qvcore/model/irulerconstructor.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/track.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/symbols/timesig.h"
#include "support/handmadepage.h"
#include "support/norulers.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;

// Builds a song page into a display list and compares the list, in order, with the kinds and ticks
// that belong on page 1. The constructor hangs the page details, display settings and list on the
// inherited context, which is where the page build gets them. Tests then add time signatures and
// events to the song, run AddSongToPage and read the outcome through Built. The rulers stand
// before the page details and the list because their address goes into the page details'
// constructor.
class PageBuildTest : public PageTest {
 protected:
  PageBuildTest()
      : pages(&context, &notifier, &rulers, [] { return TextMeasureFn{}; }),
        list(&context, &notifier) {
    context.pageDetails = &pages;
    context.displaySettings = &display;
    context.displayList = &list;
    display.midiEvents = 128;
    context.currentPage = 1;
    // Page 1 runs from tick 0 to 1920, so an object at 240 belongs to it while 2400 and 3840 lie
    // past its end.
    pages.SetPage(1, 0, 1920);
    AddFirstSystem();
    shown = AddTrack("Shown");
    hidden = AddTrack("Hidden");
  }

  std::shared_ptr<Track> AddTrack(const std::string& name) {
    auto track = MakeTrack(&context, song, &notifier, &undoManager, name, 0, 0, "", 0xff000000,
                           0x90, 100, ObjectAttributes{}, 0);
    song->AddToList(track);
    return track;
  }
  std::shared_ptr<Event> AddEvent(const std::shared_ptr<Track>& track, Tick tick) {
    auto event = std::make_shared<Event>(&context, song, &notifier, &undoManager, track, upper,
                                         tick, 0, 0xB0, EventData{});
    song->AddToList(event);
    return event;
  }
  std::vector<std::pair<Kind, Tick>> Built() const {
    std::vector<std::pair<Kind, Tick>> built;
    for (const auto& display : list.GetObjects()) {
      built.emplace_back(display->GetDisplayType(), display->GetObject()->GetTick());
    }
    return built;
  }

  NoRulers rulers;
  PageDetails pages;
  records::DisplaySettings display;
  DisplayList list;
  std::shared_ptr<Track> shown;
  std::shared_ptr<Track> hidden;
};

TEST_F(PageBuildTest, AppendsThePagesGlobalsThenEachShownTracksObjects) {
  song->AddToList(
      std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 0, 3, 4, false));
  // At 3840 this one lies beyond the page and must leave no entry in the list.
  song->AddToList(
      std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 3840, 4, 4, false));
  AddEvent(shown, 240);
  AddEvent(shown, 2400);  // after the page
  AddEvent(hidden, 480);
  // The event at 480 is within the page's ticks, so the hidden flag alone is what keeps it out.
  hidden->SetHidden(true);
  layout.SetCurrentRuler(layout.GetRulerFromTick(0));

  AddSongToPage(*song, context, Device::Display);
  // The one time signature at tick 0 yields two entries, and both come before the track's event.
  const std::vector<std::pair<Kind, Tick>> expected{
      {Kind::TimeSig, 0}, {Kind::StaveTimeSig, 0}, {Kind::MidiEvent, 240}};
  EXPECT_EQ(Built(), expected);
}

}  // namespace
}  // namespace qv::test
