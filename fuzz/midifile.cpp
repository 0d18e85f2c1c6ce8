// The standard MIDI file reader on arbitrary bytes: the chunk layer walks every chunk without
// reading outside the file, and the import into a song either fails without a song or succeeds
// with one.
#include <memory>
#include <vector>

#include "fuzzsupport.h"
#include "qvcore/foundation/config.h"
#include "qvcore/io/midifileblock.h"
#include "qvcore/io/midifilereader.h"
#include "qvcore/io/miditrackblock.h"
#include "qvcore/model/song.h"
#include "qvcore/model/undomanager.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/recordingnotifier.h"

namespace {

// Each input goes through two readers in turn: here the chunk layer opens the bytes and reads
// events from the chunks, then the harness hands the same bytes to the song import. Bytes that
// OpenBytes refuses end only this walk; the import still runs on them.
void WalkChunks(const std::vector<std::uint8_t>& bytes) {
  qv::MidiFileBlock file;
  if (!file.OpenBytes(bytes)) return;
  const auto contents = file.GetBytes();
  // At most 64 chunks are walked, which bounds the chunks visited per input and keeps the index
  // well within 16 bits.
  for (std::size_t index = 0; index < file.GetChunks().size() && index < 64; ++index) {
    qv::MidiTrackBlock track;
    qv::fuzz::Require(track.Select(file, static_cast<std::uint16_t>(index)).has_value(),
                      "an indexed chunk selects");
    while (true) {
      auto event = track.ReadEvent();
      // An error and an empty result both end the chunk, and neither counts as a failed check.
      if (!event || !*event) break;
      const auto data = (*event)->data;
      // Empty data is let through, as its pointer need not point into the file.
      if ((*event)->kind != qv::MidiEvent::kChannel && !data.empty()) {
        qv::fuzz::Require(data.data() >= contents.data() &&
                              data.data() + data.size() <= contents.data() + contents.size(),
                          "event data lies inside the file");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (qv::fuzz::QuietLogging(), true);
  (void)quiet;
  const std::vector<std::uint8_t> bytes(data, data + size);
  WalkChunks(bytes);

  // Declared before the read result and so destroyed after it, since the factory makes the song
  // with pointers to these.
  qv::test::FakeContext context;
  qv::test::RecordingNotifier notifier;
  qv::test::FakeDisplayList displayList;
  auto config = std::make_shared<qv::Config>(nullptr);
  qv::UndoManager undoManager(&context);
  context.notifier = &notifier;
  context.undoManager = &undoManager;
  context.displayList = &displayList;
  context.config = config;
  undoManager.Enable(false);
  qv::MidiFileReader reader(&context, "Quavermint Solo");
  const qv::io::ReadResult read = reader.LoadBytes(
      bytes, "fuzz.mid",
      [&] {
        return std::static_pointer_cast<qv::ISong>(
            qv::MakeSong(&context, &notifier, &undoManager, *config, 240));
      },
      0, nullptr);
  qv::fuzz::Require(read.error.has_value() == (read.song == nullptr),
                    "a song exactly when the import succeeds, and a reason when it fails");
  return 0;
}
