/*
 * Compares an index kept up to date through edits of an object list with one built from scratch
 * over the same list. A test asks for the kept index once, edits the list and asks again; the
 * comparison covers the object order, the staves and the tick searches. A counter of objects read
 * in whole-list walks shows whether the kept index followed an edit or read everything again.
 */
#include "qvcore/model/pagewalkindex.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/model/wholelistwalks.h"
#include "songfixture.h"

namespace qv::test {
namespace {

constexpr Tick kStep = 120;
constexpr int kListed = 40;

// A list of notes on two staves; the index kept for it is followed through edits and must
// answer as one built afresh does, without reading the whole list again.
class PageWalkIndexTest : public SongTest {
 protected:
  PageWalkIndexTest() {
    for (int n = 0; n < kListed; ++n) notes.push_back(Add(n * kStep, 30 + n % 7, n % 2));
  }

  std::shared_ptr<SimpleNote> Add(Tick tick, int pitch, int stave) {
    auto note = MakeNote(tick, pitch, staves[static_cast<std::size_t>(stave)]);
    list.insert({note->GetOrderKey(), note});
    return note;
  }

  // Looks the note up by address, so a twin with the same tick, pitch and stave is left in place.
  void Remove(const std::shared_ptr<SimpleNote>& note) { list.erase(list.FindObject(note.get())); }

  void ExpectAsBuiltAfresh(const std::string& edit) {
    SCOPED_TRACE(edit);
    const auto kept = PageWalkIndex::Of(list);
    const PageWalkIndex fresh(list);
    ASSERT_EQ(kept->Objects(), fresh.Objects());
    for (const Stave* stave : {staves[0].get(), staves[1].get(), static_cast<Stave*>(nullptr)}) {
      EXPECT_EQ(kept->OnStave(stave).anywhere, fresh.OnStave(stave).anywhere);
      EXPECT_EQ(kept->OnStave(stave).onItsRuler, fresh.OnStave(stave).onItsRuler);
    }
    // Half steps ask both on the notes and between them, from one step before the first note to
    // 5040, past the last one entered at 4800.
    for (Tick tick = -kStep; tick <= (kListed + 2) * kStep; tick += kStep / 2) {
      EXPECT_EQ(kept->FirstReaching(tick), fresh.FirstReaching(tick)) << tick;
      EXPECT_EQ(kept->FirstPast(tick), fresh.FirstPast(tick)) << tick;
      EXPECT_EQ(kept->AfterLastUpTo(tick), fresh.AfterLastUpTo(tick)) << tick;
    }
  }

  std::vector<std::shared_ptr<Stave>> staves{MakeTestStave("Upper", 0), MakeTestStave("Lower", 1)};
  std::vector<std::shared_ptr<SimpleNote>> notes;
  OrderedObjectList list;
};

TEST_F(PageWalkIndexTest, FollowsNotesEnteringAndLeavingAtTheCostOfTheEdit) {
  struct Edit {
    std::string name;
    std::function<void()> run;
  };
  // Held outside the lambdas, so the removed note stays alive after the list has let it go.
  std::shared_ptr<SimpleNote> passing;
  const std::vector<Edit> edits{
      {"a note entered in the middle", [&] { (void)Add(20 * kStep + 7, 33, 1); }},
      {"one entered first and one last",
       [&] {
         (void)Add(0, 20, 0);
         (void)Add(kListed * kStep, 31, 1);
       }},
      {"a twin of a listed note, after it", [&] { (void)Add(10 * kStep, 30 + 10 % 7, 0); }},
      {"notes removed first, in the middle and last",
       [&] {
         Remove(notes.front());
         Remove(notes[17]);
         Remove(notes.back());
       }},
      {"a note entered and removed between two questions",
       [&] {
         passing = Add(5 * kStep + 1, 40, 0);
         Remove(passing);
       }},
  };
  (void)PageWalkIndex::Of(list);
  // The edits pile up on one list, so each starts from what the earlier ones left. The walk count
  // is compared before the fresh index is built, since building that one may read the whole list.
  for (const auto& edit : edits) {
    const std::uint64_t walked = WholeListObjectsWalked();
    edit.run();
    (void)PageWalkIndex::Of(list);
    EXPECT_EQ(WholeListObjectsWalked(), walked) << edit.name << ": the list read whole";
    ExpectAsBuiltAfresh(edit.name);
  }
}

// A listed note moved where it stands is not an edit of the list: the index is built again.
TEST_F(PageWalkIndexTest, ANoteMovedInPlaceIsFoundAgain) {
  (void)PageWalkIndex::Of(list);
  // Only the note changes: the list still files it under the key taken at insertion, for tick 360,
  // so no insertion or removal tells the index.
  notes[3]->SetTickRaw(30 * kStep + 1);
  ExpectAsBuiltAfresh("tick set in place");
  // This note goes from the upper stave to the lower. Following just the note entered next would
  // miss that change.
  notes[4]->SetStave(staves[0] == notes[4]->GetStave() ? staves[1] : staves[0]);
  (void)Add(2 * kStep, 35, 1);
  ExpectAsBuiltAfresh("stave set, then a note entered");
}

}  // namespace
}  // namespace qv::test
