#pragma once
// Where the tests find the source tree, the build tree and the shared test data. The folders are
// compiled into one file only, so the tests themselves compile alike in every clone.

#include <filesystem>

namespace qv::test {

std::filesystem::path SourceDir();
std::filesystem::path BuildDir();
// The public MIDI test files kept in the repository (tests/data, see its SOURCES.md).
std::filesystem::path TestDataDir();
// Its MIDI files.
std::filesystem::path MidiDataDir();
// The music and text fonts shipped with the program.
std::filesystem::path ShippedFonts();

}  // namespace qv::test
