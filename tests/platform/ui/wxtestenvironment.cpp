// Starts the window toolkit once for the window tests (they run under xvfb-run).
#include "support/wxtestenvironment.h"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qv::test::WxTestEnvironment("platform_ui_tests"));

}  // namespace
