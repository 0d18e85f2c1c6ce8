/*
 * Checks a beam's list of notes, the placing of its two ends, and the edits that drop, move or
 * turn its notes. Beams come from BeamOf, whose ends are already worked out, or from LooseBeam,
 * which keeps the ends it was given until AutoBeam or an edit recomputes them. The beam refers to
 * its notes weakly, so several tests let a note expire while its entry stays in the list. Others
 * compare undo counts and recorded notices to tell whether an edit did anything.
 */
#include "qvcore/notes/beam.h"

#include <gtest/gtest.h>

#include "linkfixture.h"
#include "qvcore/model/iundo.h"

namespace qv::test {
namespace {

// Adds ways to build beams that the attach checks would not allow, and to make a note vanish while
// a beam still lists it.
class BeamTest : public LinkFixture {
 protected:
  // A beam made directly, filled without the attach checks (notes of other tracks too).
  std::shared_ptr<Beam> LooseBeam(const std::vector<std::shared_ptr<Note>>& notes,
                                  int orientation = Beam::kUp) {
    // The ends start at 50 and are not computed here, so a test that wants placed ends has to call
    // AutoBeam itself.
    auto beam = std::make_shared<Beam>(
        ConnectorOwner{&context, song, &notifier, &undo, track, stave}, 50, 50, orientation);
    song->AddToList(beam);
    for (const auto& note : notes) {
      // The link is made from both sides: the note learns its beam and the beam lists the note.
      // Setting one alone would leave the two disagreeing.
      note->SetBeam(beam);
      beam->AddNote(note);
    }
    return beam;
  }

  std::shared_ptr<Note> OnTrack(Tick tick, const std::shared_ptr<Track>& other,
                                Tick duration = 120) {
    NoteFields fields;
    fields.track = other;
    fields.stave = stave;
    fields.tick = tick;
    fields.pitch = 35;
    fields.duration = duration;
    auto note = MakeNote(&context, song, &notifier, &undo, std::move(fields));
    song->AddToList(note);
    return note;
  }

  // Deletes the note for good: out of the song and out of the undo history.
  // Gone without a word to its beam, as a note removed while undo recording is off.
  void Forget(std::shared_ptr<Note>& note) {
    // The weak entry expires only when the last owner lets go, so the song, the undo history and
    // the caller's own pointer are released in turn. Recording is off during the detach, so that
    // it leaves no undo entry.
    undo.Enable(false);
    song->DetachFromList(note, 2);
    undo.Enable(true);
    song->ClearUndoHistory();
    note.reset();
  }

  // Lists tick and pitch in the beam's own order; an expired entry shows as -99, -99, which no
  // note in these tests has.
  static std::vector<std::pair<Tick, int>> Order(const Beam& beam) {
    std::vector<std::pair<Tick, int>> order;
    for (const auto& weak : beam.GetNotes()) {
      const auto note = weak.lock();
      order.emplace_back(note ? note->GetTick() : -99, note ? note->GetPitch() : -99);
    }
    return order;
  }
};

// The notes go in as late, high, low and come out by tick, then by pitch. The expired entry had
// tick 600 but stands first once another note is added; it still counts toward the six entries and
// is written with id 0.
TEST_F(BeamTest, NotesRunByTickThenPitchWithExpiredEntriesFirst) {
  const auto late = At(480, 35);
  const auto high = At(240, 40);
  const auto low = At(240, 37);
  const auto beam = LooseBeam({late, high, low});
  using Entries = std::vector<std::pair<Tick, int>>;
  EXPECT_EQ(Order(*beam), (Entries{{240, 37}, {240, 40}, {480, 35}}));

  beam->AddNote(low);
  EXPECT_EQ(beam->NoteCount(), 4) << "the same note twice keeps two entries";

  auto gone = At(600, 30);
  beam->AddNote(gone);
  Forget(gone);
  beam->AddNote(At(700, 30));
  EXPECT_EQ(Order(*beam).front(), (std::pair<Tick, int>{-99, -99}));
  EXPECT_EQ(beam->NoteCount(), 6);
  EXPECT_FALSE(beam->GetFirstNote()) << "the first entry has expired";
  EXPECT_EQ(beam->GetProperties().at("notes").substr(0, 2), "0,");
  EXPECT_FALSE(beam->IsOnSingleStave()) << "an expired first entry leaves no stave to compare";
}

// The limits are 0 and 127, and the new value is compared after clamping. So -40 becomes 0, equals
// the end already set, and returns false without an undo entry. A track that is not editable
// refuses the change as well.
TEST_F(BeamTest, EndsAreClampedAndAnUnchangedEndRecordsNothing) {
  const auto beam = LooseBeam({At(0), At(120)});
  StartEdit();
  EXPECT_TRUE(beam->SetLeftPitch(130));
  EXPECT_EQ(beam->GetLeftPitch(), 127);
  EXPECT_TRUE(beam->SetRightPitch(-3));
  EXPECT_EQ(beam->GetRightPitch(), 0);
  StartEdit();
  const auto entries = undo.GetUndo().UndoCount();
  EXPECT_FALSE(beam->SetLeftPitch(127));
  EXPECT_FALSE(beam->SetRightPitch(-40));
  EXPECT_EQ(undo.GetUndo().UndoCount(), entries);

  track->SetEditable(false);
  EXPECT_FALSE(beam->SetLeftPitch(60));
  EXPECT_EQ(beam->GetLeftPitch(), 127);
}

TEST_F(BeamTest, OrientationPropertyNamesOnlyTheTwoSides) {
  for (const auto& [orientation, text] :
       {std::pair{0, "Down"}, std::pair{1, "Up"}, std::pair{2, ""}}) {
    const auto beam = std::make_shared<Beam>(
        ConnectorOwner{&context, song, &notifier, &undo, track, stave}, 43, 45, orientation);
    EXPECT_EQ(beam->GetProperties().at("orientation"), text);
    EXPECT_EQ(beam->GetProperties().at("leftPitch"), "43");
  }
}

// One row for AutoBeam: the notes, which share a duration and a grace type, and the two end
// pitches expected for them.
struct AutoBeamCase {
  const char* name;
  int orientation;
  std::vector<std::pair<Tick, int>> notes;  // tick, pitch
  Tick duration;
  int graceType;
  int left;
  int right;
};

// With several ticks the beam clears the notes by 8 steps: 35 and 37 give 43 and 45. The slope is
// limited to 2, so 30 rising to 40 gives 48 on the right and lifts the left from 38 to 46. A chord
// at one tick has a flat beam, 7 above its top note or 8 below its lowest, and 2 further for
// demisemiquavers. Grace notes halve 8 to 4.
TEST_F(BeamTest, AutoBeamPlacesTheEnds) {
  const AutoBeamCase cases[] = {
      {"up, rising by two", 1, {{0, 35}, {120, 37}}, 120, 0, 43, 45},
      {"up, over a middle peak", 1, {{0, 35}, {120, 42}, {240, 35}}, 120, 0, 50, 50},
      {"up, slope cut at the lower end", 1, {{0, 30}, {120, 40}}, 120, 0, 46, 48},
      {"down, slope cut at the higher end", 0, {{0, 40}, {120, 30}}, 120, 0, 24, 22},
      {"up chord", 1, {{0, 30}, {0, 34}, {0, 37}}, 120, 0, 44, 44},
      {"down chord", 0, {{0, 30}, {0, 34}, {0, 37}}, 120, 0, 22, 22},
      {"up chord of demisemiquavers", 1, {{0, 30}, {0, 37}}, 30, 0, 46, 46},
      {"down chord of demisemiquavers", 0, {{0, 30}, {0, 37}}, 30, 0, 20, 20},
      {"grace notes halve the extension", 1, {{0, 35}, {120, 37}}, 120, 1, 39, 41},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::shared_ptr<Note>> notes;
    for (const auto& [tick, pitch] : row.notes) {
      // The row's index times 10000 moves its notes to ticks of their own, so that they do not
      // form chords with those of earlier rows. The loop has to bind row by reference for the
      // subtraction to give the index.
      notes.push_back(At(tick + 10000 * static_cast<Tick>(&row - cases), pitch, row.duration));
      notes.back()->SetGraceType(row.graceType);
    }
    const auto beam = BeamOf(notes, row.orientation);
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->GetLeftPitch(), row.left);
    EXPECT_EQ(beam->GetRightPitch(), row.right);
  }
}

// Half of 7 is taken as 3, so 35 and 37 give 38 and 40. The setting and the grace types have to be
// in place before the beam is made, since its ends are computed then.
TEST_F(BeamTest, AnOddExtensionIsHalvedDownForGraceNotes) {
  sharedConfig->SetInt32(Beam::kDefaultBeamExtensionKey, 7);
  auto first = At(0, 35);
  auto second = At(120, 37);
  first->SetGraceType(1);
  second->SetGraceType(1);
  const auto beam = BeamOf({first, second}, Beam::kUp);
  EXPECT_EQ(beam->GetLeftPitch(), 38);
  EXPECT_EQ(beam->GetRightPitch(), 40);
}

// The placing needs the first note; when that entry has expired, AutoBeam leaves both ends as they
// were, although two live notes remain.
TEST_F(BeamTest, AutoBeamKeepsTheEndsWhenTheFirstEntryHasExpired) {
  auto gone = At(0, 20);
  const auto beam = LooseBeam({gone, At(120, 35), At(240, 37)});
  beam->SetLeftPitch(60);
  beam->SetRightPitch(61);
  Forget(gone);
  beam->AutoBeam();
  EXPECT_EQ(beam->GetLeftPitch(), 60);
  EXPECT_EQ(beam->GetRightPitch(), 61);
}

// A return of 0 means the beam can stay. When fewer than two notes of the track remain, the result
// asks the caller to remove the beam, which still holds one entry.
TEST_F(BeamTest, RestrictToTrackKeepsTheNotesOfTheTrack) {
  const auto other = NewTrack("Bass", 2, 0);
  const auto a = At(0);
  const auto b = At(120);
  const auto stray = OnTrack(240, other);
  const auto beam = LooseBeam({a, b, stray});
  EXPECT_EQ(beam->FixTrackMismatch(track.get()), 0);
  EXPECT_EQ(beam->NoteCount(), 2);
  EXPECT_FALSE(stray->GetBeam());
  EXPECT_EQ(a->GetBeam(), beam);

  const auto lone = At(480);
  const auto beam2 = LooseBeam({lone, OnTrack(600, other)});
  EXPECT_EQ(beam2->FixTrackMismatch(track.get()), MusicObjectImpl::kTrackMismatchRemoved);
  EXPECT_EQ(beam2->NoteCount(), 1) << "the beam keeps its last note; removing it is the caller's";
}

// The quaver and the crotchet both lie on the other stave, but only the quaver leaves. The
// crotchet is too long to be beamed, so it stays, and three of the four entries remain.
TEST_F(BeamTest, RestrictToStaveLeavesNotesThatCannotBeBeamed) {
  const auto lower = NewStave("Bass", 1, 1);
  const auto crotchet = At(240, 35, 240);
  crotchet->SetStave(lower);
  const auto quaver = At(120);
  quaver->SetStave(lower);
  const auto beam = LooseBeam({At(0), At(60), quaver, crotchet});
  EXPECT_EQ(beam->FixStaveMismatch(stave), 0);
  EXPECT_EQ(beam->NoteCount(), 3);
  EXPECT_FALSE(quaver->GetBeam());
  EXPECT_EQ(crotchet->GetBeam(), beam);
}

// The source ends up empty and its notes point to the target, whose ends are worked out again over
// the four pitches 35, 37, 30 and 30.
TEST_F(BeamTest, MergeIntoMovesEveryNoteAndRecomputesTheTarget) {
  const auto target = BeamOf({At(0, 35), At(120, 37)}, Beam::kUp);
  auto c = At(240, 30);
  auto d = At(360, 30);
  const auto source = BeamOf({c, d}, Beam::kUp);
  source->MergeInto(target);
  EXPECT_TRUE(source->IsEmpty());
  EXPECT_EQ(target->NoteCount(), 4);
  EXPECT_EQ(c->GetBeam(), target);
  EXPECT_EQ(Order(*target).back(), (std::pair<Tick, int>{360, 30}));
  EXPECT_EQ(target->GetLeftPitch(), 46) << "peak 37 over the line from 35 to 30, slope cut to 2";
  EXPECT_EQ(target->GetRightPitch(), 44);
}

// Turning the beam also turns the stems of its notes and places the ends anew, here 35 less 8 for
// the left. One undo has to bring back the beam and both notes together, hence the comparison of
// the properties of the three objects.
TEST_F(BeamTest, OrientationTurnsTheStemsAndUndoRestoresEveryObject) {
  const auto a = At(0, 35);
  const auto b = At(120, 37);
  const auto beam = BeamOf({a, b}, Beam::kUp);
  const auto before = PropertiesOf(beam, a, b);

  StartEdit();
  const auto entries = undo.GetUndo().UndoCount();
  beam->SetOrientation(Beam::kUp);
  EXPECT_EQ(undo.GetUndo().UndoCount(), entries) << "same side: no snapshot";

  beam->SetOrientation(Beam::kDown);
  EXPECT_EQ(a->GetOrientation(), 0);
  EXPECT_EQ(b->GetDrawnOrientation(), 0);
  EXPECT_EQ(beam->GetLeftPitch(), 27);
  song->Undo();
  EXPECT_EQ(PropertiesOf(beam, a, b), before);
}

// While a command runs over the selection, removing a note does not recompute the ends. In edit
// mode 0 the same call does: the one note left at 35 gets an end at 42, 7 above it as for a chord.
TEST_F(BeamTest, RemoveNoteLeavesTheRebeamingToACommandOverTheSelection) {
  const auto a = At(0, 35);
  const auto b = At(120, 37);
  const auto c = At(240, 45);
  const auto beam = LooseBeam({a, b, c});
  beam->AutoBeam();
  Select(a);
  Select(b);
  context.editMode = 2;
  notifier.ClearRecords();
  beam->RemoveNote(c);
  EXPECT_EQ(beam->NoteCount(), 2);
  EXPECT_TRUE(notifier.objectEvents.empty()) << "no re-beaming, no notice";

  context.editMode = 0;
  beam->RemoveNote(b);
  EXPECT_EQ(beam->GetLeftPitch(), 42) << "re-beamed over the one note left";
  EXPECT_FALSE(notifier.objectEvents.empty());
}

// Ties go to the earlier tick: of the two notes at 40 the one at 120 is the highest, and of the
// two at 30 the one at 360 is the lowest.
TEST_F(BeamTest, NoteExtremesTakeTheEarlierOfEqualPitches) {
  const auto a = At(0, 35);
  const auto b = At(120, 40);
  const auto c = At(240, 40);
  const auto d = At(360, 30);
  const auto e = At(480, 30);
  const auto beam = LooseBeam({a, b, c, d, e});
  const auto extremes = Beam::GetNoteExtremes(beam->GetNotes());
  EXPECT_EQ(extremes.first, a);
  EXPECT_EQ(extremes.last, e);
  EXPECT_EQ(extremes.highest, b);
  EXPECT_EQ(extremes.lowest, d);
}

}  // namespace
}  // namespace qv::test
