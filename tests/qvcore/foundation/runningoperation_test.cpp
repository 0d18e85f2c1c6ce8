// What the window thread is doing when a termination signal comes: an operation stops at its
// next stop point, the song being put back after it does not, and another thread can say what
// runs.
#include "qvcore/foundation/runningoperation.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "qvcore/foundation/terminationcheckpoint.h"

namespace qv::test {
namespace {

// What a stop point did: "" when it let the work go on, else the reason it gave.
std::string AtStopPoint() {
  try {
    RunningOperation::StopPoint();
  } catch (const StoppedBySignal& stopped) {
    return stopped.what();
  }
  return "";
}

// Run in a process of its own: a signal once requested stays requested.
TEST(RunningOperationTest, AfterASignalOnlyAStoppableOperationStops) {
  struct Case {
    const char* name;
    std::function<std::string()> run;
    const char* expected;
  };
  const Case cases[] = {
      {"outside any operation", [] { return AtStopPoint(); }, ""},
      {"in an operation",
       [] {
         const RunningOperation merge("Merge");
         return AtStopPoint();
       },
       "Merge stopped by signal 15"},
      {"in one inside another, named by the outer",
       [] {
         const RunningOperation merge("Merge");
         const RunningOperation read("Read");
         return AtStopPoint();
       },
       "Merge stopped by signal 15"},
      {"while the song is put back after the operation stopped",
       [] {
         const RunningOperation merge("Merge");
         const RunningOperation puttingBack("Merge", RunningOperation::Stops::Never);
         return AtStopPoint();
       },
       ""},
      {"once the song is put back, inside the operation",
       [] {
         const RunningOperation merge("Merge");
         { const RunningOperation puttingBack("Merge", RunningOperation::Stops::Never); }
         return AtStopPoint();
       },
       "Merge stopped by signal 15"},
  };
  EXPECT_EXIT(
      {
        TerminationCheckpoint::Request(SIGTERM);
        int wrong = 0;
        for (const Case& row : cases) {
          const std::string got = row.run();
          if (got == row.expected) continue;
          std::fprintf(stderr, "%s: \"%s\"\n", row.name, got.c_str());
          ++wrong;
        }
        std::_Exit(wrong);
      },
      testing::ExitedWithCode(0), "");
}

TEST(RunningOperationTest, AnotherThreadSeesTheOutermostOperation) {
  const auto seen = [] {
    std::string named;
    std::thread([&named] { named = RunningOperation::CurrentOnAnyThread(); }).join();
    return named;
  };
  EXPECT_EQ(seen(), "");
  {
    const RunningOperation layout("Auto Layout");
    const RunningOperation step("Beaming notes");
    EXPECT_EQ(seen(), "Auto Layout");
  }
  EXPECT_EQ(seen(), "");
}

}  // namespace
}  // namespace qv::test
