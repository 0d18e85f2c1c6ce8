#pragma once
// The MIDI reader fixture with a page size and a temporary folder, and the stages a read song
// goes through after its import: exported as MIDI and read back by the tests' own chunk reader,
// or saved as a score and reopened.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "chunkheard.h"
#include "midiheard.h"
#include "midireaderfixture.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/pagesize.h"
#include "support/tempfolder.h"

namespace qv::test {

class MidiExportFixture : public MidiReaderFixture {
 protected:
  MidiExportFixture() : pageSize(PageSize::Create()) { context.pageSize = pageSize.get(); }

  HeardFile Exported(const std::shared_ptr<ISong>& song, const char* name = "exported.mid") {
    const std::filesystem::path path = folder.path / name;
    EXPECT_TRUE(
        MidiFileWriter(&context, "Quavermint Solo").SaveFile(song, path, 0, 0, true, nullptr));
    return ChunkReader(ReadMidiFileBytes(path)).Read();
  }

  std::shared_ptr<ISong> SavedAndReopened(ISong& song) {
    const auto score = QV2FileWriter(&context, "Quavermint Solo")
                           .SaveBytes(&song, 0, io::qvw::kSave, true, nullptr);
    EXPECT_TRUE(score.has_value());
    if (!score) return nullptr;
    auto read = QV2FileReader(&context, "Quavermint Solo")
                    .LoadBytes(*score, Factory(), 0, 0, false, nullptr);
    EXPECT_FALSE(read.error) << read.error->description;
    return read.song;
  }

  std::shared_ptr<PageSize> pageSize;
  TempFolder folder;
};

}  // namespace qv::test
