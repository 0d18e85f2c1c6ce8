#include "qvcore/model/undo.h"

#include <functional>
#include <string>
#include <vector>

#include "modelfixture.h"
#include "qvcore/model/iselectlist.h"

namespace qv::test {
namespace {

class UndoTest : public ModelFixture {
 protected:
  std::shared_ptr<TestMusicObject> AddedObject(Tick tick) {
    auto object = Object(tick, 0);
    song->AddToList(object);
    return object;
  }
  void Expect(std::uint64_t undoCount, std::uint64_t redoCount) {
    EXPECT_EQ(Engine().UndoCount(), undoCount);
    EXPECT_EQ(Engine().RedoCount(), redoCount);
  }
};

TEST_F(UndoTest, OneChangeUndoneAndRedone) {
  EXPECT_FALSE(Engine().CanUndo());
  auto object = AddedObject(0);
  song->StartNewOperation("Edit", kUndoableOperation);
  object->SetValue(1);
  object->SetValue(2);  // a second change in the same operation records nothing
  object->SetValue(3);
  Expect(3, 0);  // the addition before the first marker, then M, e
  EXPECT_TRUE(Engine().CanUndo());
  EXPECT_EQ(Engine().GetUndoName(), "Edit");

  song->Undo();
  EXPECT_EQ(object->GetValue(), 0);
  Expect(1, 3);  // M', e', M
  EXPECT_EQ(Engine().GetRedoName(), "Edit");

  song->Redo();
  EXPECT_EQ(object->GetValue(), 3);
  Expect(4, 0);  // M, e'', M'

  song->Undo();
  EXPECT_EQ(object->GetValue(), 0);
  song->StartNewOperation("Other", kUndoableOperation);
  EXPECT_TRUE(Engine().IsRedoEmpty());
}

TEST_F(UndoTest, AddedAndDeletedObjectsLeaveAndReturn) {
  song->StartNewOperation("Add", kUndoableOperation);
  auto added = AddedObject(240);
  song->Undo();
  EXPECT_FALSE(song->Contains(added));
  song->Redo();
  EXPECT_TRUE(song->Contains(added));

  song->StartNewOperation("Delete", kUndoableOperation);
  song->DetachFromList(added, 1);
  EXPECT_FALSE(song->Contains(added));
  song->Undo();
  EXPECT_TRUE(song->Contains(added));
  EXPECT_EQ(song->GetNoteList().size(), 1U);
}

TEST_F(UndoTest, ObjectsUnderOneKeyReturnInTheOrderTheyStoodIn) {
  const auto order = [this] {
    std::vector<IPersistable*> objects;
    for (const auto& [key, object] : song->GetNoteList()) objects.push_back(object.get());
    return objects;
  };
  song->StartNewOperation("Add", kUndoableOperation);
  auto first = AddedObject(240);
  auto second = AddedObject(240);
  auto third = AddedObject(240);
  const auto asAdded = order();
  song->Undo();
  song->Redo();
  EXPECT_EQ(order(), asAdded) << "redone additions";

  // The last two, then two with one that stays between them (a tempo taken out beside a time
  // signature that stays at its tick comes back before it).
  const std::shared_ptr<TestMusicObject> deletions[][2] = {{second, third}, {first, third}};
  for (const auto& deleted : deletions) {
    song->StartNewOperation("Delete", kUndoableOperation);
    for (const auto& object : deleted) song->DetachFromList(object, 1);
    const auto left = order();
    song->Undo();
    EXPECT_EQ(order(), asAdded) << "undone deletions";
    song->Redo();
    EXPECT_EQ(order(), left);
    song->Undo();
    EXPECT_EQ(order(), asAdded) << "deletions undone again";
  }
}

TEST_F(UndoTest, LoneMarkerUndoesAloneAndKeepsRedoDisabled) {
  auto object = AddedObject(0);
  song->StartNewOperation("Change", kUndoableOperation);
  object->SetValue(5);
  song->StartNewOperation("Nothing", kUndoableOperation);
  EXPECT_EQ(Engine().GetUndoName(), "Nothing");

  song->Undo();  // moves the lone marker and the closing copy of the group before it
  EXPECT_EQ(Engine().RedoCount(), 2U);
  EXPECT_EQ(object->GetValue(), 5);
  song->Redo();
  EXPECT_EQ(Engine().RedoCount(), 2U);  // redo needs three entries

  song->Undo();
  EXPECT_EQ(object->GetValue(), 0);
}

TEST_F(UndoTest, UndoingAChangeDeselectsTheRestoredObject) {
  auto object = AddedObject(0);
  song->StartNewOperation("Change", kUndoableOperation);
  object->SetValue(5);
  song->GetSelectList().Add(object);
  notifier.ClearRecords();

  bool needsRebuild = false;
  undoManager.Enable(false);
  Engine().DoUndo(song, needsRebuild);
  undoManager.Enable(true);

  EXPECT_FALSE(song->GetSelectList().Contains(object.get()));
  EXPECT_EQ(std::ranges::count(notifier.Actions(), ActionType::Deselected), 1);
  EXPECT_FALSE(needsRebuild);
}

TEST_F(UndoTest, RegisteringWhileDisabledRecordsNothing) {
  undoManager.Enable(false);
  Engine().Register(nullptr, nullptr, "Ignored");
  Expect(0, 0);
  undoManager.Enable(true);
  Engine().Register(nullptr, nullptr, "Kept");
  Expect(1, 0);
}

// Registers a script: 'M' opens a group (closing the open one with a copy of its marker),
// 'e' records an added object.
void RunScript(IUndo& engine, const std::string& script,
               std::vector<std::shared_ptr<IUndoable>>& keep,
               const std::function<std::shared_ptr<IUndoable>()>& make) {
  int markers = 0;
  for (char step : script) {
    if (step == 'M') {
      engine.Register(nullptr, nullptr, "op " + std::to_string(markers++));
    } else {
      keep.push_back(make());
      engine.Register(keep.back(), nullptr, {});
    }
  }
}

TEST_F(UndoTest, TrimmingStartsAboveTwiceTheLimitWithMoreThanTenMarkers) {
  const std::string tenMarkers(10, 'M');
  struct Row {
    const char* name;
    std::int32_t limit;
    std::string script;
    std::uint64_t count;
    std::string undoName;
  } rows[] = {
      {"eleven markers within twice the limit stay", 6, tenMarkers + "M", 11, "op 10"},
      {"eleven markers past twice the limit", 5, tenMarkers + "M", 5, "op 10"},
      {"ten markers are never trimmed", 5, tenMarkers + std::string(20, 'e'), 30, "op 9"},
      // 31 entries (the last two: the closing copy of op 9, then op 10) and 12 markers: the
      // 26 oldest go, then the three additions up to the closing copy.
      {"oldest entries, then up to the next marker", 5, tenMarkers + std::string(19, 'e') + "M", 2,
       "op 10"},
      {"limit -1 never trims", -1, tenMarkers + std::string(19, 'e') + "M", 31, "op 10"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Engine().ClearUndo();
    Engine().SetUndoLimit(row.limit);
    std::vector<std::shared_ptr<IUndoable>> keep;
    RunScript(Engine(), row.script, keep, [this] { return Object(0, 0); });
    EXPECT_EQ(Engine().UndoCount(), row.count);
    EXPECT_EQ(Engine().GetUndoName(), row.undoName);
  }
}

TEST(UndoManagerTest, CountersAndNestingSwitch) {
  UndoManager manager(nullptr);
  EXPECT_TRUE(manager.IsEnabled());
  manager.Enable(false);
  manager.Enable(false);
  manager.Enable(true);
  EXPECT_FALSE(manager.IsEnabled());  // a counter, not a switch
  manager.Enable(true);
  EXPECT_TRUE(manager.IsEnabled());

  manager.DecrementChangeCount();
  EXPECT_FALSE(manager.IsModified());  // never below 0
  manager.IncrementChangeCount();
  EXPECT_TRUE(manager.IsModified());
  manager.MarkSaved();
  EXPECT_FALSE(manager.IsModified());

  EXPECT_EQ(manager.GetUndo().GetUndoLimit(), Undo::kDefaultUndoLimit);
  manager.NextOperation();
  EXPECT_EQ(manager.GetOperation(), 1);
}

// Another thread learns from the watch whether an edited song is there to keep: every change
// of the modified state is told once, whichever way it came.
TEST(ModifiedWatchTest, HearsEveryChangeOfTheModifiedStateOnce) {
  UndoManager manager(nullptr);
  std::vector<bool> heard;
  manager.WatchModified([&heard](bool modified) { heard.push_back(modified); });
  manager.IncrementChangeCount();
  manager.IncrementChangeCount();  // still modified: nothing to tell
  manager.DecrementChangeCount();
  manager.DecrementChangeCount();  // back to the count saved
  manager.MarkChangedOutsideUndo();
  manager.MarkSaved();
  manager.IncrementChangeCount();
  manager.MarkSaved();
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true, false, true, false}));
  manager.WatchModified({});
  manager.IncrementChangeCount();
  EXPECT_EQ(heard.size(), 7U) << "an ended watch hears nothing";
}

}  // namespace
}  // namespace qv::test
