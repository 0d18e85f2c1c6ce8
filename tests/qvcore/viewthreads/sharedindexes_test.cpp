// Threads reading one list at once share its list of music objects and the indexes built over
// it; the thread sanitizer run of these tests checks that the sharing is safe.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "qvcore/model/pagewalkindex.h"
#include "qvcore/notes/clefkeyindex.h"
#include "qvcore/notes/notefixture.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"

namespace qv::test {
namespace {

class SharedIndexesTest : public NoteFixture {
 protected:
  static constexpr int kReaders = 4;

  // Runs `read` on kReaders threads at once and returns what each one saw.
  template <typename Read>
  static auto OnReaders(const Read& read) {
    std::vector<decltype(read())> seen(kReaders);
    std::vector<std::thread> readers;
    for (int reader = 0; reader < kReaders; ++reader) {
      readers.emplace_back([&seen, &read, reader] { seen[reader] = read(); });
    }
    for (auto& thread : readers) thread.join();
    return seen;
  }
};

TEST_F(SharedIndexesTest, ThreadsReadingOneListShareItsObjectsAndIndexes) {
  for (Tick tick = 0; tick < 64 * 240; tick += 240) AddNote(tick, 35 + tick % 7, 240, 100);
  song->AddToList(MakeClef(&context, song, &notifier, &undo, stave, 0, 0, 100));
  song->AddToList(MakeKeySig(&context, song, &notifier, &undo, stave, 960, {10, 0}, 0));
  const OrderedObjectList& notes = song->GetNoteList();

  const auto objects = OnReaders([&] { return notes.MusicObjects(); });
  const auto walks = OnReaders([&] {
    const auto index = PageWalkIndex::Of(notes);
    return std::make_pair(index, index->AtTick(480).size());
  });
  const auto keys = OnReaders([&] { return ClefKeyIndex::Of(song->GetKeySigList()); });

  for (int reader = 0; reader < kReaders; ++reader) {
    SCOPED_TRACE(reader);
    EXPECT_EQ(objects[reader], objects[0]);
    EXPECT_EQ(objects[reader]->size(), 64u);
    EXPECT_EQ(walks[reader].first->Objects(), *objects[0]);
    EXPECT_EQ(walks[reader].second, 1u);
    EXPECT_EQ(keys[reader]->KeySigs().size(), 1u);
    EXPECT_EQ(keys[reader]->ClefsOn(stave.get()).size(), 1u);
  }
}

}  // namespace
}  // namespace qv::test
