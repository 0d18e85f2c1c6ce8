/*
 * Merges a source song into a target song and checks where the objects end up, what they replace
 * and what Undo takes back. Most tests fill the source through the Source helpers or its lists,
 * call Merge, which passes both songs to MergeSong, and then look at the target's lists. The merge
 * moves the source's own objects and does not copy them, so the tests compare pointers. Both songs
 * share one context, notifier and undo manager; a test that calls Undo opens an operation on the
 * target first, so that the merge can be taken back in one step.
 */
#include "qvcore/edits/songmerge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/songfixture.h"
#include "qvcore/symbols/ipagetext.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/text.h"
#include "qvcore/symbols/timesig.h"
#include "support/logcapture.h"

namespace qv::test {
namespace {

// A text bound to a page, as far as a merge looks at it.
class PagedText final : public SimpleNote, public IPageText {
 public:
  PagedText(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
            IUndoManager* undoManager, int onPages)
      : SimpleNote(context, std::move(song), notifier, undoManager, {}, {}, 0, 0),
        onPages(onPages) {}
  // Reporting the text list type makes this object count as a text although it derives from
  // SimpleNote.
  int GetListType() const override { return static_cast<int>(ListType::Text); }
  // Page 0 stands for a text bound to no page, which a merge leaves at 0.
  int GetOnPages() const override { return onPages; }
  void SetOnPages(int page) override { onPages = page; }
  int onPages;
};

class SongMergeTest : public SongTest {
 protected:
  SongMergeTest() : source(MakeSong(&context, &notifier, &undoManager, config, 240)) {}

  // Fills the source as a file reader does: with undo recording off.
  void AddToSource(const std::shared_ptr<IPersistable>& object) {
    // With recording off, filling the source leaves nothing in the undo manager both songs share,
    // so Undo reaches only the target's changes. Recording must be on again before the merge.
    undoManager.Enable(false);
    source->AddToList(object);
    undoManager.Enable(true);
  }
  std::shared_ptr<Stave> SourceStave(const std::string& name, int number) {
    auto stave = std::make_shared<Stave>(&context, source, &notifier, &undoManager, 0, 4, 4, name,
                                         false, false, 0, number, true, true, false, false);
    AddToSource(stave);
    return stave;
  }
  std::shared_ptr<Track> SourceTrack(const std::string& name) {
    auto track = MakeTrack(&context, source, &notifier, &undoManager, name, 0, 0, "", kOpaqueBlack,
                           0, 64, ObjectAttributes{}, 0);
    AddToSource(track);
    return track;
  }
  std::shared_ptr<SimpleNote> SourceNote(Tick tick, const std::shared_ptr<Stave>& stave,
                                         const std::shared_ptr<Track>& track) {
    auto note = std::make_shared<SimpleNote>(&context, source, &notifier, &undoManager, track,
                                             stave, tick, 35);
    AddToSource(note);
    return note;
  }
  std::shared_ptr<TimeSig> MakeTimeSig(const std::shared_ptr<ISong>& owner, Tick tick) {
    return std::make_shared<TimeSig>(&context, owner, &notifier, &undoManager, tick, 3, 4, false);
  }
  std::shared_ptr<ISong> Merge(Tick tick, int page = 1) {
    return MergeSong(song, source.get(), tick, page, nullptr, &notifier, &undoManager);
  }
  // List order is kept, so comparing two results checks the order as well as the identity of the
  // objects.
  static std::vector<std::shared_ptr<IPersistable>> Objects(const OrderedObjectList& list) {
    std::vector<std::shared_ptr<IPersistable>> objects;
    for (const auto& [key, object] : list) objects.push_back(object);
    return objects;
  }

  std::shared_ptr<Song> source;
};

TEST_F(SongMergeTest, ObjectsMoveByTheOffsetOntoStavesAndTracksOfTheSameName) {
  auto melody = MakeTestStave("Melody", 0);
  auto bass = MakeTestStave("Bass", 1);
  song->AddToList(melody);
  song->AddToList(bass);
  auto piano = MakeTestTrack("Piano");
  auto strings = MakeTestTrack("Strings");
  song->AddToList(piano);
  song->AddToList(strings);

  // BASS and strings differ from the target's names in case only and still match; Drums and Guitar
  // match nothing and fall back to the first stave and track.
  auto named = SourceNote(960, SourceStave("BASS", 0), SourceTrack("strings"));
  auto unmatched = SourceNote(1200, SourceStave("Drums", 1), SourceTrack("Guitar"));
  // Read before the merge, because the object gets a new id when it enters the target.
  const auto oldId = named->GetId();
  notifier.ClearRecords();

  ASSERT_EQ(Merge(480), song);

  EXPECT_EQ(Objects(song->GetNoteList()),
            (std::vector<std::shared_ptr<IPersistable>>{named, unmatched}));
  // The offset brings the earliest source object to the merge tick: 480 - 960 = -480, so 960
  // becomes 480 and 1200 becomes 720.
  EXPECT_EQ(named->GetTick(), 480);
  EXPECT_EQ(unmatched->GetTick(), 720);
  EXPECT_EQ(named->GetStave(), bass);
  EXPECT_EQ(named->GetTrack(), strings);
  EXPECT_EQ(unmatched->GetStave(), melody);
  EXPECT_EQ(unmatched->GetTrack(), piano);
  EXPECT_NE(named->GetId(), oldId);
  EXPECT_EQ(named->GetSongLink().lock(), song);
  // One event for each of the two notes; the source's staves and tracks are not announced.
  EXPECT_EQ(notifier.objectEvents.size(), 2U);
}

TEST_F(SongMergeTest, EmptyTargetOrNullSourceMergeNothing) {
  // The source is not empty, so the empty target list below shows that nothing was merged.
  SourceNote(0, nullptr, nullptr);
  EXPECT_EQ(MergeSong(nullptr, source.get(), 0, 1, nullptr, &notifier, &undoManager), nullptr);
  EXPECT_EQ(MergeSong(song, nullptr, 0, 1, nullptr, &notifier, &undoManager), song);
  EXPECT_TRUE(song->GetNoteList().empty());
}

TEST_F(SongMergeTest, PasteReplacesTheTimeSignatureAndUndoBringsItBack) {
  auto original = MakeTimeSig(song, 1920);
  auto tempo = std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 1920, 90);
  song->AddToList(original);
  song->AddToList(tempo);
  auto pasted = MakeTimeSig(source, 0);
  AddToSource(pasted);

  song->StartNewOperation("Paste", kUndoableOperation);
  {
    // The capture covers the merge alone, so an error logged elsewhere cannot fail the test.
    const LogCapture log;
    Merge(1920);
    EXPECT_FALSE(log.Contains("error|")) << "a replacement is no stray detach:\n" << log.Text();
  }
  const auto globals = Objects(song->GetGlobalsList());
  EXPECT_EQ(globals.size(), 2U);
  EXPECT_EQ(std::count(globals.begin(), globals.end(), original), 0);
  EXPECT_EQ(std::count(globals.begin(), globals.end(), pasted), 1);
  // The tempo at the same tick is of another kind and must survive; only the time signature is
  // replaced.
  EXPECT_EQ(std::count(globals.begin(), globals.end(), tempo), 1);

  song->Undo();
  const auto restored = Objects(song->GetGlobalsList());
  EXPECT_EQ(restored.size(), 2U);
  EXPECT_EQ(std::count(restored.begin(), restored.end(), original), 1);
  EXPECT_EQ(std::count(restored.begin(), restored.end(), tempo), 1);
}

// One tick holds one tempo and one time signature: a merged tempo replaces the one drawn over
// any stave at its tick, and every time signature standing there goes, twins included.
TEST_F(SongMergeTest, MergedTempoAndTimeSignatureLeaveOneOfEachAtTheTick) {
  auto melody = MakeTestStave("Melody", 0);
  song->AddToList(melody);
  auto placed = std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 0, 120);
  placed->SetStaveLink(melody);
  song->AddToList(placed);
  // The twins go into the list directly, not through the song's AddToList, to give the tick two
  // time signatures at once.
  for (int twin = 0; twin < 2; ++twin)
    bl::ListUtils::Add(song->GetGlobalsList(), MakeTimeSig(song, 0), 0);
  auto mergedTempo = std::make_shared<Tempo>(&context, source, &notifier, &undoManager, 0, 88);
  AddToSource(mergedTempo);
  auto mergedTime = MakeTimeSig(source, 0);
  AddToSource(mergedTime);

  song->StartNewOperation("Merge Song", kUndoableOperation);
  Merge(0);
  const auto globals = Objects(song->GetGlobalsList());
  EXPECT_EQ(globals.size(), 2U);
  EXPECT_EQ(std::count(globals.begin(), globals.end(), mergedTempo), 1);
  EXPECT_EQ(std::count(globals.begin(), globals.end(), mergedTime), 1);
  song->Undo();
  const auto restored = Objects(song->GetGlobalsList());
  // One tempo and two time signatures, as before the merge.
  EXPECT_EQ(restored.size(), 3U);
  EXPECT_EQ(std::count(restored.begin(), restored.end(), placed), 1);
}

TEST_F(SongMergeTest, KeySignatureReplacesTheOneOnTheTargetStaveItIsMappedTo) {
  auto melody = MakeTestStave("Melody", 0);
  song->AddToList(melody);
  auto existing = MakeKeySig(&context, song, &notifier, &undoManager, melody, 0, {8, 0}, 0);
  song->AddToList(existing);
  // The source stave's name differs in case only, so the merge maps the pasted signature to
  // Melody. Tick 0 of that stave already has one, and the pasted one takes its place.
  auto pasted =
      MakeKeySig(&context, source, &notifier, &undoManager, SourceStave("melody", 0), 0, {9, 0}, 0);
  AddToSource(pasted);

  Merge(0);
  EXPECT_EQ(Objects(song->GetKeySigList()), (std::vector<std::shared_ptr<IPersistable>>{pasted}));
  EXPECT_EQ(pasted->GetStave(), melody);
}

TEST_F(SongMergeTest, TargetWithoutTracksLeavesObjectsWithoutATrack) {
  auto note = SourceNote(0, nullptr, SourceTrack("Piano"));
  Merge(240);
  ASSERT_EQ(song->GetNoteList().size(), 1U);
  // The source track must not be carried over: with no track in the target to fall back on, the
  // note is left with none.
  EXPECT_EQ(note->GetTrack(), nullptr);
  EXPECT_EQ(note->GetTick(), 240);
}

TEST_F(SongMergeTest, TextsAreAppendedAndPageBoundOnesMoveToThePage) {
  auto bound = std::make_shared<PagedText>(&context, source, &notifier, &undoManager, 3);
  auto free = std::make_shared<PagedText>(&context, source, &notifier, &undoManager, 0);
  source->GetTextList() = {bound, free};
  Merge(0, 5);
  ASSERT_EQ(song->GetTextList().size(), 2U);
  // Page 3 becomes the page given to the merge, 5; the unbound text keeps its 0.
  EXPECT_EQ(bound->onPages, 5);
  EXPECT_EQ(free->onPages, 0);
}

TEST_F(SongMergeTest, UndoOfAPasteTakesBackItsTextsAndRedoBringsThemAgain) {
  const auto note = SourceNote(0, nullptr, nullptr);
  const auto text = std::make_shared<PagedText>(&context, source, &notifier, &undoManager, 0);
  source->GetTextList() = {text};

  song->StartNewOperation("Paste", kUndoableOperation);
  notifier.ClearRecords();
  Merge(0);
  ASSERT_EQ(song->GetTextList(), (TextList{text}));
  // The note enters in the same merge, so only the events for the text are counted; the cast gives
  // the address of the base that the events refer to.
  const auto announced = std::ranges::count_if(notifier.objectEvents, [&](const auto& event) {
    return event.object == static_cast<const IPersistable*>(text.get());
  });
  EXPECT_EQ(announced, 1);

  // The note and the text entered in one operation, so one Undo removes both and one Redo brings
  // both back.
  song->Undo();
  EXPECT_TRUE(song->GetNoteList().empty());
  EXPECT_TRUE(song->GetTextList().empty());
  song->Redo();
  EXPECT_EQ(song->GetNoteList().size(), 1U);
  EXPECT_EQ(song->GetTextList(), (TextList{text}));
}

TEST_F(SongMergeTest, UndoOfAPasteTakesBackATextThatShowsOnAPage) {
  const auto text =
      std::make_shared<Text>(&context, source, &notifier, &undoManager, std::weak_ptr<Track>{},
                             geom::Point<int>{100, 200}, 3, "Fine", SharedFont{}, alignment::kLeft);
  source->GetTextList() = {text};
  song->StartNewOperation("Paste", kUndoableOperation);
  // The text starts on page 3 and moves to 5. Redo must bring it back on page 5, so the new page
  // has to survive the undo along with the text.
  Merge(0, 5);
  ASSERT_EQ(song->GetTextList(), (TextList{text}));
  EXPECT_EQ(text->GetOnPages(), 5);
  song->Undo();
  EXPECT_TRUE(song->GetTextList().empty());
  song->Redo();
  EXPECT_EQ(song->GetTextList(), (TextList{text}));
  EXPECT_EQ(text->GetOnPages(), 5);
}

TEST_F(SongMergeTest, RemoveObjectsIfTakesOutOneTracksObjectsFromEveryList) {
  auto keep = MakeTestTrack("Keep");
  auto drop = MakeTestTrack("Drop");
  song->AddToList(keep);
  song->AddToList(drop);
  auto a = MakeNote(0, 35, nullptr, keep);
  auto b = MakeNote(240, 35, nullptr, drop);
  auto c = MakeNote(480, 35, nullptr, keep);
  for (const auto& note : {a, b, c}) song->AddToList(note);
  auto keptText = MakeNote(0, 0, nullptr, keep);
  auto droppedText = MakeNote(0, 0, nullptr, drop);
  // These texts are notes put straight into the text list: the removal has to look through that
  // list too, not only the ordered ones.
  song->GetTextList() = {keptText, droppedText};

  bl::SongUtils::RemoveObjectsIf(song, [&](const std::shared_ptr<MusicObjectImpl>& object) {
    // The null test must come first, since GetTrack is called through the pointer.
    return object && object->GetTrack() == drop;
  });
  EXPECT_EQ(Objects(song->GetNoteList()), (std::vector<std::shared_ptr<IPersistable>>{a, c}));
  EXPECT_EQ(song->GetTextList(), (TextList{keptText}));
}

}  // namespace
}  // namespace qv::test
