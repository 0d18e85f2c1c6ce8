/*
 * Runs the debug helpers against one capturing logger that stands in both the default and the
 * debug slot, so a record sent by either route lands in the same string. Each test then compares
 * that string whole, which also catches a record too many.
 */
#include "common/debug.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

#include "common/logger.h"

namespace {

// Routes the default and debug loggers into a string for one test, then puts the old ones back.
class DebugHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDefault_ = spdlog::default_logger();
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out_);
    sink->set_pattern("%s|%#|%!|%l|%v");
    auto capture = std::make_shared<spdlog::logger>("debug-helpers-test", sink);
    capture->set_level(spdlog::level::trace);
    spdlog::set_default_logger(capture);
    logger::SetDebugLogger(capture);
  }
  void TearDown() override {
    logger::SetDebugLogger(nullptr);
    // The registry would otherwise keep this logger, and its sink a reference to out_, after the
    // fixture is gone.
    spdlog::drop("debug-helpers-test");
    spdlog::set_default_logger(savedDefault_);
  }

  std::ostringstream out_;
  std::shared_ptr<spdlog::logger> savedDefault_;
};

TEST_F(DebugHelpersTest, WarnUsesTheGivenLocationAndWritesTheMessageAsItIs) {
  // The braces would count as a placeholder if the message were used as a format string.
  qv::debug::Warn("src/qvcore/display/tempodisplay.cpp", 88, "Draw", "x of {} is not valid");
  EXPECT_EQ(out_.str(), "tempodisplay.cpp|88|Draw|warning|x of {} is not valid\n");
}

TEST_F(DebugHelpersTest, NoTopicIsEnabledSoGuiResourceTracesStaySilent) {
  for (const char* topic : {"drag", "marker", "stave", "gdihandle", "paint", ""}) {
    SCOPED_TRACE(topic);
    EXPECT_FALSE(qv::debug::IsDebugTopicEnabled(topic));
  }
  qv::debug::LogGuiResources("ShowObjects", ">>");
  EXPECT_EQ(out_.str(), "");
}

}  // namespace
