// Starts the window toolkit once for the selection dialog window tests (they run under xvfb-run).
#include "support/wxtestenvironment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new qv::test::WxTestEnvironment("selection_dialog_window_tests"));
const auto* const kAssertions =
    ::testing::AddGlobalTestEnvironment(new qv::test::ToolkitAssertionsFailTests);

}  // namespace
