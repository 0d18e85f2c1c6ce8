// Starts the window toolkit once for the clipboard window tests (they run under xvfb-run).
#include "support/wxtestenvironment.h"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qv::test::WxTestEnvironment("clipboard_window_tests"));

}  // namespace
