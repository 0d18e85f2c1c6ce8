// Starts the window toolkit once for the editing tools' window tests (they run under xvfb-run).
#include "support/wxtestenvironment.h"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qv::test::WxTestEnvironment("tool_window_tests"));

}  // namespace
