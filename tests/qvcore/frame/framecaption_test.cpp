/*
 * Checks how a window caption is put together from the program name, the file name and the reason
 * for the change.
 */
#include "qvcore/frame/framecaption.h"

#include <gtest/gtest.h>

namespace qv::frame {
namespace {

// Only the exact reason "edit" puts "edited" before the name; the reason "edited" does not. An
// empty file name becomes "Untitled".
TEST(FrameCaptionTest, TheSeparatorFollowsTheReasonAndTheNameIsShortened) {
  struct Row {
    const char* file;
    const char* reason;
    const char* caption;
  } const rows[] = {
      {"", "load", "Quavermint Solo - Untitled"},
      {"song.qvw", "edit", "Quavermint Solo - edited - song.qvw"},
      {"song.qvw", "save", "Quavermint Solo - song.qvw"},
      {"song.qvw", "edited", "Quavermint Solo - song.qvw"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(FrameCaption("Quavermint Solo", row.file, row.reason), row.caption);
  }
  const std::string longName =
      FrameCaption("Q", "/home/someone/Music/Quavermint/Examples/minuet.mid", "load");
  // The limit covers the file part alone, so the four characters of "Q - " are added to it.
  EXPECT_LE(longName.size(), std::string("Q - ").size() + kCaptionFileNameLength);
  EXPECT_NE(longName.find("minuet.mid"), std::string::npos);
}

}  // namespace
}  // namespace qv::frame
