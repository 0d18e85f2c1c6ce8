/*
 * Checks the text of an Error: the bare description when made by Plain, and function, file, line
 * and column as well when it carries a location.
 */
#include "qvcore/foundation/error.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ErrorTest, TextFormWithAndWithoutLocation) {
  Error plain = Error::Plain("no clef", 0, 3);
  EXPECT_EQ(plain.ToString(), "no clef");

  Error located{14, 1, "bad tick", ErrorLocation{12, 5, "song.cpp", "void qv::Song::Add()"}};
  EXPECT_EQ(fmt::format("{}", located),
            "Error(location='void qv::Song::Add() file song.cpp line 12 col 5', "
            "description='bad tick')");
}

}  // namespace
}  // namespace qv
