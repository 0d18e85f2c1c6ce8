/*
 * Runs the auto layout job over small songs built in memory and compares the notes, rests, ties,
 * slurs, beams and signs it leaves with tables of expected values. A test puts selected notes in
 * the song, switches on one step or the dialog's defaults through the shared args, and executes a
 * job whose callbacks create rests and record progress texts and warnings. Derived fixtures add
 * placed rests and meters, tuplets and slurs, and a reading of what is heard, so that written and
 * sounding music can be checked apart. Tables reuse one song, so the music, and any time
 * signature, has to be cleared between rows.
 */
#include "qvcore/layout/autolayout.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "../notes/linkfixture.h"
#include "qvcore/edits/tupletedits.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/foundation/terminationcheckpoint.h"
#include "qvcore/model/simpleselectlist.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/timesig.h"

namespace qv::test {
namespace {

// The job is given this as its ticks per crotchet, so a quaver is 120, a semiquaver 60, a 4/4 bar
// 960 and a 6/8 bar 720.
constexpr Tick C = 240;  // crotchet

// Keeps the job's arguments and everything its callbacks report. The clef placed at tick 0 gives
// the stave the middle line that the stem and beam tests measure from.
class AutoLayoutTest : public LinkFixture {
 protected:
  AutoLayoutTest() {
    song->GetStaves().push_back(stave);
    song->GetTracks().push_back(track);
    song->AddToList(MakeClef(&context, song, &notifier, &undo, stave, 0, 0, 100));
    args = Only();
  }

  // Every switch is turned off explicitly because a default-made argument record has steps
  // switched on. The pointer to member then sets the one step a test is about; with none given,
  // all stay off.
  static records::AutoLayoutArgs Only(bool records::AutoLayoutArgs::*option = nullptr) {
    records::AutoLayoutArgs none{};
    none.ConcatenateNotes = none.VisualQuantise = none.AutoSplit = none.AutoRest = false;
    none.AutoOrient = none.AutoFlip = none.AutoAccident = none.AutoBeam = false;
    if (option != nullptr) none.*option = true;
    return none;
  }

  // The job gets the address of the fixture's args, not a record of its own, so the tests fill
  // args before calling this. Its callbacks hold this, so the job must not outlive the fixture.
  std::shared_ptr<AutoLayout> Job(int numerator = 4, int denominator = 4) {
    auto job = std::make_shared<AutoLayout>(
        song, C, numerator, denominator, nullptr, &args, true,
        [this](const std::shared_ptr<Track>& on, const std::shared_ptr<Stave>& at, Tick tick,
               NotePitch pitch, SymbolIndex code) {
          auto rest =
              MakeOrnament(&context, song, &notifier, &undo, on, at, tick, pitch.step, code);
          song->AddToList(rest);
          // Runs once the rest is in the song, which lets a test act in the middle of the rest
          // step. The hook is empty in most tests, hence the check.
          if (whenRestMade) whenRestMade();
          return rest;
        },
        [this](int code) {
          // Each warning is noted and answered with true, so a warning does not hold up the job
          // but can still be checked afterwards.
          warnings.push_back(code);
          return true;
        });
    job->ConnectProgress([this](const std::string& text) { texts.push_back(text); });
    return job;
  }

  // Selection matters: notes made with At alone stay outside the selection, and several tests use
  // that to show which notes take no part.
  std::shared_ptr<Note> Selected(Tick tick, int pitch = 35, Tick duration = 120) {
    auto note = At(tick, pitch, duration);
    Select(note);
    return note;
  }

  // {tick, duration} of every note in the song on the pitch, in list order.
  std::vector<std::pair<Tick, Tick>> NotesOn(int pitch) const {
    std::vector<std::pair<Tick, Tick>> found;
    for (const auto& [key, object] : song->GetNoteList()) {
      const auto note = std::dynamic_pointer_cast<Note>(object);
      if (note && note->GetPitch() == pitch)
        found.emplace_back(note->GetTick(), note->GetDuration());
    }
    return found;
  }

  // {tick, symbol} of every rest in the song.
  std::vector<std::pair<Tick, int>> Rests() const {
    std::vector<std::pair<Tick, int>> found;
    // Both lists are searched, so a rest is found whichever of them it was put in. Sorting then
    // gives time order, which is how the tables are written.
    for (const auto& list : {&song->GetNoteList(), &song->GetExtrasList()}) {
      for (const auto& [key, object] : *list) {
        const auto rest = std::dynamic_pointer_cast<Ornament>(object);
        if (rest && rest->IsRest()) found.emplace_back(rest->GetTick(), rest->GetCharCode());
      }
    }
    std::ranges::sort(found);
    return found;
  }

  // Every note and ornament out of the song and the selection.
  void ClearMusic() {
    // The selection is emptied first, while its objects are still in the song, so that nothing
    // detached stays selected for the next row.
    song->GetSelectList().DeselectAll();
    for (const auto* list : {&song->GetNoteList(), &song->GetExtrasList()}) {
      // Objects are gathered before any is detached, since detaching changes the list being
      // walked. Clefs and time signatures are not gathered and so stay in the song.
      std::vector<std::shared_ptr<IPersistable>> music;
      for (const auto& [key, object] : *list) {
        if (std::dynamic_pointer_cast<Note>(object) ||
            std::dynamic_pointer_cast<Ornament>(object)) {
          music.push_back(object);
        }
      }
      for (const auto& object : music) song->DetachFromList(object, 1);
    }
  }

  bool IsSelected(const std::shared_ptr<MusicObjectImpl>& object) const {
    return song->GetSelectList().Contains(static_cast<const ISelectable*>(object.get()));
  }

  records::AutoLayoutArgs args;
  std::vector<std::string> texts;
  std::vector<int> warnings;
  // Left empty unless a test wants to step in as a rest is made.
  std::function<void()> whenRestMade;
};

// Three crotchets at 0, 240 and 480 become one note of 720. The tie to the next pitch is not
// merged: it must now leave from the first note, and it stays the same tie object.
TEST_F(AutoLayoutTest, TiedChainOfOnePitchBecomesOneNoteAndTheAbsorbedNotesLeaveSongAndSelection) {
  const auto first = Selected(0, 35, C);
  const auto second = Selected(C, 35, C);
  const auto third = Selected(2 * C, 35, C);
  const auto after = At(3 * C, 37, C);
  TieOf(first, second);
  TieOf(second, third);
  const auto onward = TieOf(third, after);
  const auto before = PropertiesOf(first, second, third, after);
  // Opens the undo step before the job runs, so that the single Undo below takes back the whole
  // merge.
  StartEdit();

  args = Only(&records::AutoLayoutArgs::ConcatenateNotes);
  Job()->Execute();

  EXPECT_EQ(first->GetDuration(), 3 * C);
  EXPECT_EQ(first->GetTieRight(), onward);
  EXPECT_EQ(onward->GetTieFrom(), first);
  EXPECT_EQ(NotesOn(35), (std::vector<std::pair<Tick, Tick>>{{0, 3 * C}}));
  EXPECT_FALSE(IsSelected(second));
  EXPECT_FALSE(IsSelected(third));
  // One text is expected, as a step that is switched off must not announce itself.
  EXPECT_EQ(texts, std::vector<std::string>{"Concatenating tied notes..."});

  song->Undo();
  EXPECT_EQ(NotesOn(35).size(), 3U);
  EXPECT_EQ(PropertiesOf(first, second, third, after), before);
}

// A termination signal stops the job at its next stop point, inside the step that runs: the
// signal that comes as the first silence gets its rest stops the job before the next silence
// gets one, and no later step starts. Run in a process of its own, as a signal once requested
// stays requested.
class AutoLayoutStopTest : public AutoLayoutTest {};

// The crotchets stand 480 ticks apart, so each is followed by a crotchet of silence and there are
// 50 places for a rest. Stopping after one rest therefore has to happen inside the step, not at
// its end.
TEST_F(AutoLayoutStopTest, ATerminationSignalStopsTheJobInsideTheStepThatRuns) {
  constexpr int kSilences = 50;
  for (int crotchet = 0; crotchet < kSilences; ++crotchet) Selected(2 * crotchet * C, 35, C);
  args = Only(&records::AutoLayoutArgs::AutoRest);
  // A second step is switched on so that there is one to skip: if the job went on, the last text
  // would be the stem step's.
  args.AutoOrient = true;
  int restsMade = 0;
  // Asks for termination on the first rest alone; the count goes on rising if the job makes more,
  // and that would fail the check.
  whenRestMade = [&restsMade] {
    if (++restsMade == 1) TerminationCheckpoint::Request(SIGTERM);
  };
  const auto stoppedBy = [this] {
    // Held for as long as the job runs. The stop arrives here as an exception, and a return of 0
    // means the job finished without one.
    const RunningOperation running("Auto Layout");
    try {
      Job()->Execute();
    } catch (const StoppedBySignal& stopped) {
      return stopped.Signal();
    }
    return 0;
  };
  // The statement runs in a child process, so the pending request dies with it. The child checks
  // the signal, the count and the last text itself and reports through its exit code, while stderr
  // tells what happened if it fails.
  EXPECT_EXIT(
      {
        const int signal = stoppedBy();
        std::fprintf(stderr, "stopped by %d after %d rests, at \"%s\"\n", signal, restsMade,
                     texts.empty() ? "" : texts.back().c_str());
        std::_Exit(signal == SIGTERM && restsMade == 1 && texts.back() == "Generating new rests..."
                       ? 0
                       : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The first two quavers merge into a crotchet, which leaves the beam with the partner alone, so
// the beam goes. Undo must bring back the same beam object, both in the list and on the partner.
TEST_F(AutoLayoutTest, AbsorbedNoteLeavesItsBeamAndABeamOfOneNoteGoes) {
  const auto first = Selected(0, 35, C / 2);
  const auto absorbed = Selected(C / 2, 35, C / 2);
  const auto partner = Selected(C, 37, C / 2);
  TieOf(first, absorbed);
  const auto beam = BeamOf({absorbed, partner}, Beam::kUp);
  ASSERT_TRUE(beam);
  StartEdit();
  args = Only(&records::AutoLayoutArgs::ConcatenateNotes);
  Job()->Execute();
  EXPECT_EQ(first->GetDuration(), C);
  EXPECT_EQ(partner->GetBeam(), nullptr);
  EXPECT_FALSE(song->GetExtrasList().Contains(beam.get()));
  song->Undo();
  EXPECT_EQ(partner->GetBeam(), beam);
  EXPECT_TRUE(song->GetExtrasList().Contains(beam.get()));
}

TEST_F(AutoLayoutTest, TiedNotesThatDoNotContinueEachOtherStayApart) {
  struct Case {
    const char* name;
    Tick secondTick;
    int secondPitch;
  };
  for (const Case& c : {Case{"other pitch", C, 36}, Case{"gap", C + 10, 35}}) {
    SCOPED_TRACE(c.name);
    // Each run adds one progress text, so texts.size() counts the rows done: the first row starts
    // at 0 and the second at 960, clear of the notes left by the first.
    const auto first = Selected(4 * C * static_cast<Tick>(texts.size()), 35, C);
    const auto second = Selected(first->GetTick() + c.secondTick, c.secondPitch, C);
    TieOf(first, second);
    args = Only(&records::AutoLayoutArgs::ConcatenateNotes);
    Job()->Execute();
    EXPECT_EQ(first->GetDuration(), C);
    EXPECT_TRUE(IsSelected(second));
  }
}

// The pieces are 0 to 240, 240 to 720 and 720 to 960, which add up to the original semibreve. The
// original note stays as the first piece and is tied to the next.
TEST_F(AutoLayoutTest, OverlapsAreCutIntoTiedPartsThatEndTogether) {
  // A semibreve and a crotchet at 0, then a note at 720: the semibreve is cut at 240 and 720.
  const auto whole = Selected(0, 35, 4 * C);
  Selected(0, 40, C);
  Selected(3 * C, 42, C);
  args = Only(&records::AutoLayoutArgs::AutoSplit);
  Job()->Execute();

  EXPECT_EQ(NotesOn(35), (std::vector<std::pair<Tick, Tick>>{{0, C}, {C, 2 * C}, {3 * C, C}}));
  ASSERT_TRUE(whole->GetTieRight());
  const auto middle = whole->GetTieRight()->GetTieTo();
  // New pieces join the selection, so that steps running after this one also work on them.
  EXPECT_TRUE(IsSelected(std::dynamic_pointer_cast<MusicObjectImpl>(middle)));
  EXPECT_EQ(NotesOn(40), (std::vector<std::pair<Tick, Tick>>{{0, C}}));
}

// No note follows the chord, so the cut at 240 comes from where the crotchet ends, not from where
// another note starts.
TEST_F(AutoLayoutTest, FinalChordOfMinimAndCrotchetSplitsTheMinimOnly) {
  Selected(0, 35, 2 * C);
  Selected(0, 37, C);
  args = Only(&records::AutoLayoutArgs::AutoSplit);
  Job()->Execute();
  EXPECT_EQ(NotesOn(35), (std::vector<std::pair<Tick, Tick>>{{0, C}, {C, C}}));
  EXPECT_EQ(NotesOn(37), (std::vector<std::pair<Tick, Tick>>{{0, C}}));
}

// The selected semibreve sounds over a note that is not selected at 240 and a selected one of
// another track at 480. Neither tick may cut it.
TEST_F(AutoLayoutTest, UnselectedAndOtherTrackNotesDoNotSplit) {
  const auto other = NewTrack("Other", 2, 0);
  song->GetTracks().push_back(other);
  Selected(0, 35, 4 * C);
  At(C, 37, C);  // not selected
  auto foreign = At(2 * C, 39, C);
  foreign->SetTrack(other);
  Select(foreign);
  args = Only(&records::AutoLayoutArgs::AutoSplit);
  Job()->Execute();
  EXPECT_EQ(NotesOn(35), (std::vector<std::pair<Tick, Tick>>{{0, 4 * C}}));
}

TEST_F(AutoLayoutTest, RestsFillSilencesOnTheirOwnLengthAndEndWithinTheBar) {
  struct Case {
    const char* name;
    int numerator;
    Tick firstLength;
    Tick nextTick;
    Tick nextLength;  // up to a bar line
    std::vector<std::pair<Tick, int>> rests;
  };
  // The symbols 116, 114 and 117 are crotchet, minim and quaver rests. In 4/4 the silence from 240
  // to 960 takes a crotchet and then a minim on beat 3. A 128th is 7.5 ticks, so a gap of 5 gets
  // nothing. The silence from 233 gets its rest at 240, the next point on the 15-tick grid.
  const std::vector<Case> cases{
      {"4/4 crotchet then minim", 4, C, 4 * C, 4 * C, {{C, 116}, {2 * C, 114}}},
      {"3/4 third beat is no minim", 3, C, 3 * C, 3 * C, {{C, 116}, {2 * C, 116}}},
      {"3/4 whole bar", 3, 3 * C, 6 * C, 3 * C, {{3 * C, 114}, {5 * C, 116}}},
      {"4/4 across the bar line", 4, 3 * C, 6 * C, 2 * C, {{3 * C, 116}, {4 * C, 114}}},
      {"silence below a 128th", 4, C, C + 5, 3 * C - 5, {}},
      {"off the 64th grid", 4, C - 7, C + C / 2, 2 * C + C / 2, {{C, 117}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMusic();
    Selected(0, 35, c.firstLength);
    Selected(c.nextTick, 35, c.nextLength);
    args = Only(&records::AutoLayoutArgs::AutoRest);
    // The lower number stays at 4. The next note of each row ends on a bar line, so no rest is due
    // after it.
    Job(c.numerator)->Execute();
    EXPECT_EQ(Rests(), c.rests);
  }
}

// The rests a bar needs stay: one the user placed keeps its place and length unless a note
// stands there, and the bars where a stave's notes start and end are completed.
class AutoLayoutRests : public AutoLayoutTest {
 protected:
  using RestList = std::vector<std::pair<Tick, int>>;
  struct Bars {
    int numerator;
    int denominator;
  };

  // Auto Layout with the dialog's defaults over the notes ({tick, length}, each a step higher)
  // and the placed rests ({tick, symbol}), all selected, in a song of the meter.
  void LayOut(Bars bars, const std::vector<std::pair<Tick, Tick>>& notes, const RestList& placed) {
    ClearMusic();
    // Clearing the music leaves the time signature in place, so the one from the call before is
    // taken out here; on the first call there is none.
    if (meter_) song->DetachFromList(meter_, 1);
    meter_ = std::make_shared<TimeSig>(&context, song, &notifier, &undo, 0, bars.numerator,
                                       bars.denominator, false);
    song->AddToList(meter_);
    // A different pitch for each note keeps the notes of a chord apart and stops neighbours from
    // being taken for one repeated note.
    int pitch = 35;
    for (const auto& [tick, length] : notes) Selected(tick, pitch++, length);
    for (const auto& [tick, code] : placed) {
      auto rest = MakeOrnament(&context, song, &notifier, &undo, track, stave, tick, 31, code);
      song->AddToList(rest);
      Select(rest);
    }
    // With the defaults the steps that clear and make rests both run, so a placed rest has to
    // survive the clearing and not be written a second time.
    args = records::AutoLayoutArgs{};
    Job(bars.numerator, bars.denominator)->Execute();
  }

 private:
  // Remembered between calls only so that the next call can take it out again.
  std::shared_ptr<TimeSig> meter_;
};

// These are symbol codes, not lengths, in the form Rests() returns them. AutoLayout::RestLength
// turns them into ticks.
constexpr int kCrotchetRest = 116;
constexpr int kQuaverRest = 117;
constexpr int kMinimRest = 114;
constexpr int kDottedCrotchetRest = 121;
constexpr int kDottedMinimRest = 126;

TEST_F(AutoLayoutRests, APlacedRestKeepsItsPlaceAndLength) {
  struct Case {
    const char* name;
    AutoLayoutRests::Bars bars;
    std::vector<std::pair<Tick, Tick>> notes;
    RestList placed;  // also what stays
  };
  const Tick Q = C / 2;  // quaver
  // Many rows hold a rest the job would write otherwise. In 4/4 a silence from 240 to 720 would
  // not get one minim across the middle of the bar, yet the user's minim rest there has to stay.
  const std::vector<Case> cases{
      {"6/8 a dotted crotchet rest and a crotchet rest before a quaver",
       {6, 8},
       {{5 * Q, Q}},
       {{0, kDottedCrotchetRest}, {3 * Q, kCrotchetRest}}},
      {"6/8 a dotted crotchet rest on beat 2",
       {6, 8},
       {{0, 3 * Q}},
       {{3 * Q, kDottedCrotchetRest}}},
      {"6/8 a quaver rest and a crotchet rest after a dotted crotchet",
       {6, 8},
       {{0, 3 * Q}},
       {{3 * Q, kQuaverRest}, {4 * Q, kCrotchetRest}}},
      {"4/4 a minim rest on beat 2", {4, 4}, {{0, C}, {3 * C, C}}, {{C, kMinimRest}}},
      {"4/4 a dotted minim rest after a crotchet", {4, 4}, {{0, C}}, {{C, kDottedMinimRest}}},
      {"4/4 a bar of rests only", {4, 4}, {}, {{0, kMinimRest}, {2 * C, kMinimRest}}},
      {"3/4 a dotted crotchet rest before a quaver and a crotchet rest",
       {3, 4},
       {{3 * Q, Q}},
       {{0, kDottedCrotchetRest}, {2 * C, kCrotchetRest}}},
      {"9/8 a dotted crotchet rest on beat 3",
       {9, 8},
       {{0, 6 * Q}},
       {{6 * Q, kDottedCrotchetRest}}},
      {"12/8 a dotted minim rest on beat 3", {12, 8}, {{0, 6 * Q}}, {{6 * Q, kDottedMinimRest}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayOut(c.bars, c.notes, c.placed);
    // Comparing with the placed list catches both kinds of change: a rest that was dropped or
    // rewritten, and an extra one added beside it.
    EXPECT_EQ(Rests(), c.placed);
  }
}

// In 6/8, 9/8, 12/8 and 6/4 the beat is three of the lower number's notes: a written rest
// starts a beat as one dotted rest at most, and the rests within a beat show its divisions.
TEST_F(AutoLayoutRests, RestsWrittenInCompoundTimeShowEachBeat) {
  struct Case {
    const char* name;
    AutoLayoutRests::Bars bars;
    std::vector<std::pair<Tick, Tick>> notes;
    RestList rests;
  };
  const Tick Q = C / 2;
  // A silent 6/8 bar gets two dotted crotchet rests, at 720 and 1080. Two silent quavers become
  // one crotchet rest when they open a beat, but two quaver rests when they close it, as in the
  // rows starting at 120 and 480. In 6/4 the beat is 720 ticks.
  const std::vector<Case> cases{
      {"6/8 a silent bar",
       {6, 8},
       {{0, 6 * Q}, {12 * Q, 6 * Q}},
       {{6 * Q, kDottedCrotchetRest}, {9 * Q, kDottedCrotchetRest}}},
      {"6/8 after a quaver",
       {6, 8},
       {{0, Q}},
       {{Q, kQuaverRest}, {2 * Q, kQuaverRest}, {3 * Q, kDottedCrotchetRest}}},
      {"6/8 after a dotted crotchet", {6, 8}, {{0, 3 * Q}}, {{3 * Q, kDottedCrotchetRest}}},
      {"6/8 the last quavers of beat 2",
       {6, 8},
       {{0, 4 * Q}},
       {{4 * Q, kQuaverRest}, {5 * Q, kQuaverRest}}},
      {"6/8 a crotchet rest on beat 2 before a quaver",
       {6, 8},
       {{0, 3 * Q}, {5 * Q, Q}},
       {{3 * Q, kCrotchetRest}}},
      {"9/8 a silent bar",
       {9, 8},
       {{0, 9 * Q}, {18 * Q, 9 * Q}},
       {{9 * Q, kDottedCrotchetRest},
        {12 * Q, kDottedCrotchetRest},
        {15 * Q, kDottedCrotchetRest}}},
      {"12/8 after a dotted crotchet",
       {12, 8},
       {{0, 3 * Q}},
       {{3 * Q, kDottedCrotchetRest}, {6 * Q, kDottedCrotchetRest}, {9 * Q, kDottedCrotchetRest}}},
      {"6/4 a silent bar",
       {6, 4},
       {{0, 6 * C}, {12 * C, 6 * C}},
       {{6 * C, kDottedMinimRest}, {9 * C, kDottedMinimRest}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No rests are placed, so whatever is found was written by the job.
    LayOut(c.bars, c.notes, {});
    EXPECT_EQ(Rests(), c.rests);
  }
}

// Two tracks written on one stave are two voices: the rests of one stand only where no note or
// rest of the other does, so that none lies over the other's heads, stems or rests.
TEST_F(AutoLayoutTest, RestsOfTwoTracksOnOneStaveStandClearOfEachOther) {
  using Spans = std::vector<std::pair<Tick, Tick>>;
  struct Case {
    const char* name;
    Spans first;   // {tick, length} of the notes of the stave's first track
    Spans second;  // and of a second track on the same stave
    std::vector<std::pair<Tick, int>> rests;
  };
  // When both voices stop at 240 the stave gets one set of rests, not one for each track. When the
  // first holds to 480, the second track's silence from 240 to 480 gets no rest, and the shared
  // silence after it gets a minim.
  const std::vector<Case> cases{
      {"in turn", {{0, C}, {2 * C, C}}, {{C, C}, {3 * C, C}}, {}},
      {"one holds while the other stops", {{0, 4 * C}}, {{0, C}}, {}},
      {"both stop", {{0, C}}, {{0, C}}, {{C, kCrotchetRest}, {2 * C, kMinimRest}}},
      {"one stops later", {{0, 2 * C}}, {{0, C}}, {{2 * C, kMinimRest}}},
  };
  // Added once before the loop, as clearing the music does not remove tracks.
  const auto second = NewTrack("Snare", 10, 0);
  song->GetTracks().push_back(second);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMusic();
    for (const auto& [tick, length] : c.first) Selected(tick, 31, length);
    for (const auto& [tick, length] : c.second) {
      // Built from its own fields because Selected always writes on the fixture's first track. The
      // stave is the same, and that is what makes the two tracks voices of one stave.
      const auto note = AddNoteOf(context, song, NoteFieldsOf(second, stave, tick, 38, length, 96));
      Select(note);
    }
    args = Only(&records::AutoLayoutArgs::AutoRest);
    Job()->Execute();
    EXPECT_EQ(Rests(), c.rests);
  }
}

TEST_F(AutoLayoutRests, ThePlacedRestsAndTheBarsOfTheFirstAndLastNotesAreKept) {
  struct Case {
    const char* name;
    int numerator;
    std::vector<std::pair<Tick, Tick>> notes;  // {tick, length}, each note a step higher
    std::vector<std::pair<Tick, int>> placed;  // {tick, symbol} of the rests the user placed
    std::vector<std::pair<Tick, int>> rests;
  };
  // In the first row the chord ends at 1200 and the placed rest fills the bar to 1440. The
  // completed bars show rests being written before the first note and after the last, up to the
  // bar line. In the last row a semibreve rest at 0 gives way to the note there.
  const std::vector<Case> cases{
      {"3/4 last bar: a minim chord and a crotchet rest",
       3,
       {{0, 3 * C}, {3 * C, 2 * C}, {3 * C, 2 * C}},
       {{5 * C, 116}},
       {{5 * C, 116}}},
      {"a rest before the first note", 4, {{C, 3 * C}}, {{0, 116}}, {{0, 116}}},
      {"the last bar completed", 4, {{0, C}}, {}, {{C, 116}, {2 * C, 114}}},
      {"the first bar completed", 4, {{C, 3 * C}}, {}, {{0, 116}}},
      {"a note stands where the rest was", 4, {{0, 4 * C}}, {{0, 115}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMusic();
    int pitch = 35;
    for (const auto& [tick, length] : c.notes) Selected(tick, pitch++, length);
    for (const auto& [tick, code] : c.placed) {
      auto rest = MakeOrnament(&context, song, &notifier, &undo, track, stave, tick, 31, code);
      song->AddToList(rest);
      Select(rest);
    }
    args = records::AutoLayoutArgs{};
    Job(c.numerator)->Execute();
    EXPECT_EQ(Rests(), c.rests);
  }
}

// The length is the symbol's ticks with its dots: 121 is 240 + 120 = 360, and 226 is 480 + 240 +
// 120 = 840. A code that is no rest gives an empty optional, so a caller has to check before using
// it.
TEST_F(AutoLayoutRests, RestLengthsOfPlainDottedAndDoubleDottedSymbols) {
  EXPECT_EQ(AutoLayout::RestLength(115, C), 4 * C);
  EXPECT_EQ(AutoLayout::RestLength(121, C), C + C / 2);
  EXPECT_EQ(AutoLayout::RestLength(226, C), 2 * C + C + C / 2);
  EXPECT_FALSE(AutoLayout::RestLength(130, C).has_value()) << "an ornament";
}

TEST_F(AutoLayoutTest, StemsPointAwayFromTheMiddleLineAndTiesFollowTheirStartNote) {
  // Treble clef: the middle line is step 41.
  const auto onLine = Selected(0, 41);
  const auto above = Selected(0, 42);
  // Stems and ties all start on the wrong side, so the checks pass only if the job really sets
  // them.
  onLine->SetOrientation(Orientation::Down);
  above->SetOrientation(Orientation::Up);
  const auto fromLine = TieOf(onLine, At(120, 41));
  const auto fromAbove = TieOf(above, At(120, 42));
  Select(std::dynamic_pointer_cast<MusicObjectImpl>(fromLine));
  Select(std::dynamic_pointer_cast<MusicObjectImpl>(fromAbove));
  fromLine->SetOrientation(1);
  fromAbove->SetOrientation(0);
  args = Only(&records::AutoLayoutArgs::AutoOrient);
  Job()->Execute();
  // The value 1 is up. A note on the middle line itself counts with those below it and goes up,
  // while one step higher goes down. Each tie takes the side opposite its start note's stem.
  EXPECT_EQ(onLine->GetOrientation(), 1);
  EXPECT_EQ(above->GetOrientation(), 0);
  EXPECT_EQ(fromLine->GetOrientation(), 0);
  EXPECT_EQ(fromAbove->GetOrientation(), 1);
}

TEST_F(AutoLayoutTest, HeadsInSecondsAlternateFromTheLowestNote) {
  struct Case {
    std::vector<int> steps;
    std::vector<bool> flipped;
  };
  // Within a run of seconds every other head is flipped, counting from the lowest, which stays
  // unflipped. Thirds do not touch, so no head of that chord moves.
  const std::vector<Case> cases{
      {{35, 36, 37}, {false, true, false}},
      {{35, 36, 37, 38}, {false, true, false, true}},
      {{35, 37, 39}, {false, false, false}},
  };
  Tick tick = 0;
  for (const auto& c : cases) {
    std::vector<std::shared_ptr<Note>> chord;
    for (const int step : c.steps) {
      chord.push_back(Selected(tick, step));
      // All heads begin flipped, so a head that should be unflipped has to be written by the job
      // too.
      chord.back()->SetHeadFlipped(true);
    }
    // It lies a second below the chord. If it counted, the alternation would start from it and
    // every expected value of the first two chords would be reversed.
    At(tick, 34)->SetHeadFlipped(false);  // unselected: takes no part
    args = Only(&records::AutoLayoutArgs::AutoFlip);
    Job()->Execute();
    std::vector<bool> flipped;
    for (const auto& note : chord) flipped.push_back(note->IsHeadFlipped());
    EXPECT_EQ(flipped, c.flipped) << "chord at " << tick;
    // The next chord starts a whole 4/4 bar later, so the chords cannot affect each other.
    tick += 4 * C;
  }
}

TEST_F(AutoLayoutTest, AccidentalsShowOncePerStepAndBar) {
  // F sharp, F sharp, F natural, F sharp in one bar, then F sharp in the next.
  constexpr int kSharp = 3;
  constexpr int kNatural = 4;
  const std::vector<std::pair<Tick, int>> notes{
      {0, kSharp}, {C, kSharp}, {2 * C, kNatural}, {3 * C, kSharp}, {4 * C, kSharp}};
  std::vector<std::shared_ptr<Note>> made;
  for (const auto& [tick, accidental] : notes) {
    made.push_back(Selected(tick, 38));
    made.back()->SetPitchAndAccidental(NotePitch{38, accidental});
    made.back()->SetShowAccidental(false);
  }
  args = Only(&records::AutoLayoutArgs::AutoAccident);
  Job()->Execute();
  std::vector<bool> shown;
  for (const auto& note : made) shown.push_back(note->GetShowAccidental());
  // The second sharp is hidden because the bar already shows one. The natural changes the step,
  // the sharp after it changes it back, and at 960 a new bar begins, so these three show.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, true, true}));
}

// A note tied on from a note of its step and accidental shows no sign, in its bar or the next;
// the first plain note of the next bar shows its sign again.
TEST_F(AutoLayoutTest, TiedNotesShowNoSignOfTheirOwn) {
  constexpr int F = 38;
  using namespace accidental;
  struct Written {
    Tick tick;
    AccidentalCode accidental;
    bool tiedOn;  // tied from the note before
  };
  struct Row {
    const char* name;
    std::vector<Written> notes;
    std::vector<bool> shown;
  };
  // The bar line is at 960, so the tie from 720 to 960 crosses it. The note struck at 1440 needs
  // its sign although its bar opens with a held sharp, because no sign was printed in that bar.
  const Row rows[] = {
      {"a sharp held over the bar line, then struck again",
       {{2 * C, kSharp, false},
        {3 * C, kSharp, true},
        {4 * C, kSharp, true},
        {5 * C, kSharp, true},
        {6 * C, kSharp, false}},
       {true, false, false, false, true}},
      {"a natural held in its bar", {{0, kNatural, false}, {C, kNatural, true}}, {true, false}},
      {"a tie to another accidental", {{0, kSharp, false}, {C, kNatural, true}}, {true, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClearMusic();
    std::vector<std::shared_ptr<Note>> made;
    for (const Written& written : row.notes) {
      made.push_back(Selected(written.tick, F, C));
      made.back()->SetPitchAndAccidental(NotePitch{F, written.accidental});
      // Every sign starts shown, so a hidden one is the job's doing.
      made.back()->SetShowAccidental(true);
      // Ties back to the note made just before, so the first note of a row must not be marked as
      // tied on.
      if (written.tiedOn) TieOf(made[made.size() - 2], made.back());
    }
    args = Only(&records::AutoLayoutArgs::AutoAccident);
    Job()->Execute();
    std::vector<bool> shown;
    for (const auto& note : made) shown.push_back(note->GetShowAccidental());
    EXPECT_EQ(shown, row.shown);
  }
}

// An accidental hides only where its stave already shows it to the reader: an accidental of
// another track or of an unselected note between the two counts. A sign that shows again keeps
// what the notes after it sounded.
TEST_F(AutoLayoutTest, AccidentalsHideOnlyWhereTheirStaveShowsThem) {
  constexpr int F = 38;
  const auto other = NewTrack("Descant", 2, 0);
  struct Written {
    Tick tick;
    AccidentalCode accidental;
    bool ownTrack = true;
    bool selected = true;
    bool shown = true;
  };
  struct Row {
    const char* name;
    std::vector<Written> notes;
    std::vector<bool> shown;
    std::vector<AccidentalCode> after;
  };
  using namespace accidental;
  // In the last row the hidden sharp leaves the plain note after it natural. Once the sharp is
  // shown it would reach that note too, so the note is given a written natural and keeps its
  // sound.
  const Row rows[] = {
      {"a natural of another track between two sharps",
       {{0, kSharp}, {C, kNatural, false}, {2 * C, kSharp}},
       {true, true, true},
       {kSharp, kNatural, kSharp}},
      {"an unselected natural between two sharps",
       {{0, kSharp}, {C, kNatural, true, false}, {2 * C, kSharp}},
       {true, true, true},
       {kSharp, kNatural, kSharp}},
      {"a hidden sharp shown, and the plain note after it natural still, shown",
       {{0, kSharp, true, true, false}, {C, kFromKey, true, true, false}},
       {true, true},
       {kSharp, kNatural}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClearMusic();
    std::vector<std::shared_ptr<Note>> made;
    for (const Written& written : row.notes) {
      // Made unselected at first, so that the track and the selection can be set row by row.
      made.push_back(At(written.tick, F, C));
      if (!written.ownTrack) made.back()->SetTrack(other);
      made.back()->SetPitchAndAccidental(NotePitch{F, written.accidental});
      made.back()->SetShowAccidental(written.shown);
      if (written.selected) Select(made.back());
    }
    args = Only(&records::AutoLayoutArgs::AutoAccident);
    Job()->Execute();
    std::vector<bool> shown;
    std::vector<AccidentalCode> after;
    for (const auto& note : made) {
      shown.push_back(note->GetShowAccidental());
      after.push_back(note->GetAccidental());
    }
    // The signs and the accidentals are checked apart: a right sign on a note whose pitch has
    // changed must still fail.
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(after, row.after);
  }
}

TEST_F(AutoLayoutTest, NotesQuantisedIntoTheNextBarKeepTheKeyTheySounded) {
  constexpr int F = 38;
  using Notes = std::vector<std::pair<Tick, AccidentalCode>>;
  struct Case {
    const char* name;
    Notes before;
    Notes after;
  };
  using namespace accidental;
  // A plain note at 950 sounds sharp through the sharp at 0. Quantised to 960 it lies in the next
  // bar, out of that sharp's reach, so it needs one of its own. The other way round, a sharp moved
  // to 960 would reach the plain note at 1200, which therefore gets a natural.
  const Case cases[] = {
      {"a sharp held from earlier in the bar goes with the note",
       {{0, kSharp}, {4 * C - 10, kFromKey}},
       {{0, kSharp}, {4 * C, kSharp}}},
      {"a written sharp moved over a plain note of the next bar leaves that one natural",
       {{4 * C - 10, kSharp}, {5 * C, kFromKey}},
       {{4 * C, kSharp}, {5 * C, kNatural}}},
      {"notes that stay in their bar keep their spelling",
       {{0, kSharp}, {C + 10, kFromKey}},
       {{0, kSharp}, {C, kFromKey}}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ClearMusic();
    for (const auto& [tick, code] : row.before) {
      Selected(tick, F, C)->SetPitchAndAccidental(NotePitch{F, code});
    }
    // With quantising as the only step, the accidentals are seen to be corrected by it and not by
    // the accidental step.
    args = Only(&records::AutoLayoutArgs::VisualQuantise);
    Job()->Execute();
    Notes after;
    for (const auto& [key, object] : song->GetNoteList()) {
      if (const auto note = std::dynamic_pointer_cast<Note>(object); note && note->GetPitch() == F)
        after.emplace_back(note->GetTick(), note->GetAccidental());
    }
    EXPECT_EQ(after, row.after);
  }
}

// The beam of each note as a number: the notes of one beam share one, counted from 0 in the
// order the beams are met; -1 for a note without a beam.
std::vector<int> BeamNumbers(const std::vector<std::shared_ptr<Note>>& notes) {
  std::vector<const IBeam*> beams;
  std::vector<int> numbers;
  for (const auto& note : notes) {
    const IBeam* beam = note->GetBeam().get();
    if (beam == nullptr) {
      numbers.push_back(-1);
      continue;
    }
    // A beam not met before is inserted at the end, and insert returns its position, so the
    // distance from the start is its number in both cases.
    auto found = std::ranges::find(beams, beam);
    if (found == beams.end()) found = beams.insert(found, beam);
    numbers.push_back(static_cast<int>(found - beams.begin()));
  }
  return numbers;
}

// Quavers, or semiquavers where marked, are beamed beat by beat; in compound time the beat is
// three of the lower number's notes.
TEST_F(AutoLayoutTest, QuaversAreBeamedBeatByBeat) {
  struct Case {
    const char* name;
    int numerator;
    int denominator;
    Tick length;  // of each note, one after the other from the bar's start
    std::vector<int> beams;
  };
  // The numbers are those of BeamNumbers. In 2/2 the beat is a minim, so four quavers share a
  // beam; in 6/8 it is 360 ticks, which holds three quavers or six semiquavers; in 6/16 it is 180
  // ticks, or three semiquavers.
  const std::vector<Case> cases{
      {"4/4", 4, 4, C / 2, {0, 0, 1, 1, 2, 2, 3, 3}},
      {"2/2", 2, 2, C / 2, {0, 0, 0, 0, 1, 1, 1, 1}},
      {"3/4", 3, 4, C / 2, {0, 0, 1, 1, 2, 2}},
      {"6/8", 6, 8, C / 2, {0, 0, 0, 1, 1, 1}},
      {"9/8", 9, 8, C / 2, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
      {"12/8", 12, 8, C / 2, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
      {"3/8 one beat", 3, 8, C / 2, {0, 0, 0}},
      {"6/8 semiquavers", 6, 8, C / 4, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
      {"6/16", 6, 16, C / 4, {0, 0, 0, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMusic();
    std::vector<std::shared_ptr<Note>> notes;
    // The row's list of beams also sets how many notes are made, so each list has to fill its bar
    // exactly.
    for (std::size_t i = 0; i < c.beams.size(); ++i) {
      notes.push_back(Selected(static_cast<Tick>(i) * c.length, 35, c.length));
    }
    args = Only(&records::AutoLayoutArgs::AutoBeam);
    Job(c.numerator, c.denominator)->Execute();
    EXPECT_EQ(BeamNumbers(notes), c.beams);
    // A new beam is put in the selection, just as the pieces of a split note are.
    EXPECT_TRUE(IsSelected(std::dynamic_pointer_cast<MusicObjectImpl>(notes[0]->GetBeam())));
    EXPECT_TRUE(warnings.empty());
  }
}

TEST_F(AutoLayoutTest, JobAnnouncesEachEnabledStepAndStopsOnCancel) {
  struct Box : IProcessDlg {
    void SetText(const std::string& text) override { shown->push_back(text); }
    void PostProgress(std::intptr_t, std::intptr_t) override {}
    void PumpMessages() override {}
    // Reports a cancel as soon as two texts have been shown, so the job is stopped between its
    // second and third steps.
    [[nodiscard]] bool IsCancelled() const override { return shown->size() >= 2; }
    // Points at the test's own list, because the job owns the box and the box may be gone when the
    // test looks. It must be set before the job first uses the box.
    std::vector<std::string>* shown;
  };
  Selected(0);
  std::vector<std::string> shown;
  args = records::AutoLayoutArgs{};
  args.VisualQuantise = false;
  auto job = Job();
  job->Execute();
  // The order carries meaning: merging comes before splitting, old rests are cleared before new
  // ones are made, and beams are turned after they exist. Quantising was switched off above, so it
  // is not in the list.
  EXPECT_EQ(
      texts,
      (std::vector<std::string>{
          "Concatenating tied notes...", "Splitting overlapping notes...", "Clearing old rests...",
          "Generating new rests...", "Setting stem orientations...", "Flipping note heads...",
          "Setting note accidentals...", "Beaming notes...", "Setting beam orientations..."}));
  texts.clear();
  // The job takes a factory, not a box, and makes its own box when it runs. The same job is
  // executed a second time, so the texts gathered by the first run are cleared first.
  job->SetProgressBox([&shown] {
    auto box = std::make_unique<Box>();
    box->shown = &shown;
    return box;
  });
  job->Execute();
  EXPECT_EQ(shown, (std::vector<std::string>{"Concatenating tied notes...",
                                             "Splitting overlapping notes..."}));
}

TEST_F(AutoLayoutTest, AllOptionsOffKeepsTheSelectionAndSaysNothing) {
  const auto note = Selected(0);
  const auto job = Job();
  job->Execute();
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(IsSelected(note));
  // Even with nothing to do, the job takes the selection's ids into its use list.
  EXPECT_EQ(job->GetUseList(), std::vector<ObjectId>{note->GetId()});
}

TEST_F(AutoLayoutTest, GoneSongChangesNothing) {
  // An empty weak pointer acts as a song that no longer exists. Execute must notice before it
  // announces a step or calls back, which is also why the callbacks can be left empty.
  std::weak_ptr<ISong> gone;
  args = records::AutoLayoutArgs{};
  AutoLayout job(gone, C, 4, 4, nullptr, &args, true, {}, {});
  job.ConnectProgress([this](const std::string& text) { texts.push_back(text); });
  EXPECT_EQ(job.Execute(), 0);
  EXPECT_TRUE(texts.empty());
}

TEST_F(AutoLayoutTest, BeamsTurnToTheSideNearerTheMiddleLine) {
  struct Case {
    int step;
    int orientation;
  };
  for (const Case& c : {Case{30, Beam::kUp}, Case{50, Beam::kDown}}) {
    ClearMusic();
    const auto a = Selected(0, c.step, C / 2);
    const auto b = Selected(C / 2, c.step, C / 2);
    // The beam is made facing the wrong way. Notes on step 30 lie below the middle line at 41 and
    // need it up, those on step 50 need it down.
    const auto beam = BeamOf({a, b}, c.orientation == Beam::kUp ? Beam::kDown : Beam::kUp);
    Select(beam);
    args = Only(&records::AutoLayoutArgs::AutoOrient);
    args.AutoBeam = true;
    Job()->Execute();
    EXPECT_EQ(beam->GetOrientation(), c.orientation) << "notes on step " << c.step;
  }
}

// Every object of the note and extras lists with its properties, to compare a song with itself.
std::vector<std::map<std::string, std::string>> Contents(const ISong& song) {
  std::vector<std::map<std::string, std::string>> contents;
  for (const auto* list : {&song.GetNoteList(), &song.GetExtrasList()}) {
    for (const auto& [key, object] : *list) {
      auto properties = object->GetProperties();
      // The class name is added so that two objects of different types with the same properties do
      // not pass as equal. List order is kept, so a change of order also counts as a difference.
      properties["class"] = object->GetClassName();
      contents.push_back(std::move(properties));
    }
  }
  return contents;
}

// All steps run together here on notes that are a few ticks off, so this test also covers how the
// steps feed each other: what is quantised is then split, given rests and turned.
TEST_F(AutoLayoutTest, RecordedNotesBecomeNotationAndOneUndoRestoresTheSong) {
  // Played slightly off the beat and overlapping: a held C under D, E, a tied pair of G, then
  // F after a silence.
  Selected(2, 35, 2 * C + 30);
  Selected(C + 5, 36, C - 10);
  Selected(2 * C - 3, 37, C / 2 + 4);
  const auto tiedFrom = Selected(3 * C, 39, C / 2);
  TieOf(tiedFrom, Selected(3 * C + C / 2, 39, C / 2));
  Selected(6 * C + 4, 38, C);
  const auto before = Contents(*song);
  StartEdit();
  args = records::AutoLayoutArgs{};
  Job()->Execute();

  using Spans = std::vector<std::pair<Tick, Tick>>;
  // The held note, played from 2 to 512, is written from 0 to 480: quantising trims the overhang
  // past the note at 477, and splitting cuts it at 240.
  EXPECT_EQ(NotesOn(35), (Spans{{0, C}, {C, C}})) << "the held C is cut where D starts";
  EXPECT_EQ(NotesOn(36), (Spans{{C, C}}));
  EXPECT_EQ(NotesOn(37), (Spans{{2 * C, C / 2}}));
  EXPECT_EQ(NotesOn(39), (Spans{{3 * C, C}})) << "the tied pair is one crotchet";
  EXPECT_EQ(NotesOn(38), (Spans{{6 * C, C}}));
  // The quaver written at 480 ends at 600, so a quaver rest fills up to 720. A minim rest covers
  // 960 to 1440, and the crotchet rest at 1680 reaches the bar line at 1920.
  EXPECT_EQ(Rests(),
            (std::vector<std::pair<Tick, int>>{{2 * C + C / 2, 117}, {4 * C, 114}, {7 * C, 116}}))
      << "and the last bar is completed";
  // The one tie left joins the two halves of the held note; the tie between the recorded pair went
  // when they merged.
  int ties = 0;
  for (const auto& [key, object] : song->GetNoteList()) {
    const auto note = std::dynamic_pointer_cast<Note>(object);
    if (!note) continue;
    EXPECT_EQ(note->GetOrientation(), 1) << "below the middle line at " << note->GetTick();
    if (note->GetTieRight()) ++ties;
  }
  EXPECT_EQ(ties, 1);

  song->Undo();
  // Compared by properties and order, so an object left behind, missing or moved in the list would
  // show.
  EXPECT_EQ(Contents(*song), before);
}

// What auto layout keeps of the notation: slurs, tuplets and their notes.
class AutoLayoutKeeps : public AutoLayoutTest {
 protected:
  // Says yes to whatever the edit asks, so building a slur or tuplet is not held up by a question.
  static bool Accept(int /*code*/) { return true; }

  // Three quavers made a triplet as the tuplet tool makes it: at the tick, 80 and 160 after it,
  // each sounding 80.
  std::vector<std::shared_ptr<Note>> SelectedTriplet(Tick tick) {
    std::vector<std::shared_ptr<Note>> notes;
    SelectedObjects members;
    // The quavers are first written 120 ticks apart, at 0, 120 and 240 from the tick; making the
    // tuplet then draws them together to 0, 80 and 160. The loop's end of 360 gives exactly three.
    for (Tick at = tick; at < tick + 3 * C / 2; at += C / 2) {
      notes.push_back(Selected(at, 40, C / 2));
      members.push_back(notes.back());
    }
    const ConnectorOwner owner{&context, song, &notifier, &undo, track, stave};
    const Triplet prototype(owner, notes.front(), notes.back(), ObjectAttributes{},
                            CurveShape{0, 15, 15, 20}, 3);
    // The members are moved into the selection, so the notes are returned from the separate
    // vector.
    SimpleSelectList selection(&context, &undo, std::move(members));
    EXPECT_TRUE(TupletEdits::MakeTuplet(*song, prototype, selection, 0, Accept));
    return notes;
  }
};

TEST_F(AutoLayoutKeeps, WithoutBeamsSlursTurnToTheHeadsSideOfTheTurnedStems) {
  // Treble clef: stems turn up below the middle line (step 41) and down above it.
  const auto low = Selected(0, 37, C);
  const auto high = Selected(2 * C, 45, C);
  // A slur is added from its left note, which is why it is then read from that note's right side.
  ASSERT_TRUE(ConnectorAttacher(*low).AddSlur(Selected(C, 37, C), Accept));
  ASSERT_TRUE(ConnectorAttacher(*high).AddSlur(Selected(3 * C, 45, C), Accept));
  const auto under = low->GetSlurRight();
  const auto over = high->GetSlurRight();
  for (const auto& slur : {under, over}) {
    Select(std::dynamic_pointer_cast<MusicObjectImpl>(slur));
    // Both slurs start on the stem side. Low notes get stems up, with their heads below, so their
    // slur must turn down; for high notes it is the reverse.
    slur->SetOrientation(slur == under ? kOrientationUp : kOrientationDown);
  }
  args = Only(&records::AutoLayoutArgs::AutoOrient);
  Job()->Execute();
  EXPECT_EQ(under->GetOrientation(), kOrientationDown);
  EXPECT_EQ(over->GetOrientation(), kOrientationUp);
}

// The absorbed note has one slur ending on it and one starting from it. After the merge both must
// hang on the surviving note, linked in both directions, and still be in the song.
TEST_F(AutoLayoutKeeps, MergedTiedNoteTakesTheSlursOfTheNoteItAbsorbs) {
  const auto from = Selected(0, 37, C);
  const auto first = Selected(C, 35, C);
  const auto second = Selected(2 * C, 35, C);
  const auto to = Selected(3 * C, 37, C);
  TieOf(first, second);
  ASSERT_TRUE(ConnectorAttacher(*from).AddSlur(second, Accept));
  ASSERT_TRUE(ConnectorAttacher(*second).AddSlur(to, Accept));
  const auto ending = from->GetSlurRight();
  const auto starting = second->GetSlurRight();
  args = Only(&records::AutoLayoutArgs::ConcatenateNotes);
  Job()->Execute();
  EXPECT_EQ(first->GetDuration(), 2 * C);
  EXPECT_EQ(first->GetSlurLeft(), ending);
  EXPECT_EQ(ending->GetTieTo(), first);
  EXPECT_EQ(first->GetSlurRight(), starting);
  EXPECT_EQ(starting->GetTieFrom(), first);
  EXPECT_TRUE(song->Contains(std::dynamic_pointer_cast<IPersistable>(ending)));
  EXPECT_TRUE(song->Contains(std::dynamic_pointer_cast<IPersistable>(starting)));
}

// A slur between the two tied notes would have both its ends on one note if they merged, so they
// stay two. A tuplet's note keeps its written length because the tuplet depends on it.
TEST_F(AutoLayoutKeeps, TiedNotesThatASlurJoinsOrATupletHoldsStayApart) {
  const auto slurred = Selected(0, 35, C);
  const auto slurredOn = Selected(C, 35, C);
  TieOf(slurred, slurredOn);
  ASSERT_TRUE(ConnectorAttacher(*slurred).AddSlur(slurredOn, Accept));
  const auto triplet = SelectedTriplet(4 * C);
  const auto tiedOn = Selected(4 * C + C / 2, 40, C);
  triplet.back()->SetPlayDurationTickOffset(-C / 6);
  TieOf(triplet.back(), tiedOn);
  args = Only(&records::AutoLayoutArgs::ConcatenateNotes);
  Job()->Execute();
  EXPECT_EQ(slurred->GetSlurRight()->GetTieTo(), slurredOn);
  EXPECT_TRUE(song->Contains(slurredOn));
  EXPECT_EQ(triplet.back()->GetDuration(), C / 2);
  EXPECT_TRUE(song->Contains(tiedOn));
}

TEST_F(AutoLayoutKeeps, ATupletKeepsItsNotesAndCutsNothing) {
  const auto held = Selected(0, 35, 2 * C);
  const auto triplet = SelectedTriplet(C);
  const auto tuplet = triplet.front()->GetTripletRight();
  ASSERT_TRUE(tuplet);
  args = records::AutoLayoutArgs{};
  Job()->Execute();
  // Each note is still written as a quaver of 120 ticks, while the notes start 80 apart, at 240,
  // 320 and 400. Quantising to a plain grid would destroy that spacing.
  EXPECT_EQ(NotesOn(40), (std::vector<std::pair<Tick, Tick>>{
                             {C, C / 2}, {C + C / 3, C / 2}, {C + 2 * C / 3, C / 2}}));
  EXPECT_EQ(triplet.front()->GetTripletRight(), tuplet);
  EXPECT_EQ(triplet.back()->GetTripletLeft(), tuplet);
  EXPECT_EQ(NotesOn(35), (std::vector<std::pair<Tick, Tick>>{{0, 2 * C}}))
      << "the held note is not cut at the triplet's ticks";
}

// A tuplet's notes are beamed as one group wherever it starts, apart from the notes around it.
TEST_F(AutoLayoutKeeps, ATupletIsBeamedAsOneGroup) {
  struct Case {
    const char* name;
    int numerator;
    int denominator;
    Tick tuplet;                // where the triplet of quavers starts
    std::vector<Tick> quavers;  // plain quavers around it
    std::vector<int> beams;     // of the quavers before the tuplet, its notes, the quavers after
  };
  // A lone quaver beside the tuplet gets no beam, even when it shares the tuplet's first beat. In
  // the 6/8 row the quavers at 480 and 600 lie in the second beat and form a beam of their own.
  const std::vector<Case> cases{
      {"on the beat", 4, 4, C, {0, C / 2, 2 * C}, {0, 0, 1, 1, 1, -1}},
      {"off the beat", 2, 4, C / 2, {0, 3 * C / 2}, {-1, 0, 0, 0, -1}},
      {"off the beat in 6/8", 6, 8, C / 2, {0, 2 * C, 5 * C / 2}, {-1, 0, 0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMusic();
    std::vector<std::shared_ptr<Note>> notes;
    // Two passes put the notes in time order around the tuplet, the order in which the expected
    // beam numbers are listed.
    for (const Tick tick : c.quavers) {
      if (tick < c.tuplet) notes.push_back(Selected(tick, 37, C / 2));
    }
    const auto triplet = SelectedTriplet(c.tuplet);
    notes.insert(notes.end(), triplet.begin(), triplet.end());
    for (const Tick tick : c.quavers) {
      if (tick > c.tuplet) notes.push_back(Selected(tick, 37, C / 2));
    }
    args = Only(&records::AutoLayoutArgs::AutoBeam);
    Job(c.numerator, c.denominator)->Execute();
    EXPECT_EQ(BeamNumbers(notes), c.beams);
  }
}

// The last triplet note is written at 160 with a length of 120, which would reach 280, but the
// tuplet ends at 240. The rest has to start there, and one crotchet rest fills up to 480.
TEST_F(AutoLayoutKeeps, RestsAfterATupletStartWhereItEnds) {
  SelectedTriplet(0);
  Selected(2 * C, 40, 2 * C);
  args = Only(&records::AutoLayoutArgs::AutoRest);
  Job()->Execute();
  EXPECT_EQ(Rests(), (std::vector<std::pair<Tick, int>>{{C, 116}}));
}

// What auto layout keeps of the sound: every note sounds from the same tick for the same length,
// tied pieces as the one note they were.
class AutoLayoutSound : public AutoLayoutTest {
 protected:
  // The end is kept instead of the length, so that a chain can grow by moving it on. The defaulted
  // comparison provides both the sorting and the equality check.
  struct Heard {
    int pitch;
    Tick from;
    Tick to;
    auto operator<=>(const Heard&) const = default;
  };

  // Each tied chain as the player joins it: the next note of one pitch starting where the one
  // before stops.
  std::vector<Heard> Sounds() const {
    std::vector<Heard> heard;
    for (const auto& [key, object] : song->GetNoteList()) {
      auto note = std::dynamic_pointer_cast<Note>(object);
      // A note tied from the left is not a sound of its own; it is reached through the chain that
      // starts further left.
      if (!note || note->GetTieLeft()) continue;
      Heard sound{note->GetPitch(), note->GetSoundingTick(),
                  note->GetSoundingTick() + note->GetPlayDuration()};
      while (const auto tie = note->GetTieRight()) {
        const auto next = std::dynamic_pointer_cast<Note>(tie->GetTieTo());
        // Continuing needs the same pitch and a sounding start exactly where the sound stops; the
        // written ticks do not matter. The first note that fails ends the chain.
        if (!next || next->GetPitch() != note->GetPitch() || next->GetSoundingTick() != sound.to)
          break;
        sound.to = next->GetSoundingTick() + next->GetPlayDuration();
        note = next;
      }
      heard.push_back(sound);
    }
    std::ranges::sort(heard);
    return heard;
  }
};

TEST_F(AutoLayoutSound, RecordedNotesSoundAsTheyWerePlayed) {
  // Off the beat, short, overlapping, tied with gaps that the merge closes, across bar lines.
  Selected(2, 35, 2 * C + 30);
  Selected(C + 5, 36, C - 10);
  Selected(2 * C - 3, 37, C / 2 + 4);
  const auto tiedFrom = Selected(3 * C, 39, C / 2);
  // The first note sounds from 720 to 830 and the second from 840 - 10 = 830 for 95 ticks, so the
  // pair is heard as one sound from 720 to 925. The merged note must keep that end although it is
  // written to 960.
  tiedFrom->SetPlayDurationTickOffset(-10);
  const auto tiedTo = Selected(3 * C + C / 2, 39, C / 2);
  tiedTo->SetPlayTickOffset(-10);
  tiedTo->SetPlayDurationTickOffset(-25);
  TieOf(tiedFrom, tiedTo);
  // Sounds from 910 to 2117, over the bar lines at 960 and 1920, so it is written in several tied
  // pieces that must still add up to one sound.
  Selected(4 * C - 50, 40, 5 * C + 7);
  Selected(6 * C + 4, 38, C);
  const auto before = Sounds();
  args = records::AutoLayoutArgs{};
  Job()->Execute();
  EXPECT_EQ(Sounds(), before);
}

// Visual quantise with the dialog's defaults writes a played rhythm as it sounds: notes that
// start apart are written apart and in their order, none runs on past the next one, and what
// is heard stays.
class AutoLayoutRhythm : public AutoLayoutSound {
 protected:
  // {tick, duration} of every note, in time order.
  std::vector<std::pair<Tick, Tick>> Written() const {
    std::vector<std::pair<Tick, Tick>> written;
    for (const auto& [key, object] : song->GetNoteList()) {
      if (const auto note = std::dynamic_pointer_cast<Note>(object))
        written.emplace_back(note->GetTick(), note->GetDuration());
    }
    std::ranges::sort(written);
    return written;
  }

  using Spans = std::vector<std::pair<Tick, Tick>>;
  struct Case {
    const char* name;
    int numerator;
    int denominator;
    // The pitches alternate between two steps, so notes next to each other are never a repeated
    // pitch.
    Spans played;  // {tick, length}, a second apart from note to note
    Spans written;
  };

  // Auto Layout with the dialog's defaults over each case's notes, in a song of its meter: the
  // notes are written as the case says and sound as they did.
  void ExpectWritten(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      LayOutInMeter(c.numerator, c.denominator, [&] {
        int pitch = 0;
        // The remainder is taken before the addition, giving 35, 36, 35 and so on.
        for (const auto& [tick, length] : c.played) Selected(tick, 35 + pitch++ % 2, length);
      });
      EXPECT_EQ(Written(), c.written);
    }
  }

  // The music cleared, the notes `write` selects in a song of the meter laid out with the
  // dialog's defaults, and `check` run before the meter goes: the notes sound as they did.
  void LayOutInMeter(
      int numerator, int denominator, const std::function<void()>& write,
      const std::function<void()>& check = [] {}) {
    ClearMusic();
    const auto meter = std::make_shared<TimeSig>(&context, song, &notifier, &undo, 0, numerator,
                                                 denominator, false);
    song->AddToList(meter);
    write();
    // Taken after the notes are written and before the job runs, to be compared with the same
    // reading afterwards.
    const auto heard = Sounds();
    args = records::AutoLayoutArgs{};
    Job(numerator, denominator)->Execute();
    EXPECT_EQ(Sounds(), heard);
    // The rests and notes are inspected while the time signature is still in the song. It is
    // detached right after, so that the next row has only its own meter.
    check();
    song->DetachFromList(meter, 1);
  }
};

TEST_F(AutoLayoutRhythm, PlayedRhythmsAreWrittenAsTheySound) {
  // The first two bars' worth of rows are already exact, so the job has to give them back
  // unchanged, semiquavers of 60 included. The last row is up to 5 ticks off, and 62, 118 and 181
  // must become 60, 120 and 180.
  const Spans dotted{{0, 180}, {180, 60}, {240, 240}, {480, 180}, {660, 60}, {720, 240}};
  Spans semiquavers;
  for (Tick tick = 0; tick < 2 * C; tick += C / 4) semiquavers.emplace_back(tick, C / 4);
  semiquavers.emplace_back(2 * C, 2 * C);
  const Spans jig{{0, 180}, {180, 60}, {240, 120}, {360, 180}, {540, 60}, {600, 120}, {720, 720}};
  const std::vector<Case> cases{
      {"dotted quaver and semiquaver", 4, 4, dotted, dotted},
      {"a run of semiquavers", 4, 4, semiquavers, semiquavers},
      {"6/8 dotted rhythm", 6, 8, jig, jig},
      {"semiquavers played unevenly",
       4,
       4,
       {{0, 55}, {62, 55}, {118, 58}, {181, 52}, {240, 230}},
       {{0, 60}, {60, 60}, {120, 60}, {180, 60}, {240, 240}}},
  };
  ExpectWritten(cases);
}

// In compound time a dotted note that fills a beat or a bar stays whole, a note that fits
// within a beat is not cut, and what crosses a beat is cut at it; simple time is unchanged.
TEST_F(AutoLayoutRhythm, CompoundTimeIsWrittenInItsBeats) {
  const Tick Q = C / 2;
  // A 6/8 beat is 360 ticks. Five quavers held from 0 cross it and are cut there, while a crotchet
  // from 120 ends on it and stays whole. A 9/8 bar fits no single dotted note, so it becomes 720 +
  // 360. In 4/4 a crotchet starting at 120 is cut at the beat at 240.
  const std::vector<Case> cases{
      {"6/8 a dotted crotchet on beat 2",
       6,
       8,
       {{0, 3 * Q}, {3 * Q, 3 * Q}},
       {{0, 3 * Q}, {3 * Q, 3 * Q}}},
      {"6/8 a crotchet on the fourth quaver",
       6,
       8,
       {{0, 3 * Q}, {3 * Q, 2 * Q}, {5 * Q, Q}},
       {{0, 3 * Q}, {3 * Q, 2 * Q}, {5 * Q, Q}}},
      {"6/8 a crotchet after a quaver",
       6,
       8,
       {{0, Q}, {Q, 2 * Q}, {3 * Q, 3 * Q}},
       {{0, Q}, {Q, 2 * Q}, {3 * Q, 3 * Q}}},
      {"6/8 a dotted minim after a bar",
       6,
       8,
       {{0, 6 * Q}, {6 * Q, 6 * Q}},
       {{0, 6 * Q}, {6 * Q, 6 * Q}}},
      {"6/8 a dotted quaver after a quaver",
       6,
       8,
       {{0, Q}, {Q, 3 * Q / 2}, {5 * Q / 2, Q / 2}, {3 * Q, 3 * Q}},
       {{0, Q}, {Q, 3 * Q / 2}, {5 * Q / 2, Q / 2}, {3 * Q, 3 * Q}}},
      {"6/8 five quavers held",
       6,
       8,
       {{0, 5 * Q}, {5 * Q, Q}},
       {{0, 3 * Q}, {3 * Q, 2 * Q}, {5 * Q, Q}}},
      {"6/8 across the beat from the second quaver",
       6,
       8,
       {{0, Q}, {Q, 3 * Q}, {4 * Q, 2 * Q}},
       {{0, Q}, {Q, 2 * Q}, {3 * Q, Q}, {4 * Q, 2 * Q}}},
      {"9/8 dotted crotchets",
       9,
       8,
       {{0, 3 * Q}, {3 * Q, 3 * Q}, {6 * Q, 3 * Q}},
       {{0, 3 * Q}, {3 * Q, 3 * Q}, {6 * Q, 3 * Q}}},
      {"9/8 a bar held", 9, 8, {{0, 9 * Q}}, {{0, 6 * Q}, {6 * Q, 3 * Q}}},
      {"12/8 a dotted minim on beat 3",
       12,
       8,
       {{0, 6 * Q}, {6 * Q, 6 * Q}},
       {{0, 6 * Q}, {6 * Q, 6 * Q}}},
      {"12/8 a dotted crotchet on beat 2",
       12,
       8,
       {{0, 3 * Q}, {3 * Q, 3 * Q}, {6 * Q, 6 * Q}},
       {{0, 3 * Q}, {3 * Q, 3 * Q}, {6 * Q, 6 * Q}}},
      {"3/8 a crotchet after a quaver", 3, 8, {{0, Q}, {Q, 2 * Q}}, {{0, Q}, {Q, 2 * Q}}},
      {"6/4 a dotted minim on beat 2",
       6,
       4,
       {{0, 3 * C}, {3 * C, 3 * C}},
       {{0, 3 * C}, {3 * C, 3 * C}}},
      {"4/4 a crotchet off the beat is cut",
       4,
       4,
       {{0, Q}, {Q, C}, {3 * Q, 5 * Q}},
       {{0, Q}, {Q, Q}, {C, Q}, {3 * Q, Q}, {2 * C, 2 * C}}},
      {"4/4 a dotted crotchet on the second quaver is cut",
       4,
       4,
       {{0, Q}, {Q, 3 * Q}, {2 * C, 2 * C}},
       {{0, Q}, {Q, Q}, {C, C}, {2 * C, 2 * C}}},
      {"3/4 a dotted crotchet on beat 2 stays",
       3,
       4,
       {{0, C}, {C, 3 * Q}, {5 * Q, Q}},
       {{0, C}, {C, 3 * Q}, {5 * Q, Q}}},
  };
  ExpectWritten(cases);
}

// The last short notes of a written passage: no piece is written after the sound has stopped,
// and no rest stands where a note sounds.
TEST_F(AutoLayoutRhythm, NoNoteOfNoLengthAndNoRestOverASound) {
  struct Case {
    const char* name;
    int numerator;
    int denominator;
    std::vector<std::tuple<Tick, int, Tick>> played;  // {tick, pitch, length}
  };
  // A demisemiquaver is 30 ticks, so the notes at 690 and 930 end exactly on the bar lines at 720
  // and 960. A start rounded up to the bar line would leave them no length at all.
  const std::vector<Case> cases{
      {"6/8 a demisemiquaver chord on the last thirty-second",
       6,
       8,
       {{0, 35, 690}, {690, 37, 30}, {690, 39, 30}}},
      {"4/4 a demisemiquaver on the last thirty-second", 4, 4, {{0, 35, 930}, {930, 37, 30}}},
      {"4/4 a bar held after a demisemiquaver", 4, 4, {{0, 35, 30}, {30, 37, 930}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayOutInMeter(
        c.numerator, c.denominator,
        [&] {
          for (const auto& [tick, pitch, length] : c.played) Selected(tick, pitch, length);
        },
        [&] {
          // Holds sounding spans, which can differ from the written ones once the job has
          // quantised. The rests are checked against these.
          std::vector<std::pair<Tick, Tick>> sounding;
          for (const auto& [key, object] : song->GetNoteList()) {
            const auto note = std::dynamic_pointer_cast<Note>(object);
            if (!note) continue;
            // Both lengths are checked, since a piece could have a written length and yet begin
            // after its sound has stopped.
            EXPECT_GT(note->GetDuration(), 0) << "at " << note->GetTick();
            EXPECT_GT(note->GetPlayDuration(), 0) << "at " << note->GetTick();
            sounding.emplace_back(note->GetSoundingTick(),
                                  note->GetSoundingTick() + note->GetPlayDuration());
          }
          for (const auto& [tick, code] : Rests()) {
            // A code without a known length counts as zero ticks long here.
            const Tick end = tick + AutoLayout::RestLength(code, C).value_or(0);
            for (const auto& [from, to] : sounding) {
              // Spans are half open, so touching is allowed: a rest from 240 to 480 does not clash
              // with a note sounding from 0 to 240, as 240 < 240 is false.
              EXPECT_FALSE(tick < to && from < end)
                  << "rest at " << tick << " over a note at " << from;
            }
          }
        });
  }
}

}  // namespace
}  // namespace qv::test
