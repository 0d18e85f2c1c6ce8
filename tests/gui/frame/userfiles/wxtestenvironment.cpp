// Starts the window toolkit once for the window tests of files users open (they run under
// xvfb-run).
#include "support/wxtestenvironment.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new qv::test::WxTestEnvironment("userfiles_frame_window_tests"));

}  // namespace
