// Starts the window toolkit once for the palette window tests (they run under xvfb-run).
#include "support/wxtestenvironment.h"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qv::test::WxTestEnvironment("palettes_window_tests"));

}  // namespace
