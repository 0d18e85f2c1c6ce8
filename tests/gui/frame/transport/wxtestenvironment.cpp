// Starts the window toolkit once for the transport window tests (they run under xvfb-run).
#include "support/wxtestenvironment.h"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qv::test::WxTestEnvironment("remote_window_tests"));

}  // namespace
