/*
 * Checks how a path's extension picks a file kind and which reader or writer object is made for a
 * kind. Nothing is read or written here, so a null context is enough.
 */
#include "qvcore/io/filefactory.h"

#include <gtest/gtest.h>

#include "qvcore/io/jsonwriter.h"

namespace qv::io {
namespace {

TEST(FileKindTest, ExtensionsMapToKindsWhateverTheirCase) {
  // The last extension of the last path part decides: "a.qvw.mid" is MIDI, while "folder.mid/song"
  // has no extension. A missing or unknown extension gives kQvFile.
  const std::pair<const char*, int> cases[] = {
      {"a/song.qvw", kQvwFile},   {"SONG.QVW", kQvwFile},       {"tune.Mid", kMidiFile},
      {"tune.MID", kMidiFile},    {"tune.midi", kMidiFile},     {"notes.txt", kQvFile},
      {"notes", kQvFile},         {"old.qv", kQvFile},          {"old.QvO", kQvoFile},
      {"dump.QVJSON", kJsonFile}, {"folder.mid/song", kQvFile}, {"a.qvw.mid", kMidiFile},
      {"tune.MIDI", kMidiFile},   {"karaoke.Rmi", kMidiFile},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(FileTypeFromExtension(path), kind) << path;
}

TEST(FileFactoryTest, ThereIsAReaderForScoresAndMidiAndAWriterForEveryKind) {
  EXPECT_NE(MakeFileReader(true, nullptr, "Quavermint Solo"), nullptr);
  EXPECT_NE(MakeFileReader(false, nullptr, "Quavermint Solo"), nullptr);
  for (const int kind : {kMidiFile, kQvFile, kQvwFile, kQvoFile}) {
    const auto writer = MakeFileWriter(kind, nullptr, "Quavermint Solo");
    EXPECT_NE(writer, nullptr) << kind;
    EXPECT_EQ(std::dynamic_pointer_cast<JsonWriter>(writer), nullptr) << kind;
  }
  // The cast proves the type as well: JSON gets a JsonWriter, and the loop above shows the other
  // four kinds do not.
  EXPECT_NE(
      std::dynamic_pointer_cast<JsonWriter>(MakeFileWriter(kJsonFile, nullptr, "Quavermint Solo")),
      nullptr);
}

}  // namespace
}  // namespace qv::io
