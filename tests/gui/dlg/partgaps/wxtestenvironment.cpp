// Starts the window toolkit once for these dialog window tests (they run under xvfb-run).
#include "support/wxtestenvironment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new qv::test::WxTestEnvironment("partgaps_dialog_window_tests"));
const auto* const kAssertions =
    ::testing::AddGlobalTestEnvironment(new qv::test::ToolkitAssertionsFailTests);

}  // namespace
