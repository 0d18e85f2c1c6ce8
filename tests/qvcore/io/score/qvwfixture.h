#pragma once
// A real song over a fake context, the configuration store, a recording notifier and an undo
// manager, with a score writer and reader; helpers that build a small song through the model
// and byte files field by field.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "qvcore/foundation/config.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/song.h"
#include "qvcore/model/songdocument.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/records/addstaveargs.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/recordingnotifier.h"

namespace qv::test {

// The word a note or curve writes for a link it does not have.
inline constexpr std::uint16_t kNoLink = 255;

using Bytes = std::vector<std::uint8_t>;

// Little-endian bytes put together field by field.
class ByteBuilder {
 public:
  ByteBuilder& U8(std::uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  ByteBuilder& U16(std::uint16_t value) { return U8(value & 0xFF).U8(value >> 8); }
  ByteBuilder& U32(std::uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
  ByteBuilder& Zeros(std::size_t count) {
    bytes.insert(bytes.end(), count, 0);
    return *this;
  }
  // A text and zeros up to `size`.
  ByteBuilder& Text(const std::string& text, std::size_t size) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return Zeros(size - text.size());
  }
  ByteBuilder& Append(const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  Bytes bytes;
};

class QvwFixture : public ::testing::Test {
 protected:
  QvwFixture()
      : config(std::make_shared<Config>(nullptr)),
        pageSize(PageSize::Create()),
        undoManager(&context),
        writer(&context, "Quavermint Solo"),
        reader(&context, "Quavermint Solo") {
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.config = config;
    context.pageSize = pageSize.get();
    context.staveDefaults = &staveDefaults;
    staveDefaults.spaceAbove = 3;
    staveDefaults.spaceBelow = 4;
    undoManager.Enable(false);
  }

  std::shared_ptr<Song> NewSong() {
    auto song = MakeSong(&context, &notifier, &undoManager, *config, 240);
    context.song = song;
    return song;
  }

  QV2FileReader::SongFactory Factory() {
    return [this] { return std::static_pointer_cast<ISong>(NewSong()); };
  }

  // Reads as Open does: a song read whole is taken with what the file says of the document.
  io::ReadResult Load(const Bytes& bytes, const Filter* filter = nullptr) {
    auto result = reader.LoadBytes(bytes, Factory(), 0, 0, false, filter);
    if (result.Succeeded()) TakeSongDocument(context, *result.song);
    return result;
  }

  FakeContext context;
  RecordingNotifier notifier;
  FakeDisplayList displayList;
  std::shared_ptr<Config> config;
  std::shared_ptr<PageSize> pageSize;
  records::AddStaveArgs staveDefaults;
  UndoManager undoManager;
  QV2FileWriter writer;
  QV2FileReader reader;
};

}  // namespace qv::test
