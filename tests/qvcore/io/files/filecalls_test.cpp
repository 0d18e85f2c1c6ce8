// What the file commands hand the readers and writers: filters, ticks, revisions, caption.

#include <gtest/gtest.h>

#include "filehandlerfixture.h"
#include "qvcore/io/filefactory.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using io::FileHandler;

// Records what the save, open, merge and new commands hand to the file readers and writers. The
// fixture's handler is replaced by one whose factories wrap the real reader or writer in a
// recorder. The factory call fixes the kind and the caption in a Call; the later load or save
// fills in the rest, appends a copy to the test's vector and goes on to the real object, so files
// are really written and can be read back by later steps. The tests then compare the entries by
// position, in the order the commands ran. Tick and bar start at -1, a value no test expects.
struct Call {
  bool score = false;
  std::string caption;
  const Filter* filter = nullptr;
  Tick tick = -1;
  Bar bar = -1;
  bool flag = true;
  int revision = 0;
};

// Passes every call on to the real reader or writer and keeps its arguments.
class RecordingReader final : public io::IFileReader {
 public:
  RecordingReader(std::shared_ptr<io::IFileReader> real, Call call, std::vector<Call>* calls)
      : real_(std::move(real)), call_(std::move(call)), calls_(calls) {}
  io::ReadResult LoadFile(const fs::path& path, const SongFactory& factory, Bar bar, Tick tick,
                          bool flag, const Filter* filter) override {
    call_.bar = bar;
    call_.tick = tick;
    call_.flag = flag;
    call_.filter = filter;
    // Recorded before the real reader runs, so a load that fails is counted as well.
    calls_->push_back(call_);
    return real_->LoadFile(path, factory, bar, tick, flag, filter);
  }

 private:
  std::shared_ptr<io::IFileReader> real_;
  // Starts with the kind and caption known to the factory; the copy pushed on a load adds the
  // arguments of that load.
  Call call_;
  // Not owned: points at a vector of the test fixture, which has to outlive the calls made through
  // this reader.
  std::vector<Call>* calls_;
};

class RecordingWriter final : public io::IFileWriter {
 public:
  RecordingWriter(std::shared_ptr<io::IFileWriter> real, Call call, std::vector<Call>* calls)
      : real_(std::move(real)), call_(std::move(call)), calls_(calls) {}
  Expected<void> SaveFile(const std::shared_ptr<ISong>& song, const fs::path& path, Tick startTick,
                          int revision, bool wholeSong, const Filter* filter) override {
    // A save has no bar argument, so bar keeps its -1 in the entries of writers.
    call_.tick = startTick;
    call_.revision = revision;
    call_.flag = wholeSong;
    call_.filter = filter;
    calls_->push_back(call_);
    return real_->SaveFile(song, path, startTick, revision, wholeSong, filter);
  }

 private:
  std::shared_ptr<io::IFileWriter> real_;
  Call call_;
  std::vector<Call>* calls_;
};

class FileCallsTest : public FileHandlerFixture {
 protected:
  // The base fixture has already built its context, notifier and window, so the new handler can
  // borrow them by address. The two empty lambdas stand where the handler takes callbacks that
  // these tests do not look at.
  FileCallsTest() {
    FileHandler::Factories factories{
        [this](bool score, IQVContext* context, const std::string& caption) {
          return std::make_shared<RecordingReader>(io::MakeFileReader(score, context, caption),
                                                   Call{.score = score, .caption = caption},
                                                   &reads);
        },
        [this](int kind, IQVContext* context, const std::string& caption) {
          // Writers are chosen by a kind number, readers by a bool. Turning the kind into kind !=
          // 0 lets both share the score field: the MIDI save below is expected to give false.
          return std::make_shared<RecordingWriter>(io::MakeFileWriter(kind, context, caption),
                                                   Call{.score = kind != 0, .caption = caption},
                                                   &writes);
        }};
    handler = std::make_unique<FileHandler>(
        &context, &notifier, &window, [] {}, [] {}, std::move(factories));
  }
  // Returns the address inside the context's own list, so the tests check that the very same
  // filter object was passed, not one with equal settings.
  const Filter* FilterOf(FilterList::Type type) { return &(*context.filters)[type]; }

  std::vector<Call> reads;
  std::vector<Call> writes;
};

TEST_F(FileCallsTest, EachCommandPassesItsFilterTickAndRevision) {
  MakeNamedSong("Song");
  const fs::path score = File("s.qvw");
  const fs::path midi = File("s.MID");
  ASSERT_TRUE(handler->SaveAs(score, FilterList::Type::Default, 77));
  ASSERT_TRUE(handler->SaveAs(midi, FilterList::Type::FileOut, 77));
  // The answer is taken by the dialog of the next command; the two SaveAs calls above name their
  // file themselves and ask nothing.
  dialogs.answers.push_back(File("e.qvw"));
  ASSERT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 74));
  // Saves again to e.qvw, the name the dialog gave. The revision goes back to 77 although that
  // file was just written at 74.
  ASSERT_TRUE(handler->Save());
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(writes[1].score, false);
  EXPECT_EQ(writes[1].filter, FilterOf(FilterList::Type::FileOut));
  EXPECT_EQ(writes[2].revision, 74);
  EXPECT_EQ(writes[3].revision, 77);
  for (const auto& write : writes) {
    EXPECT_EQ(write.caption, "Quavermint Solo");
    EXPECT_EQ(write.tick, 0);
    EXPECT_TRUE(write.flag);  // the whole song
  }
  EXPECT_EQ(writes[3].filter, FilterOf(FilterList::Type::Default));

  ASSERT_TRUE(handler->Open(score, FilterList::Type::Default, false, false));
  dialogs.answers.push_back(midi);
  handler->CMFileOpenSpecial();
  // Two different ticks show which position a merge uses: 720 from the marker arrives at the
  // reader, not 240 from the tool.
  stateFactory.GetEditState().markerPosition.tick = 720;
  stateFactory.GetEditState().toolPosition.tick = 240;
  dialogs.answers.push_back(score);
  handler->CMMerge();
  // In order: Open of the score, the special open of the MIDI file, and the merge.
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_TRUE(reads[0].score);
  EXPECT_EQ(reads[0].filter, FilterOf(FilterList::Type::Default));
  EXPECT_FALSE(reads[1].score);
  EXPECT_EQ(reads[1].filter, FilterOf(FilterList::Type::FileIn));
  EXPECT_EQ(reads[2].filter, FilterOf(FilterList::Type::Merge));
  EXPECT_EQ(reads[2].tick, 720);
  for (const auto& read : reads) {
    EXPECT_EQ(read.caption, "Quavermint Solo");
    EXPECT_EQ(read.bar, 0);
    EXPECT_FALSE(read.flag);
  }
  EXPECT_EQ(reads[0].tick, 0);
}

TEST_F(FileCallsTest, TemplatesAreReadWithoutAFilterAndKindsWithoutAReaderAreNotRead) {
  MakeNamedSong("Template");
  ASSERT_TRUE(handler->SaveAs(File("t.qvw"), FilterList::Type::Default, 77));
  dialogs.answers.push_back(File("t.qvw"));
  // New takes the template from the dialog and reads it with a null filter, where Open and the
  // merge pass one from the context's list.
  handler->CMFileNew();
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].filter, nullptr);

  WriteText(File("d.qvjson"), "{}");
  // The JSON kind is refused before a reader is called: the count of reads stays at 1 after both
  // this Open and the New below, and the two boxes come from these two refusals.
  EXPECT_FALSE(handler->Open(File("d.qvjson"), FilterList::Type::Default, true, true));
  dialogs.answers.push_back(File("d.qvjson"));
  handler->CMFileNew();
  EXPECT_EQ(reads.size(), 1u);
  ASSERT_EQ(window.boxes.size(), 2u);
  EXPECT_EQ(window.boxes[0].text, "Unable to open file " + File("d.qvjson").string() +
                                      ". Files of this kind cannot be read");
}

}  // namespace
}  // namespace qv::test
