// The .qvw score reader on any bytes, as a file and as a paste: it never crashes, hangs or reads
// out of bounds, and a song it read saves into a file that reads back completely, every object
// kept and nothing reported lost, guitar tabs and symbols with the definitions they brought.
// Once a file is in the writer's own order (notes by tick, connectors as the notes meet them),
// reading and saving it gives the same bytes. The bytes are also opened as a file is opened, in
// a real context without windows: read, laid out, and the first page drawn.
#include <memory>
#include <span>
#include <vector>

#include "fuzzsupport.h"
#include "qvcore/foundation/config.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/song.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/records/addstaveargs.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/printedscore.h"
#include "support/recordingnotifier.h"

namespace {

struct Services {
  Services()
      : config(std::make_shared<qv::Config>(nullptr)),
        pageSize(qv::PageSize::Create()),
        undo(&context) {
    qv::fuzz::QuietLogging();
    context.notifier = &notifier;
    context.undoManager = &undo;
    context.displayList = &displayList;
    context.config = config;
    context.pageSize = pageSize.get();
    context.staveDefaults = &staveDefaults;
    undo.Enable(false);
  }

  qv::QV2FileReader::SongFactory Factory() {
    return [this] {
      auto song = qv::MakeSong(&context, &notifier, &undo, *config, 240);
      context.song = song;
      return std::static_pointer_cast<qv::ISong>(song);
    };
  }

  qv::test::FakeContext context;
  qv::test::RecordingNotifier notifier;
  qv::test::FakeDisplayList displayList;
  std::shared_ptr<qv::Config> config;
  std::shared_ptr<qv::PageSize> pageSize;
  qv::records::AddStaveArgs staveDefaults;
  qv::UndoManager undo;
};

bool SameListSizes(const qv::ISong& first, const qv::ISong& second) {
  return first.GetNoteList().size() == second.GetNoteList().size() &&
         first.GetExtrasList().size() == second.GetExtrasList().size() &&
         first.GetGlobalsList().size() == second.GetGlobalsList().size() &&
         first.GetKeySigList().size() == second.GetKeySigList().size() &&
         first.GetTextList().size() == second.GetTextList().size();
}

// A refused file leaves the song before it in place, as File > Open does.
void OpenAndDrawFirstPage(const std::uint8_t* data, std::size_t size) {
  // Never destroyed: the process ends with it, after the statics it uses are gone.
  static auto* printed = new qv::test::PrintedScore;
  qv::fuzz::QuietLogging();
  const auto path = qv::fuzz::WriteInputFile("qvwload", data, size, ".qvw");
  if (printed->Read(path)) return;
  constexpr int kDrawingDpi = 20;
  (void)printed->PrintFirstPage(kDrawingDpi);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  OpenAndDrawFirstPage(data, size);
  static Services services;
  services.notifier.ClearRecords();
  // Definitions read with one input must not decide how the next one is drawn or saved.
  services.context.guitarTabDefinitions.clear();
  services.context.symbolDefinitions.clear();
  qv::QV2FileReader reader(&services.context, "Quavermint Solo");
  const qv::io::ReadResult read =
      reader.LoadBytes({data, size}, services.Factory(), 0, 0, false, nullptr);
  qv::fuzz::Require(read.song || read.error, "a read that gives no song says why");
  // A paste reads the clipboard's bytes placed at a bar and tick of the song.
  qv::QV2FileReader paste(&services.context, "Quavermint Solo");
  const qv::io::ReadResult pasted =
      paste.LoadBytes({data, size}, services.Factory(), 2, 480, true, nullptr);
  qv::fuzz::Require(pasted.song || pasted.error, "a paste that gives no song says why");
  if (!read.song) return 0;
  const auto& song = read.song;
  qv::QV2FileWriter writer(&services.context, "Quavermint Solo");
  const auto saved = writer.SaveBytes(song.get(), 0, 77, true, nullptr);
  if (!saved) {
    // Staves sharing a number in the file each come in; a file numbers only 256 of them.
    qv::fuzz::Require(song->GetStaves().size() > 256,
                      "a song read is refused only for more staves than a file numbers");
    return 0;
  }
  qv::QV2FileReader again(&services.context, "Quavermint Solo");
  const qv::io::ReadResult reread =
      again.LoadBytes(*saved, services.Factory(), 0, 0, false, nullptr);
  qv::fuzz::Require(reread.Succeeded(), "a saved song reads back completely");
  qv::fuzz::Require(again.GetReports().empty(), "a saved song reads back with nothing left out");
  const auto& resong = reread.song;
  qv::fuzz::Require(SameListSizes(*song, *resong), "a saved song reads back with every object");
  const auto resaved = writer.SaveBytes(resong.get(), 0, 77, true, nullptr);
  qv::fuzz::Require(resaved.has_value(), "a song read back saves again");
  qv::QV2FileReader last(&services.context, "Quavermint Solo");
  const qv::io::ReadResult lastRead =
      last.LoadBytes(*resaved, services.Factory(), 0, 0, false, nullptr);
  qv::fuzz::Require(lastRead.Succeeded(), "a saved song reads back completely the second time");
  qv::fuzz::Require(writer.SaveBytes(lastRead.song.get(), 0, 77, true, nullptr) == resaved,
                    "a song saved in the writer's order reads back and saves to the same bytes");
  return 0;
}
