/*
 * Checks the ordered object list and the free functions that edit it, from the order key up to the
 * look-ups by object, id, tick and equivalence. The fixture holds one list, and its helper inserts
 * through the editing path, so the shared notifier and undo manager gather an event and a record
 * as objects go in. Tests that count events or undo entries therefore clear the records or take
 * the count first, and judge only the difference. Objects are compared by pointer throughout,
 * because several of them may share one key, and in the largest test one id as well.
 */
#include "qvcore/model/listutils.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "modelfixture.h"
#include "qvcore/foundation/objectcodes.h"

namespace qv::test {
namespace {

using bl::ListUtils::Add;
using bl::ListUtils::Contains;
using bl::ListUtils::Detach;
using bl::ListUtils::FindEquivalent;
using bl::ListUtils::Insert;

// The rows fit key = 300 + 200 * tick + pitch: tick 1 pitch 0 gives 500, tick 0 pitch -1 gives
// 299, and tick -1 pitch 0 gives 100, so the connectors' tick still has a positive key. The last
// two rows exceed 2^32 and fail if the product is formed in 32 bits.
TEST(OrderKeyTest, TickThenPitchForEveryTick) {
  struct Row {
    const char* name;
    Tick tick;
    int pitch;
    OrderKey key;
  } rows[] = {
      {"tick 1 pitch 0", 1, 0, 500},
      {"tick 0 pitch 127", 0, 127, 427},
      {"key signature pitch -1", 0, -1, 299},
      {"connector at tick -1", -1, 0, 100},
      {"past 2^32 / 200", 21474836, 0, 4294967500},
      {"last tick", kMaxTick, 199, 429496729899},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MakeOrderKey(row.tick, row.pitch), row.key);
  }
  // A tick takes 200 keys, so the highest pitch of one tick stays below pitch 0 of the next: 427
  // against 500.
  EXPECT_LT(MakeOrderKey(0, 127), MakeOrderKey(1, 0));
  EXPECT_LT(MakeOrderKey(21474835, 127), MakeOrderKey(21474836, 0));
}

class ListUtilsTest : public ModelFixture {
 protected:
  // Raw pointers let a test tell apart two objects whose tick and pitch are equal.
  std::vector<const IPersistable*> Order() const {
    std::vector<const IPersistable*> order;
    for (const auto& [key, object] : list) {
      order.push_back(object.get());
    }
    return order;
  }
  // Goes through the editing Insert, so with recording on each new object may leave an undo entry
  // and an Added event that later counts must allow for.
  void InsertAll(std::initializer_list<std::shared_ptr<TestMusicObject>> objects) {
    for (const auto& object : objects) {
      Insert(list, &notifier, &undoManager, object);
    }
  }
  // Lists kObjects objects, removes those `removed` names by their place in the listing, in
  // list order, and checks every look-up.
  void CheckIndexesAfterRemovals(const std::function<bool(int)>& removed);
  static constexpr int kObjects = 3000;

  OrderedObjectList list;
};

// The keys are 96360 for both objects at pitch 60, 96364 for pitch 64 and 427 for the one at tick
// 0. The second pitch 60 goes in after pitch 64 and must still land before it, directly behind its
// equal.
TEST_F(ListUtilsTest, EqualKeysKeepInsertionOrderAfterLowerPitches) {
  auto first60 = Object(480, 60);
  auto only64 = Object(480, 64);
  auto second60 = Object(480, 60);
  auto earlier = Object(0, 127);
  InsertAll({first60, only64, second60, earlier});
  EXPECT_EQ(Order(), (std::vector<const IPersistable*>{earlier.get(), first60.get(), second60.get(),
                                                       only64.get()}));
}

TEST_F(ListUtilsTest, InsertGivesIdsAnnouncesAndRecordsAdditions) {
  auto fresh = Object(0, 1);
  auto withId = Object(0, 2);
  withId->SetId(5);
  // Read after SetId(5) and before the insertion, so the next id handed out is the one fresh
  // receives; an id already set is kept and takes no new one.
  const ObjectId before = CurrentObjectId();
  InsertAll({fresh, withId});

  EXPECT_EQ(fresh->GetId(), before + 1);
  EXPECT_EQ(withId->GetId(), 5U);
  EXPECT_EQ(notifier.objectEvents,
            (std::vector<RecordingNotifier::ObjectEvent>{{ActionType::Added, fresh.get()},
                                                         {ActionType::Added, withId.get()}}));
  EXPECT_EQ(Engine().UndoCount(), 2U);
}

TEST_F(ListUtilsTest, InsertRecordsNothingWhileDisabledOrAlreadyChangedInOperation) {
  undoManager.Enable(false);
  InsertAll({Object(0, 1)});
  undoManager.Enable(true);
  EXPECT_EQ(Engine().UndoCount(), 0U);

  auto changed = Object(0, 2);
  // The id comes before SetValue because a value set on an object without an id adds no undo
  // entry, as the count in the merge test below shows.
  changed->SetId(77);
  changed->SetValue(3);  // snapshot in the current operation
  const auto afterSnapshot = Engine().UndoCount();
  InsertAll({changed});
  EXPECT_EQ(Engine().UndoCount(), afterSnapshot);
}

TEST_F(ListUtilsTest, ContainsIsIdentityNotOrderKey) {
  auto inList = Object(240, 60);
  auto twin = Object(240, 60);
  InsertAll({inList});
  EXPECT_TRUE(Contains(list, *inList));
  EXPECT_FALSE(Contains(list, *twin));

  InsertAll({inList});  // the same object again
  EXPECT_EQ(list.size(), 1U);
  InsertAll({twin});  // an equal-key twin is another object
  EXPECT_EQ(list.size(), 2U);
}

TEST_F(ListUtilsTest, ReplaceModeMergesIntoEquivalentOnSameTickTypeAndStave) {
  auto old = Object(960, -1, ObjectType::TimeSig);
  InsertAll({old});
  const ObjectId oldId = old->GetId();
  // Closes the operation that inserted old, so that the merge has to take its own snapshot of it.
  undoManager.NextOperation();
  notifier.ClearRecords();
  const auto undoBefore = Engine().UndoCount();

  auto replacement = Object(960, -1, ObjectType::TimeSig);
  // The undo count was taken before this line, so the single extra entry expected at the end
  // leaves no room for one from the replacement.
  replacement->SetValue(9);
  auto result = Add(list, &notifier, &undoManager, replacement, kAddReplaceEquivalent);

  // The listed object survives and takes over the value; the replacement only receives its id and
  // never enters the list, so callers must go on with the returned pointer.
  ASSERT_EQ(result, old);
  EXPECT_EQ(list.size(), 1U);
  EXPECT_EQ(old->GetId(), oldId);
  EXPECT_EQ(replacement->GetId(), oldId);
  EXPECT_EQ(old->GetValue(), 9);
  EXPECT_EQ(std::ranges::count(notifier.Actions(), ActionType::Added), 0);
  EXPECT_EQ(Engine().UndoCount(), undoBefore + 1);  // the old object's snapshot
}

// Each row starts from a single key signature at tick 480, pitch -1, so a size of 1 means merged
// and 2 means added. Pitch 7 has key 96307 against the listed 96299, so a search by key alone
// would miss it.
TEST_F(ListUtilsTest, ReplaceModeCases) {
  auto staveA = std::shared_ptr<Stave>();
  struct Row {
    const char* name;
    Tick tick;
    int pitch;
    ObjectType type;
    int mode;
    std::size_t sizeAfter;
  } rows[] = {
      {"equivalent with another pitch is found by the full search", 480, 7, ObjectType::KeySig,
       kAddReplaceEquivalent, 1},
      {"another tick is added", 481, -1, ObjectType::KeySig, kAddReplaceEquivalent, 2},
      {"another type is added", 480, -1, ObjectType::Clef, kAddReplaceEquivalent, 2},
      {"plain mode adds an equivalent", 480, -1, ObjectType::KeySig, 0, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    list.clear();
    InsertAll({Object(480, -1, ObjectType::KeySig)});
    (void)Add(list, &notifier, &undoManager, Object(row.tick, row.pitch, row.type), row.mode);
    EXPECT_EQ(list.size(), row.sizeAfter);
  }
}

TEST_F(ListUtilsTest, EditingAddIgnoresObjectsThatAreNoMusicObjects) {
  EXPECT_EQ(Add(list, &notifier, &undoManager, song, kAddReplaceEquivalent), nullptr);
  EXPECT_TRUE(list.empty());
}

TEST_F(ListUtilsTest, LoadingAddNeitherAnnouncesNorRecords) {
  auto object = Object(0, 0);
  Add(list, object, 0);
  EXPECT_EQ(list.size(), 1U);
  EXPECT_NE(object->GetId(), kNoObjectId);
  EXPECT_TRUE(notifier.objectEvents.empty());
  EXPECT_EQ(Engine().UndoCount(), 0U);
}

TEST_F(ListUtilsTest, DetachRemovesThisVeryObjectEvenWithAStaleKey) {
  auto first = Object(240, 60);
  auto twin = Object(240, 60);
  InsertAll({first, twin});
  // The entry stays filed under key 48360 while the object's own tick and pitch now give 2000360.
  // Detach has to go by identity: a search by the new key finds nothing, and one by the old key
  // could take first.
  twin->SetTickRaw(10000);  // moved without re-keying
  notifier.ClearRecords();

  Detach(list, &notifier, &undoManager, twin, true);

  EXPECT_EQ(Order(), std::vector<const IPersistable*>{first.get()});
  EXPECT_EQ(notifier.objectEvents,
            (std::vector<RecordingNotifier::ObjectEvent>{{ActionType::Deleted, twin.get()}}));
  EXPECT_EQ(twin->disconnects, 1);
  EXPECT_EQ(Engine().UndoCount(), 3U);  // two additions, one removal
}

TEST_F(ListUtilsTest, DetachWithRecordingOffStillAnnouncesButCutsAndRecordsNothing) {
  auto object = Object(0, 0);
  InsertAll({object});
  const auto undoBefore = Engine().UndoCount();
  undoManager.Enable(false);
  // With false as the last argument and recording off, the object keeps its connections; the test
  // above passes true and counts one disconnect.
  Detach(list, &notifier, &undoManager, object, false);
  undoManager.Enable(true);

  EXPECT_TRUE(list.empty());
  EXPECT_EQ(notifier.Actions().back(), ActionType::Deleted);
  EXPECT_EQ(object->disconnects, 0);
  EXPECT_EQ(Engine().UndoCount(), undoBefore);
}

// The object passed in has the same tick and pitch as the listed one, so a removal by key would
// wrongly empty the list.
TEST_F(ListUtilsTest, DetachOfAnObjectNotHeldChangesNothing) {
  InsertAll({Object(0, 0)});
  notifier.ClearRecords();
  Detach(list, &notifier, &undoManager, Object(0, 0), true);
  EXPECT_EQ(list.size(), 1U);
  EXPECT_TRUE(notifier.objectEvents.empty());
}

TEST_F(ListUtilsTest, FindByIdAndFindEquivalentFollowListOrder) {
  auto a = Object(480, 3, ObjectType::Tempo);
  auto b = Object(480, 1, ObjectType::Tempo);
  InsertAll({a, b});
  EXPECT_EQ(list.FindById(a->GetId())->second, a);
  EXPECT_EQ(list.FindById(999999999), list.end());
  // No element with the probe's key: the first equivalent in list order is b (pitch 1).
  EXPECT_EQ(FindEquivalent(list, Object(480, 2, ObjectType::Tempo))->second, b);
  // The key run is tried first.
  EXPECT_EQ(FindEquivalent(list, Object(480, 3, ObjectType::Tempo))->second, a);

  // With b gone the full search falls through to a, and the id index must have dropped b along
  // with its entry.
  list.erase(list.FindObject(b.get()));
  EXPECT_EQ(FindEquivalent(list, Object(480, 2, ObjectType::Tempo))->second, a);
  EXPECT_EQ(list.FindById(b->GetId()), list.end());
}

// Objects are found at their tick whether or not their key lies in the run of keys its notes
// take: pitches far off, the connectors' tick -1, ticks whose keys wrap past 2^32.
TEST_F(ListUtilsTest, FindFirstAtTickFindsEveryKindOfKeyInListOrder) {
  // Pitch 250 at tick 480 has key 96550, which is also that of tick 481 pitch 50, and pitch -150
  // has 96150, that of tick 479 pitch 50. The key alone therefore does not settle the tick.
  struct Row {
    const char* name;
    Tick tick;
    int pitch;
  } rows[] = {
      {"a note", 480, 60},
      {"a pitch above the run", 480, 250},
      {"a connector", -1, 0},
      {"a pitch below the run", 480, -150},
      {"keys wrap inside the run", 21474835, 0},
      {"keys wrapped", 30000000, 64},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    list.clear();
    auto object = Object(row.tick, row.pitch);
    // A neighbour one tick later stays listed after the object is erased, so the second search
    // fails if it accepts a nearby key without checking the tick.
    auto atNextTick = Object(row.tick + 1, row.pitch);
    InsertAll({object, atNextTick});
    const auto any = [](const auto&) { return true; };
    ASSERT_NE(list.FindFirstAtTick(row.tick, any), list.end());
    EXPECT_EQ(list.FindFirstAtTick(row.tick, any)->second, object);
    list.erase(list.FindObject(object.get()));
    EXPECT_EQ(list.FindFirstAtTick(row.tick, any), list.end());
  }

  list.clear();
  auto inRun = Object(960, 60);
  auto above = Object(960, 250);
  auto below = Object(960, -150);
  InsertAll({above, inRun});
  // Builds a filter that passes over one object; nullptr passes over none.
  const auto notNamed = [](const std::shared_ptr<TestMusicObject>& skipped) {
    return [skipped](const auto& element) { return element.second != skipped; };
  };
  // The keys are 192360 for inRun and 192550 for above, so inRun comes first although it was
  // inserted second. Below, at 192150, goes in last and then leads.
  EXPECT_EQ(list.FindFirstAtTick(960, notNamed(nullptr))->second, inRun);
  EXPECT_EQ(list.FindFirstAtTick(960, notNamed(inRun))->second, above);
  InsertAll({below});
  EXPECT_EQ(list.FindFirstAtTick(960, notNamed(nullptr))->second, below);
}

TEST_F(ListUtilsTest, AnObjectWhoseIdChangedWhileListedLeavesNoIdBehind) {
  auto object = Object(0, 60);
  InsertAll({object});
  const ObjectId entered = object->GetId();
  object->SetId(entered + 1000);
  // The erase must clear the id under which the object was entered, not the one it carries now;
  // otherwise the old id would still lead to the removed entry and get in the way of next, which
  // takes that id.
  list.erase(list.FindObject(object.get()));
  EXPECT_EQ(list.FindById(entered), list.end());

  auto next = Object(0, 60);
  next->SetId(entered);
  InsertAll({next});
  EXPECT_EQ(list.FindById(entered)->second, next);
}

// Thousands of objects, the second and third of every three at one key under one id, some of
// them removed in list order: the indexes grow several times, removals leave places behind, and
// the removal of most of them sweeps those out while it goes on.
TEST_F(ListUtilsTest, IndexesHoldThroughGrowthAndRemovals) {
  // Of 3000 objects the first rule leaves 1501 and the second 300. Both run on the same list, so
  // clear() must also leave the indexes fit for reuse.
  const std::vector<std::pair<std::string, std::function<bool(int)>>> cases{
      {"half", [](int i) { return i % 4 == 1 || (i > 1000 && i < 2000); }},
      {"all but every tenth", [](int i) { return i % 10 != 7; }},
  };
  for (const auto& [name, removed] : cases) {
    SCOPED_TRACE(name);
    list.clear();
    CheckIndexesAfterRemovals(removed);
  }
}

void ListUtilsTest::CheckIndexesAfterRemovals(const std::function<bool(int)>& removed) {
  std::vector<std::shared_ptr<TestMusicObject>> objects;
  for (int i = 0; i < kObjects; ++i) {
    // The tick moves on every three objects and repeats after 120, so each of the 40 ticks gets 25
    // objects at pitch 60 and 50 at pitch 61. For example, 4 and 5 both have tick 240 and pitch
    // 61.
    auto object = Object(i / 3 % 40 * 240, i % 3 == 0 ? 60 : 61);
    // The predecessor is already inserted and so has its id; the insertion has to stay inside this
    // loop for that.
    if (i % 3 == 2) object->SetId(objects.back()->GetId());
    objects.push_back(object);
    InsertAll({object});
  }
  // List order differs from the order of creation, so the removal loop needs each object's number
  // to ask the rule about it.
  std::unordered_map<const IPersistable*, int> indexes;
  for (int i = 0; i < kObjects; ++i) indexes.emplace(objects[i].get(), i);
  for (OrderedObjectList::const_iterator it = list.begin(); it != list.end();) {
    // Erasing yields the iterator to go on from; the erased one must not be advanced.
    it = removed(indexes.at(it->second.get())) ? list.erase(it) : std::next(it);
  }
  // Room made for more rebuilds the indexes over live entries and tombstones alike.
  list.reserve(4 * kObjects);
  // A plain scan gives the expected answer for FindById. In the first case object 1 is removed and
  // object 2, with the same id, stays, so the id must now lead to object 2; when both are gone the
  // answer is end().
  const auto firstWithId = [&](ObjectId id) {
    return std::ranges::find_if(
        list, [id](const auto& element) { return element.second->GetId() == id; });
  };
  ASSERT_EQ(list.size(), static_cast<std::size_t>(std::ranges::count_if(
                             std::views::iota(0, kObjects), [&](int i) { return !removed(i); })));
  for (int i = 0; i < kObjects; ++i) {
    SCOPED_TRACE(i);
    const auto* object = objects[i].get();
    EXPECT_EQ(list.Contains(object), !removed(i));
    if (removed(i)) {
      EXPECT_EQ(list.FindObject(object), list.end());
    } else {
      EXPECT_EQ(list.FindObject(object)->second.get(), object);
    }
    // Asked for removed objects too, since their id may still belong to a listed twin.
    EXPECT_EQ(list.FindById(object->GetId()), firstWithId(object->GetId()));
  }
  EXPECT_FALSE(list.Contains(Object(0, 60).get()));
}

TEST_F(ListUtilsTest, CopiedListKeepsOrderAndIndexes) {
  auto a = Object(0, 5);
  auto b = Object(0, 5);
  InsertAll({a, b});
  // The copy holds the same objects but needs look-ups of its own, whose results lie in the copy;
  // the equal keys of a and b show that the order of insertion survives copying.
  const OrderedObjectList copy = list;
  ASSERT_EQ(copy.size(), 2U);
  EXPECT_EQ(copy.begin()->second, a);
  EXPECT_TRUE(copy.Contains(b.get()));
  EXPECT_EQ(copy.FindById(b->GetId())->second, b);
}

}  // namespace
}  // namespace qv::test
