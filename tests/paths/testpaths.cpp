/*
 * Turns two compile-time macros, the roots of the source and build trees, into paths and joins
 * folder names to the source root, without checking that anything exists there.
 */
#include "paths/testpaths.h"

namespace qv::test {

std::filesystem::path SourceDir() { return QV_SOURCE_DIR; }

std::filesystem::path BuildDir() { return QV_BUILD_DIR; }

std::filesystem::path TestDataDir() { return SourceDir() / "tests" / "data"; }

std::filesystem::path MidiDataDir() { return TestDataDir() / "midi"; }

std::filesystem::path ShippedFonts() { return SourceDir() / "support" / "fonts"; }

}  // namespace qv::test
